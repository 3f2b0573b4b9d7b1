#pragma once
// Decisions of the manifest list: the buttons for the current manifest, the company's
// monitoring and traceability columns, the filter's status and the detail's header
// for an existing manifest.
#include "manifests/romaneio_link.h"
#include <QString>
#include <optional>

namespace korva::manifests {

// "&Altera" reads "&Detalhes" and "&Cancelar" is disabled on an invoiced or cancelled manifest.
struct ListaBotoes {
    QString alteraCaption;
    bool cancelarEnabled = true;
    bool operator==(const ListaBotoes&) const = default;
};
ListaBotoes botoesDaLista(bool listaVazia, const QString& sequencialNotaSaida, const QString& situacao);

// Caption and visibility of the monitoring column and visibility of the traceability column.
struct ColunasEmpresa {
    QString tituloIntegracao;
    bool integracaoVisivel = false;
    bool safeTraceVisivel = false;
    bool operator==(const ColunasEmpresa&) const = default;
};
ColunasEmpresa colunasDaEmpresa(const EmpresaRomaneio& e);

// The status the list filters on.
QString situacaoFiltro(bool cancelados);

// The detail's header, general page and transshipment box for an existing manifest: with
// invoicing form "R" they are open while orders remain to invoice or the manifest is not
// invoiced, or while its transshipment may change; otherwise they keep their state.
std::optional<bool> cabecalhoLiberado(const QString& formaFaturamento, qint64 possuiPedidoSemFaturar,
                                      qint64 sequencialNotaSaida, qint64 alteraTransbordo);

} // namespace korva::manifests
