#pragma once
// Statements of the manifest header's lookups: the search lists of each code field and the
// reads of their exit checks.
#include "platform/db/params.h"
#include "platform/db/value.h"
#include <QDate>
#include <QString>
#include <QStringList>

namespace korva::manifests {

// Search lists. The older search dialog binds the typed word as :WordSearch; the newer one
// takes a statement and the values of its named parameters.
QString pesquisaTransportadoraSql();
QString pesquisaFuncionarioSql();
QString pesquisaRegiaoSql();
QString pesquisaSetorEntregaSql();
QString pesquisaVeiculoSql();          // active vehicles
QString pesquisaTodosVeiculosSql();    // every vehicle
struct PesquisaSql {
    QString sql;
    db::Params params;   // the values of the statement's named parameters
};
PesquisaSql pesquisaMestreSql(qint64 empresa, const QDate& dia, qint64 proprio);
PesquisaSql pesquisaPesagemSql(qint64 empresa, const QString& placa, const QString& uf, bool filtraPlaca);
PesquisaSql pesquisaPedidoCteSql(qint64 empresa, qint64 entidadeTransportadora);
QString pesquisaArmazemSql();

// The vehicle by code: ATIVO_INATIVO, DESCRICAO, NUMERO_PLACA, UF_PLACA (no row: unknown).
struct VeiculoLido {
    bool found = false;
    QString ativo, descricao, placa, uf;
};
VeiculoLido leVeiculoCabecalho(qint64 codigo);

// The vehicle's default crew: the parameter row and whether each code is an employee.
struct TripulacaoLida {
    bool linha = false;
    qint64 motorista = 0, entregador = 0;
    bool motoristaFuncionario = false, entregadorFuncionario = false;
};
TripulacaoLida leTripulacao(qint64 veiculo);

// An employee: name and entity (no row: unknown).
struct FuncionarioLido {
    bool found = false;
    QString nome;
    db::Value entidade;
};
FuncionarioLido leFuncionario(qint64 codigo);

// A delivery sector by its code: id and description (no row: both null).
struct SetorLido {
    db::Value id, descricao;
};
SetorLido leSetor(const QString& codigo);

// The master candidates of a company and day (parameters CODIGO_EMPRESA, DIA; NUMERO
// narrows to one number, null lists all): "Romaneio", "Placa Veículo", "Motorista",
// DATA, TIPO_ROMANEIO and the order figures.
QStringList mestreCandidatosSql();
struct MestreLido {
    bool found = false;
    QString placa, motorista;
};
MestreLido leMestre(qint64 empresa, const QDate& dia, qint64 numero);

// A weighing with its category: CANCELADO, PLACA, UF_PLACA.
struct PesagemLida {
    bool found = false;
    bool cancelada = false;
    QString placa, uf;
};
PesagemLida lePesagem(qint64 id);

// A freight-bill order: its state, the carrier whose entity issued it, its balance.
struct PedidoCteLido {
    bool found = false;
    QString situacao;
    db::Value transportadora;
    double saldo = 0;
};
PedidoCteLido lePedidoCteCabecalho(qint64 id);

// A warehouse: NOME and FORMA_INTEGRACAO.
struct ArmazemLido {
    db::Value nome;
    QString formaIntegracao;
};
ArmazemLido leArmazem(qint64 id);

} // namespace korva::manifests
