/*
 * Puts a re-invoiced order on a manifest and undoes the order when that is called off. Generation
 * locks the return bulletin, looks for a manifest already linked to it, inserts a new one when the
 * lookup gives 0, then records the bulletin link and lastly updates the order's own row. Undoing
 * deletes link, items and order as one unit and afterwards rereads the bulletin into the caller's
 * record. Errors leave the inner steps as exceptions carrying a user title, which also makes the
 * surrounding unit fail as a whole.
 */
#include "manifests/refaturamento.h"
#include "core/shared_routines.h"
#include "platform/db/database.h"
#include "platform/db/one_unit.h"
#include "platform/db/query.h"
#include <functional>
#include <stdexcept>

namespace korva::manifests {

namespace {

db::Database& base()
{
    // The short-lived query is built just to reach the database that queries use by default. The
    // reference is used after q is gone, so that database must not belong to the query.
    db::Query q;
    return q.database();
}

// Queries created inside fn join the unit because they default to the same database that base()
// returns.
void unidade(const std::function<void()>& fn) { db::runAsOneUnit(base(), fn); }

// Blank text becomes null, but other text is bound as it came: " AB " keeps its blanks.
db::Value textoOuNulo(const QString& s) { return s.trimmed().isEmpty() ? db::Value() : db::Value(s); }

// Joins the user's title and the cause with a carriage return, so the original error text still
// reaches the user.
[[noreturn]] void falha(const char* titulo, const std::exception& e)
{
    throw std::runtime_error(std::string(titulo) + "\r" + e.what());
}

qint64 novoRomaneio(const ContextoRefaturamento& ctx)
{
    // The number is drawn before the insert so that it can be both bound and returned without
    // reading the row back.
    const qint64 numero = qint64(core::ProximoValorSequencia(QStringLiteral("Korva_Ven.SQ_Romaneio")));
    db::Query q;
    // DATA takes the database's clock while DATA_SAIDA takes the order's issue date, so the two
    // can differ. The closing literals 1, 1 set LIBERADO and EXPEDIDO.
    q.setSql({"INSERT /*PRG# 8339*/ INTO KORVA_VEN.ROMANEIO (SEQUENCIAL_ROMANEIO, CODIGO_EMPRESA, DATA, DATA_SAIDA,",
              "       SEQUENCIAL_REGIAO_VENDA, USUARIO_VISTO, UF_PLACA, CODIGO_VEICULO, PLACA_VEICULO, PLACA_CARRETA,",
              "       PLACA_CARRETA2, SEQUENCIAL_TRANSPORTADORA, NUMERO_LACRE, LIBERADO, EXPEDIDO)",
              "VALUES (:SEQUENCIAL_ROMANEIO, :CODIGO_EMPRESA, KORVA.SYSDATE(), :DATA_SAIDA, :SEQUENCIAL_REGIAO_VENDA,",
              "        KORVA.USUARIO(), :UF_PLACA, :CODIGO_VEICULO, :PLACA_VEICULO, :PLACA_CARRETA, :PLACA_CARRETA2,",
              "        :SEQUENCIAL_TRANSPORTADORA, :NUMERO_LACRE, 1, 1)"});
    auto p = [&q](const char* name) -> db::Param& { return q.paramByName(QString::fromLatin1(name)); };
    p("SEQUENCIAL_ROMANEIO").setAsLargeInt(numero);
    p("CODIGO_EMPRESA").setAsLargeInt(ctx.pedido.codigoEmpresa);
    // An unset issue date is stored as null instead of being bound as an invalid date.
    p("DATA_SAIDA").setValue(ctx.pedido.dataEmissao.isValid() ? db::Value(ctx.pedido.dataEmissao) : db::Value());
    p("SEQUENCIAL_REGIAO_VENDA").setValue(ctx.pedido.regiaoVenda);
    p("UF_PLACA").setValue(textoOuNulo(ctx.origem.ufPlaca));
    p("CODIGO_VEICULO").setValue(ctx.origem.codigoVeiculo);
    p("PLACA_VEICULO").setValue(formataPlacaRefaturamento(ctx.origem.placaVeiculo));
    p("PLACA_CARRETA").setValue(formataPlacaRefaturamento(ctx.origem.placaCarreta));
    p("PLACA_CARRETA2").setValue(formataPlacaRefaturamento(ctx.origem.placaCarreta2));
    p("SEQUENCIAL_TRANSPORTADORA").setValue(ctx.origem.transportadora);
    p("NUMERO_LACRE").setValue(textoOuNulo(ctx.origem.numeroLacre));
    q.execSql();
    return numero;
}

void vinculaPedidoRomaneio(qint64 romaneio, qint64 pedido)
{
    db::Query q;
    q.setSql({"UPDATE /*PRG# 8339*/ KORVA_VEN.PEDIDO SET FECHADO = 1, ORDEM_CARREGAMENTO = 0,",
              "       SEQUENCIAL_ROMANEIO = :SEQUENCIAL_ROMANEIO",
              " WHERE SEQUENCIAL_PEDIDO = :SEQUENCIAL_PEDIDO"});
    q.paramByName(QStringLiteral("SEQUENCIAL_ROMANEIO")).setAsLargeInt(romaneio);
    q.paramByName(QStringLiteral("SEQUENCIAL_PEDIDO")).setAsLargeInt(pedido);
    // The key must hit exactly one row. With 0 rows the order does not exist, and the exception
    // also takes back the manifest and the link written earlier in the same unit.
    if (q.execSql() != 1)
        throw std::runtime_error(QStringLiteral("Pedido %1 não encontrado.").arg(pedido).toStdString());
}

} // namespace

db::Value formataPlacaRefaturamento(const QString& placa)
{
    const QString t = placa.trimmed();
    if (t.isEmpty())
        return {};
    // "ABC1234" becomes "ABC 1234". "ABC-1234" has eight characters and falls through to the last
    // return, which gives back the untrimmed input.
    if (t.size() == 7)
        return db::Value(t.left(3) + QLatin1Char(' ') + t.mid(3, 4));
    return db::Value(placa);
}

QString descricaoRefaturamento(const db::Value& refaturamento, const db::Value& pendente)
{
    if (refaturamento.isNull())
        return {};
    // The pending mark must be a real 0 to give SIM: (1, 0) is SIM, while (1, 1) and (1, null) are
    // NÃO. A REFATURAMENTO other than 0 or 1 ends in the empty text, like null.
    if (refaturamento.toInt64() == 1)
        return pendente.toInt64() == 0 && !pendente.isNull() ? QStringLiteral("SIM") : QStringLiteral("NÃO");
    if (refaturamento.toInt64() == 0)
        return QStringLiteral("NÃO");
    return {};
}

qint64 RetornaRomaneioBoletim(qint64 boletim)
{
    db::Query q;
    // Both conditions are NOT EXISTS, so a link whose order has no row at all still qualifies.
    q.setSql({"SELECT /*PRG# 8339*/ B.SEQUENCIAL_ROMANEIO FROM KORVA_VEN.BOLETIM_PEDIDO_REFATURADO B",
              " WHERE B.ID_BOLETIM_OCORRENCIA_DEV = :ID_BOLETIM_OCORRENCIA_DEV",
              "   AND NOT EXISTS (SELECT 1 FROM KORVA_VEN.PEDIDO P",
              "                    WHERE P.SEQUENCIAL_PEDIDO = B.SEQUENCIAL_PEDIDO AND P.SITUACAO = 'F')",
              "   AND NOT EXISTS (SELECT 1 FROM KORVA_MAT.NOTA_SAIDA N",
              "                    WHERE N.SEQUENCIAL_PEDIDO = B.SEQUENCIAL_PEDIDO AND N.SITUACAO = 'C')",
              " ORDER BY B.ID_BOLETIM_PEDIDO_REFATURADO LIMIT 1"});
    q.paramByName(QStringLiteral("ID_BOLETIM_OCORRENCIA_DEV")).setAsLargeInt(boletim);
    q.open();
    // The 0 is what tells GeraRomaneioPedidoRefaturado to create a manifest.
    return q.isEmpty() ? 0 : q.field(0).asLargeInt();
}

void VinculaPedidoRefaturadoBoletim(qint64 romaneio, qint64 pedido, qint64 boletim)
{
    try {
        db::Query q;
        // Test and insert are one statement, and a repeated link selects no row, so the affected
        // count is deliberately not checked. Each name is bound once although it occurs twice in
        // the text.
        q.setSql({"INSERT /*PRG# 8339*/ INTO KORVA_VEN.BOLETIM_PEDIDO_REFATURADO",
                  "       (ID_BOLETIM_PEDIDO_REFATURADO, ID_BOLETIM_OCORRENCIA_DEV, SEQUENCIAL_ROMANEIO, SEQUENCIAL_PEDIDO)",
                  "SELECT NEXTVAL('KORVA_VEN.SQ_BOLETIM_PEDIDO_REFATURADO'), :BOLETIM, :ROMANEIO, :PEDIDO",
                  " WHERE NOT EXISTS (SELECT 1 FROM KORVA_VEN.BOLETIM_PEDIDO_REFATURADO B",
                  "                    WHERE B.ID_BOLETIM_OCORRENCIA_DEV = :BOLETIM AND B.SEQUENCIAL_ROMANEIO = :ROMANEIO",
                  "                      AND B.SEQUENCIAL_PEDIDO = :PEDIDO)"});
        q.paramByName(QStringLiteral("BOLETIM")).setAsLargeInt(boletim);
        q.paramByName(QStringLiteral("ROMANEIO")).setAsLargeInt(romaneio);
        q.paramByName(QStringLiteral("PEDIDO")).setAsLargeInt(pedido);
        q.execSql();
    } catch (const std::exception& e) {
        falha("Problemas ao Relacionar o Pedido Refaturado ao Boletim de Ocorrência! ", e);
    }
}

void GeraRomaneioPedidoRefaturado(const ContextoRefaturamento& ctx, qint64 boletim, qint64 pedido)
{
    unidade([&] {
        // The bulletin is locked first: two re-invoicings of one bulletin never make two manifests,
        // the second one finds the first one's link after the wait.
        {
            // The row lock belongs to the transaction and not to this query, so it holds beyond
            // the block until the unit's transaction ends.
            db::Query lock;
            lock.setSql({"SELECT 1 FROM KORVA_VEN.BOLETIM_OCORRENCIA_DEV WHERE ID_BOLETIM_OCORRENCIA_DEV = :ID FOR UPDATE"});
            lock.paramByName(QStringLiteral("ID")).setAsLargeInt(boletim);
            lock.open();
        }
        qint64 romaneio = RetornaRomaneioBoletim(boletim);
        if (romaneio == 0) {
            try {
                romaneio = novoRomaneio(ctx);
            } catch (const std::exception& e) {
                falha("Problemas ao Gerar o Romaneio! ", e);
            }
        }
        // This call stands outside a try because it titles its own failure; wrapping it again
        // would put two titles on the message.
        VinculaPedidoRefaturadoBoletim(romaneio, pedido, boletim);
        try {
            vinculaPedidoRomaneio(romaneio, pedido);
        } catch (const std::exception& e) {
            falha("Problemas ao Relacionar o Pedido com o Romaneio! ", e);
        }
    });
}

void DesfazPedidoRefaturado(ContextoRefaturamento& ctx, qint64 pedido)
{
    unidade([&] {
        db::Database& d = base();
        db::Params p;
        p.add(QStringLiteral("PEDIDO"), db::Value(pedido));
        // The pending mark is cleared by the bulletin's id from the context, while the statements
        // below go by the order's number.
        if (ctx.zeraPendencia) {
            db::Params b;
            b.add(QStringLiteral("BOLETIM"), db::Value(ctx.boletim.id));
            d.exec(QStringLiteral("UPDATE KORVA_VEN.BOLETIM_OCORRENCIA_DEV SET PENDENTE_REFATURAMENTO = 0"
                                  " WHERE ID_BOLETIM_OCORRENCIA_DEV = :BOLETIM"),
                   b);
        }
        // Rows that carry the order's number go before the order itself, the sequence a foreign
        // key on them would demand. Row counts are not checked, so an order that is already gone
        // raises no error here.
        d.exec(QStringLiteral("DELETE /*PRG# 8321*/ FROM KORVA_VEN.BOLETIM_PEDIDO_REFATURADO WHERE SEQUENCIAL_PEDIDO = :PEDIDO"), p);
        // The items are zeroed before they are deleted, so the delete meets rows with nothing
        // dispatched.
        d.exec(QStringLiteral("UPDATE KORVA_VEN.ITEM_PEDIDO SET EXPEDIDO = 0, QUANTIDADE_EXPEDIDO = 0, QUANTIDADE_PESO = 0"
                              " WHERE SEQUENCIAL_PEDIDO = :PEDIDO"),
               p);
        d.exec(QStringLiteral("DELETE FROM KORVA_VEN.ITEM_PEDIDO WHERE SEQUENCIAL_PEDIDO = :PEDIDO"), p);
        d.exec(QStringLiteral("DELETE FROM KORVA_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO = :PEDIDO"), p);
    });
    // Runs after the unit, so a failed undo throws before this point and leaves the caller's
    // record as it was.
    AtualizaPendenciaRefaturamento(ctx);
}

void AtualizaPendenciaRefaturamento(ContextoRefaturamento& ctx)
{
    db::Query q;
    q.setSql({"SELECT PENDENTE_REFATURAMENTO, REFATURAMENTO FROM KORVA_VEN.BOLETIM_OCORRENCIA_DEV",
              " WHERE ID_BOLETIM_OCORRENCIA_DEV = :ID"});
    q.paramByName(QStringLiteral("ID")).setAsLargeInt(ctx.boletim.id);
    q.open();
    // A vanished bulletin, or a record that is not being edited, leaves the caller's values
    // untouched.
    if (q.isEmpty() || !ctx.boletim.emEdicao)
        return;
    ctx.boletim.pendenteRefaturamento = q.field(0).value();
    // The select lists the pending mark first, whereas descricaoRefaturamento wants it second,
    // hence field 1 before field 0.
    ctx.boletim.descRefaturamento = descricaoRefaturamento(q.field(1).value(), q.field(0).value());
}

} // namespace korva::manifests
