#pragma once
// The client of the card acquirer's checkout API for one sales order: creates, updates,
// queries and deletes the order's payment link, queries the payment made through it, captures
// and voids the card transaction, and writes each outcome into the order and its card
// transaction history. Every operation returns "OK" or the text of its failure; none raises.
// One instance per operation.
#include "payments/checkout_conn.h"
#include <QString>
#include <memory>

namespace korva::db { class Database; class Query; }

namespace korva::payments {

class TCieloCheckout {
public:
    TCieloCheckout();
    ~TCieloCheckout();

    QString CriarLinkPagamento(const QString& AIdPedido, QString& AJsonRetorno);
    QString AtualizarLinkPagamento(const QString& AIdPedido, QString& AJsonRetorno);
    QString ConsultarLinkPagamento(const QString& AIdPedido, QString& AJsonRetorno);
    QString ExcluirLinkPagamento(const QString& AIdPedido, QString& AJsonRetorno);
    QString ConsultarPagamentoIDLink(const QString& AIdPedido, QString& AJsonRetorno);
    QString ConsultarPagamentoCheckoutOrderNumber(const QString& AIdPedido, QString& AJsonRetorno);
    QString CapturarTransacao(const QString& AIdPedido, QString& AJsonRetorno);
    QString CancelarTransacao(const QString& AIdPedido, QString& AJsonRetorno);

    static QString getCamposJsonString(const QString& json, const QString& value);

    // The HTTP status of the last request (0 when none was sent).
    int statusUltimaRequisicao() const { return status_; }

    enum class Operacao { Criar, Atualizar, ConsultarLink, Excluir, PagamentoIDLink, PagamentoOrderNumber, Capturar, Cancelar };

private:
    QString executa(Operacao op, const QString& AIdPedido, QString& AJsonRetorno);
    void ValidaToken(TVelantroCheckoutConn& conn, const QString& idApi, const QString& idPedido);
    void GeraNovoToken(TVelantroCheckoutConn& conn, const QString& idApi, const QString& idPedido);
    bool LinkVigente(db::Database& d, const QString& idPedido);

    int status_ = 0;
};

// The outcome writers, each in one transaction on the operation's connection.
namespace escritores {
enum class TipoLink { Criacao, Atualizacao, Consulta, Exclusao };
void GravaRetornoLink(db::Database& d, TipoLink tipo, const QString& idPedido, const QString& json);
void GravaRetornoPagamentoLink(db::Database& d, const QString& idPedido, const QString& json);
void GravaRetornoOrderNumber(db::Database& d, const QString& idPedido, const QString& json);
void GravaRetornoTransacao(db::Database& d, bool captura, const QString& idPedido, const QString& json, qint64 valorCentavos);
} // namespace escritores

} // namespace korva::payments
