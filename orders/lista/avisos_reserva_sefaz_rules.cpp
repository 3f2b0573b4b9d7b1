/*
 * Decides when the user is warned, when an invoice number is refused and which situation a client
 * gets from the tax registry, while the sql namespace reads and writes the rows. The warnings go
 * out through a callback, and the registry is asked through a function passed in, so these rules
 * need no window of their own. For a reserved number the check comes first, then the old
 * reservation is deleted and the new one inserted. The registry path runs under emSavepoint, which
 * turns an exception from the query or its writes into "not queried". An inactive answer leaves a
 * block row, which the remittance check reads afterwards.
 */
#include "orders/lista/avisos_reserva_sefaz_rules.h"
#include "orders/lista/avisos_reserva_sefaz_sql.h"
#include "orders/detalhe/pedido_recusa.h"
#include "core/U_SEFAZ.h"
#include "platform/db/database.h"
#include <QDate>

namespace korva::orders::rules {

namespace {

double numero(const db::Value& v) { return v.isNull() ? 0 : v.toDouble(); }

// Callers have no return after this call, so recusaAviso must leave by an exception.
[[noreturn]] void reservadoPorOutro(const QString& motivo)
{
    detalhe::recusaAviso(QStringLiteral("Numeração de Nota Fiscal Reservada não permitida! ") + motivo
                         + QStringLiteral("! Verifique!"));
}

// Runs fn inside a savepoint of the save's transaction (or alone outside one); false when it
// failed, everything it wrote undone.
bool emSavepoint(const std::function<void()>& fn)
{
    db::Database* d = db::Database::find(QStringLiteral("Data_Base"));
    if (!d)
        return false;
    if (!d->inTransaction()) {
        try {
            fn();
            return true;
        } catch (const std::exception&) {
            return false;
        }
    }
    // In PostgreSQL a failed statement makes the rest of the transaction unusable until a
    // rollback, so the savepoint is what lets the order's save continue.
    db::Savepoint sp(*d);
    try {
        fn();
    } catch (const std::exception&) {
        // A failing rollback is swallowed as well, so the caller gets false and not a second
        // exception.
        try {
            sp.rollback();
        } catch (const std::exception&) {
        }
        return false;
    }
    sp.release();
    return true;
}

} // namespace

void verificaPedidoPedentes(const ParametrosAvisos& p, qint64 empresa, const Avisa& avisa)
{
    if (p.emitirAlertaPedidoPendente != 1)
        return;
    const std::optional<int> dias = sql::diasPedidoPendente(empresa);
    // No value means no pending order. A value of 0 is different: it still warns, as the term has
    // run out.
    if (!dias)
        return;
    const QString texto = QStringLiteral("Atenção! Existem pedidos pendentes digitados em dias anteriores, verifique para "
                                         "atualizar as infromações.");
    // The deadline is mentioned just when automatic cancelling is on: with 3 days left the text
    // ends in "será cancelado em 3 dias!".
    if (p.cancelarAutPedidos != 1)
        avisa(texto);
    else
        avisa(texto + QStringLiteral(" Não havendo atualizações o pedido será cancelado em ") + QString::number(*dias)
              + QStringLiteral(" dias!"));
}

void verificaPedidoEntregaFutura(const ParametrosAvisos& p, qint64 empresa, const Avisa& avisa)
{
    if (p.emitirAlertPedidoDtFutura == 1 && sql::existePedidoEntregaFutura(empresa))
        avisa(QStringLiteral("Atenção! Existem pedidos digitados em dias anteriores com data entrega futura, verifique os "
                             "pedidos para evitar futuros problemas!"));
}

void verificaNumeroReservado(const NumeroReservado& n)
{
    // A null or zero number means that nothing is being reserved, so there is nothing to compare.
    if (numero(n.numero) == 0)
        return;
    if (const std::optional<QString> motivo = sql::motivoReservaDeOutroPedido(n.sequencialPedido, n.serie, n.numero))
        reservadoPorOutro(*motivo);
}

void gravaNumeroReservado(const NumeroReservado& n)
{
    // Deleting first frees the old number when the field was emptied, and lets an order save the
    // same number again: order 10 holding 500 would otherwise conflict with its own row.
    sql::excluiReservasDoPedido(n.sequencialPedido);
    if (numero(n.numero) == 0)
        return;
    if (sql::reservaNumero(n.sequencialPedido, n.codigoEmpresa, n.serie, n.numero))
        return;
    // another save kept the number meanwhile
    const std::optional<QString> motivo = sql::motivoReservaDeOutroPedido(n.sequencialPedido, n.serie, n.numero);
    // The other reservation may be gone by the time it is read again. The save is still refused,
    // with an empty reason in the message.
    reservadoPorOutro(motivo.value_or(QString()));
}

void geraRegistroNumeroReservado(const NumeroReservado& n)
{
    // Checking first means that a number held by another order is refused before this order's
    // earlier reservation is deleted.
    verificaNumeroReservado(n);
    gravaNumeroReservado(n);
}

void GravaOcorrenciaConsultaSefaz(const QString& cnpj, const QStringList& documento, double codigoCliente)
{
    // The file name is the client's document followed by day, month and four-digit year, taken
    // from the local clock.
    sql::gravaOcorrenciaSefaz(codigoCliente,
                              cnpj + QDate::currentDate().toString(QStringLiteral("ddMMyyyy")) + QStringLiteral(".xml"),
                              documento.join(QLatin1Char('\n')));
}

void GravaBloqueioInativoSefaz(double codigoCliente) { sql::gravaBloqueioSefaz(codigoCliente); }

ConsultaCnpj consultaPeloRegistro(core::TF_SEFAZ& sefaz)
{
    // The form is captured by reference, so it must outlive the returned function.
    return [&sefaz](double empresa, const QString& cnpj, const QString& uf, QStringList& documento) {
        int codigo = sefaz.ConsultaCNPJ(empresa, cnpj, uf);
        // Code 9 matches no branch in ConsultaSituacaoSefazCliente, so a failed query leaves "N"
        // and writes no rows, while a kept -1 gives "H".
        if (codigo == -1 && !core::registryExempt(sefaz.XMLCadastro))
            codigo = 9;
        documento = sefaz.XMLCadastro.XML.split(QLatin1Char('\n'));
        return codigo;
    };
}

QString ConsultaSituacaoSefazCliente(double codigoEmpresa, double codigoCliente, const ConsultaCnpj& consulta)
{
    QString situacao = QStringLiteral("N");
    const bool ok = emSavepoint([&] {
        const std::optional<sql::ClienteSefaz> c = sql::clienteSefaz(codigoCliente);
        // A client that is not found, or whose person type is not "J", counts as enabled without
        // asking the registry.
        if (!c || c->tipoPessoa != QLatin1String("J")) {
            situacao = QStringLiteral("H");
            return;
        }
        QStringList documento;
        const int codigo = consulta(codigoEmpresa, c->cgc, c->uf, documento);
        if (codigo == 0 || codigo == 2 || codigo == -1) {
            GravaOcorrenciaConsultaSefaz(c->cgc, documento, codigoCliente);
            situacao = QStringLiteral("H");
        } else if (codigo == 1) {
            // An inactive client gets two rows, the answer and the block; "B" is set once both are
            // written.
            GravaOcorrenciaConsultaSefaz(c->cgc, documento, codigoCliente);
            GravaBloqueioInativoSefaz(codigoCliente);
            situacao = QStringLiteral("B");
        }
    });
    return ok ? situacao : QStringLiteral("N");
}

SituacaoRemessa consultaClienteNotaRemessa(const db::Value& codigoClienteRemessa, const db::Value& categoria,
                                           double codigoEmpresa, const std::function<bool(double categoria)>& ativaConsultaSEFAZ,
                                           const std::function<QString(double empresa, double cliente)>& consultaSituacao)
{
    if (numero(codigoClienteRemessa) <= 0 || numero(categoria) <= 0)
        return {};
    SituacaoRemessa r;
    if (sql::geraNotaRemessa(categoria) == 1 && ativaConsultaSEFAZ && ativaConsultaSEFAZ(numero(categoria)))
        r.situacao = db::Value(consultaSituacao(codigoEmpresa, numero(codigoClienteRemessa)));
    // Read after the query above, so a block row it has just written already shows the panel.
    // Earlier block rows show it even when no query was made.
    r.painelVisivel = sql::inativoNaSefaz(codigoClienteRemessa);
    return r;
}

} // namespace korva::orders::rules
