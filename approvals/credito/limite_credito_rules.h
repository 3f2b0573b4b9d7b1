#pragma once
// Rules of the credit-limit requests without widgets: who may request, the labels and mask of a
// client's document, the colours of the request list.
#include "platform/db/value.h"
#include <QColor>
#include <QDateTime>
#include <QString>
#include <optional>

namespace korva::approvals {

// The gate of the request screens: the company's analysis switch and the user's right
// (no row for the user: both count as off). The refusal's text, or nothing when allowed.
struct PermissaoSolicitacao {
    bool temLinha = false;
    db::Value ativarControle;     // ATIVAR_CONTROLE_ANALI_CREDITO
    db::Value solicitarCredito;   // SOLICITAR_CREDITO
};
std::optional<QString> validaPermissaoSolicitacao(const PermissaoSolicitacao& p);

// Labels and edit mask of the client's document by its kind ('F' person, 'J' company);
// other kinds change nothing.
struct RotulosDocumento {
    QString documento, nome, mascara;
};
std::optional<RotulosDocumento> rotulosDocumento(const QString& tipoPessoa);

// The period of the request list: from the first day's start to the last day's end (the next
// day's midnight is not part of it).
struct Periodo {
    QDateTime inicio, fimExclusivo;
};
Periodo periodoSolicitacoes(const QDate& inicial, const QDate& final_);

// Colours of a request row: selected rows white on dark blue, pending ones in red.
struct CoresLinha {
    QColor texto, fundo;
};
CoresLinha coresSolicitacao(const QString& infoSituacao, bool selecionada);

} // namespace korva::approvals
