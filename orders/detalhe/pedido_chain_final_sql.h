#pragma once
// Statements of the save chain's last steps (26 to 45): the client's commercial sections and
// SUFRAMA registration, the category's switches, grouped and invoiced orders, ports, the
// commercial agreement (the list's Q_AcordoComercial) and the chain-store distribution rows.
#include "platform/db/value.h"
#include <QString>
#include <QStringList>
#include <optional>

namespace korva::db { class Database; }

namespace korva::orders::detalhe::sql {

struct SecoesCliente {
    int quantidade = 0;     // the client's commercial sections
    bool daSecao = false;   // the order's section is one of them
};
SecoesCliente secoesCliente(const db::Value& cliente, const db::Value& secao);

// valida_suframa and venda_exportacao_indireta of the category (null as 0).
struct ChavesCategoria {
    int validaSuframa = 0, vendaExportacaoIndireta = 0;
};
ChavesCategoria chavesCategoria(const db::Value& categoria);

struct Suframa {
    QString numero;
    db::Value validade;
};
std::optional<Suframa> suframaCliente(const db::Value& cliente);

// The order's items taken by the grouping program, and those whose grouping has no
// invoice or one that is not cancelled.
struct Agrupamento {
    qint64 temDistribuicao = 0, temNota = 0;
};
Agrupamento agrupamento(const db::Value& sequencialPedido);

// The stored situation of the order and of its first electronic invoice.
struct NotaTransmitida {
    QString situacaoPedido, situacaoNfe;
};
std::optional<NotaTransmitida> notaTransmitida(const db::Value& sequencialPedido);

bool portoExiste(const db::Value& porto);

// Q_AcordoComercial: the commercial agreements of the company, client, representative, charge
// kind, condition and section (:id_secao_comercial 0: any), own ones first, the most specific first.
QStringList acordoComercial();

// Deletes the chain-store distribution rows of the order's items on the save's connection.
void excluiDistribuicaoRede(db::Database& conexao, const db::Value& sequencialPedido);

} // namespace korva::orders::detalhe::sql
