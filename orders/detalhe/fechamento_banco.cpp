/*
 * Closes an order, reopens it or deletes its items, each as one block that commits itself. The
 * public functions hand their work to blocoComCommit, which owns the start and end of the
 * transaction. Close and reopen lock the order's row first and read what they decide on
 * afterwards, so the order's own values cannot change before the commit. A refused close leaves by
 * exception and is rolled back; a refused reopen returns its reason from a block that wrote
 * nothing.
 */
#include "orders/detalhe/fechamento_banco.h"
#include "orders/detalhe/fechamento_sql.h"
#include "orders/detalhe/preco_minimo_rules.h"
#include "platform/app_error.h"
#include "platform/db/query.h"

namespace korva::orders::detalhe {

namespace {

// `parametro` must be spelled as in the statement: reabrePedido() names it PEDIDO, the others used
// here SEQUENCIAL_PEDIDO.
void executa(db::Database& d, const QStringList& sql, const char* parametro, const db::Value& valor)
{
    db::Query q(d);
    q.setSql(sql);
    q.paramByName(QString::fromLatin1(parametro)).setValue(valor);
    q.execSql();
}

// The first column of the statement's first row; `linha` tells whether there was one.
db::Value primeiro(db::Database& d, const QStringList& sql, const db::Value& pedido, bool* linha = nullptr)
{
    db::Query q(d);
    q.setSql(sql);
    q.paramByName(QStringLiteral("SEQUENCIAL_PEDIDO")).setValue(pedido);
    q.open();
    // Without this flag, a missing row and a null first column would look the same to the caller.
    if (linha)
        *linha = !q.isEmpty();
    return q.isEmpty() ? db::Value() : q.field(0).value();
}

} // namespace

void blocoComCommit(db::Database& d, const std::function<void()>& fn)
{
    // The commit also makes permanent whatever the caller had done earlier in its transaction,
    // which it can no longer roll back. A new transaction is started so that the caller is still
    // inside one on return.
    if (d.inTransaction()) {
        db::Savepoint sp(d);
        fn();
        sp.release();
        d.commit();
        d.startTransaction();
        return;
    }
    d.startTransaction();
    try {
        fn();
        d.commit();
    } catch (...) {
        d.rollback();
        throw;
    }
}

bool fechaPedidoNoBanco(db::Database& d, const db::Value& pedido)
{
    bool fechou = false;
    blocoComCommit(d, [&] {
        bool existe = false;
        // The wait for the lock happens here, so FECHADO is the value left by whoever held the row
        // before.
        const db::Value fechado = primeiro(d, sql::travaPedido(), pedido, &existe);
        if (!existe)
            throw AppError(QStringLiteral("Pedido %1 não encontrado.").arg(pedido.toString()));
        if (fechado.toInt() == 1)
            return;   // closed by someone else while this one waited
        // A null text means the order is valid.
        const db::Value erro = primeiro(d, sql::validarPedido(), pedido);
        if (!erro.isNull())
            throw AppError(erro.toString());   // the block's application error -20001
        // Both statements share the transaction: if generating the store orders fails, the close
        // is undone too.
        executa(d, sql::fecharPedido(), "SEQUENCIAL_PEDIDO", pedido);
        executa(d, sql::geraPedidoDistribuicaoRede(), "SEQUENCIAL_PEDIDO", pedido);
        fechou = true;
    });
    return fechou;
}

ResultadoReabertura reabrePedidoNoBanco(db::Database& d, const PedidoReabertura& p)
{
    ResultadoReabertura r;
    blocoComCommit(d, [&] {
        // Called for the lock alone; the value read is not needed.
        primeiro(d, sql::travaPedido(), p.pedido);
        db::Query c(d);
        c.setSql(sql::checagemReabertura());
        c.paramByName(QStringLiteral("SEQUENCIAL_PEDIDO")).setValue(p.pedido);
        c.paramByName(QStringLiteral("ID_ESPECIE_COBRANCA")).setValue(p.idEspecieCobranca);
        c.open();
        // The statement starts from a one-row source with outer joins, so there is a row to read
        // even for an order that does not exist.
        ChecagemReabertura k;
        k.permiteReabrir = c.fieldByName(QStringLiteral("PERMITE_REABRIR_PEDIDO")).asInteger();
        k.tipoEspecie = c.fieldByName(QStringLiteral("TIPO")).asString();
        k.cartaoSituacao = c.fieldByName(QStringLiteral("CARTAO_SITUACAO")).value();
        k.transferencia = c.fieldByName(QStringLiteral("TRANSFERENCIA")).asInteger() == 1;
        k.lacrado = c.fieldByName(QStringLiteral("LACRADO")).asInteger() == 1;
        k.painelBoletim = p.painelBoletim;
        k.numeroPedido = p.numeroPedido;
        r.recusa = recusaReabertura(k);
        // Leaves only the lambda; the commit that follows just releases the lock.
        if (r.recusa)
            return;
        // Both must hold: the order's data admits store orders, and at least one order really
        // names this one as its origin.
        r.distribuicaoDesfeita = podeTerPedidosDistribuicao(p.sequencialPedidoOrigem, p.distribuicaoRede) &&
                                 c.fieldByName(QStringLiteral("GERADOS")).asInteger() == 1;
        if (r.distribuicaoDesfeita) {
            executa(d, sql::reabrePedidoDistribuido(), "SEQUENCIAL_PEDIDO", p.pedido);
            executa(d, sql::desfazPedidoDistribuicaoRede(), "SEQUENCIAL_PEDIDO", p.pedido);
        } else {
            executa(d, sql::reabrePedido(), "PEDIDO", p.pedido);
        }
    });
    return r;
}

void excluiItensPedido(db::Database& d, const db::Value& pedido)
{
    blocoComCommit(d, [&] { executa(d, sql::excluirItensPedido(), "SEQUENCIAL_PEDIDO", pedido); });
}

} // namespace korva::orders::detalhe
