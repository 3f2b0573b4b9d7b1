/*
 * Supplies the lookups behind an item's sales order and slaughter destination. The two search
 * builders only return a statement with its parameters, for a search to run later; the other two
 * functions query at once and hand back a description. The destination list and the check of a
 * single code share one condition, so both judge "active" alike.
 */
#include "orders/items/ordem_venda_sql.h"
#include "core/shared_routines.h"
#include "platform/db/query.h"

namespace korva::orders::items::sql {

namespace {
// Statements that embed this must alias the table DA.
const char* kDestinoAtivo = "COALESCE(DA.ATIVO, 1) <> 0";
} // namespace

detalhe::sql::Pesquisa pesquisaOrdensVenda(const db::Value& sequencialProduto)
{
    // EXISTS keeps an order that has several items of the product down to one row.
    return {QStringLiteral("SELECT /*PRG#270*/ OV.ID_ORDEM_VENDA \"Código\", OV.DESCRICAO \"Descrição\"\n"
                           "  FROM KORVA_VEN.ORDEM_VENDA OV\n"
                           " WHERE EXISTS (SELECT 1 FROM KORVA_VEN.ORDEM_VENDA_ITEM OI\n"
                           "                WHERE OI.ID_ORDEM_VENDA = OV.ID_ORDEM_VENDA\n"
                           "                  AND OI.SEQUENCIAL_PRODUTO = :SEQUENCIAL_PRODUTO)"),
            {{QStringLiteral("SEQUENCIAL_PRODUTO"), sequencialProduto}}};
}

db::Value descricaoOrdemVenda(const db::Value& idOrdemVenda)
{
    if (idOrdemVenda.isNull())
        return {};
    return core::BuscaValor(QStringLiteral("KORVA_VEN.ORDEM_VENDA"), QStringLiteral("DESCRICAO"),
                            QStringLiteral("ID_ORDEM_VENDA"), QString(), idOrdemVenda);
}

detalhe::sql::Pesquisa pesquisaDestinosAbate()
{
    return {QStringLiteral("SELECT /*PRG#270*/ DA.ID_DESTINO_ABATE \"Código\", DA.DESCRICAO \"Descrição\", DA.SIGLA \"Sigla\"\n"
                           "  FROM KORVA_PEC.DESTINO_ABATE DA\n"
                           " WHERE %1")
                .arg(QLatin1String(kDestinoAtivo)),
            {}};
}

std::optional<db::Value> destinoAbateAtivo(const db::Value& idDestino)
{
    auto q = detalhe::sql::abre({QStringLiteral("SELECT /*PRG#270*/ DA.DESCRICAO FROM KORVA_PEC.DESTINO_ABATE DA\n"
                                                " WHERE DA.ID_DESTINO_ABATE = :ID_DESTINO_ABATE AND %1")
                                     .arg(QLatin1String(kDestinoAtivo)),
                                 {{QStringLiteral("ID_DESTINO_ABATE"), idDestino}}});
    // No row means unknown or inactive; a found destination with a null DESCRICAO still fills the
    // optional.
    if (q->isEmpty())
        return std::nullopt;
    return q->field(0).value();
}

} // namespace korva::orders::items::sql
