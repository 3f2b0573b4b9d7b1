/*
 * Read-only lookups that tell the save chain whether an order's client, region, team,
 * representative and items fit together. Each function runs one statement with named parameters
 * and reduces the result to a yes or no, an optional or a small struct; judging the answer and
 * wording a refusal are left to the caller. Access by user is decided inside the SQL through
 * KORVA.USUARIO(), so those answers depend on who is connected. The two address lookups share one
 * runner and must therefore select the same column names.
 */
#include "orders/detalhe/pedido_chain_sql.h"
#include "platform/db/query.h"

namespace korva::orders::detalhe::sql {

namespace {

db::Value f(const db::Query& q, const char* name) { return q.fieldByName(QString::fromLatin1(name)).value(); }

// Expects a statement with a :CODIGO_CLIENTE parameter and the columns CEP, ID_CIDADE, DESCRICAO
// and CODIGO_MUNICIPIO_IBGE. An empty optional means no row at all; a row with a null city means
// the postal code led to no city.
std::optional<Endereco> endereco(const QStringList& sql, const db::Value& codigoCliente)
{
    db::Query q;
    q.setSql(sql);
    q.paramByName(QStringLiteral("CODIGO_CLIENTE")).setValue(codigoCliente);
    q.open();
    if (q.isEmpty())
        return std::nullopt;
    // When the joins give more than one row, for instance a postal code registered for two cities,
    // the last one is used.
    q.last();
    return Endereco{f(q, "CEP"), f(q, "ID_CIDADE"), f(q, "DESCRICAO"), f(q, "CODIGO_MUNICIPIO_IBGE")};
}

} // namespace

// Examines the order's items for a given category and destination. EXISTS marks an item 1 when the
// ICMS group of its product has an entry for that destination, category and product, without
// multiplying the item's row if there are several entries. The inner joins leave out items whose
// product has no ICMS group at all.
GrupoIcmsItens itensSemGrupoIcms(const db::Value& sequencialPedido, const db::Value& categoria,
                                 const db::Value& destino)
{
    db::Query q;
    q.setSql({"SELECT /*PRG#263*/ PRODUTO.CODIGO_PRODUTO, PRODUTO.DESCRICAO, GRUPO_ICMS.CODIGO_GRUPO_ICMS,",
              "       CASE WHEN EXISTS (SELECT 1 FROM KORVA_VEN.ITEM_GRUPO_ICMS IGI",
              "                          WHERE IGI.SEQUENCIAL_GRUPO_ICMS = PRODUTO.SEQUENCIAL_GRUPO_ICMS",
              "                            AND IGI.DESTINO = :DESTINO",
              "                            AND IGI.SEQUENCIAL_CATEGORIA_PEDIDO = :CATEGORIA",
              "                            AND IGI.SEQUENCIAL_PRODUTO = ITEM_PEDIDO.SEQUENCIAL_PRODUTO)",
              "            THEN 1 ELSE 0 END TEM_GRUPO",
              "  FROM KORVA_VEN.ITEM_PEDIDO ITEM_PEDIDO",
              "  JOIN KORVA_VEN.PRODUTO PRODUTO ON PRODUTO.SEQUENCIAL_PRODUTO = ITEM_PEDIDO.SEQUENCIAL_PRODUTO",
              "  JOIN KORVA_VEN.GRUPO_ICMS GRUPO_ICMS ON GRUPO_ICMS.SEQUENCIAL_GRUPO_ICMS = PRODUTO.SEQUENCIAL_GRUPO_ICMS",
              " WHERE ITEM_PEDIDO.SEQUENCIAL_PEDIDO = :SEQUENCIAL_PEDIDO",
              " ORDER BY ITEM_PEDIDO.SEQUENCIAL_ITEM_PEDIDO"});
    q.paramByName(QStringLiteral("SEQUENCIAL_PEDIDO")).setValue(sequencialPedido);
    q.paramByName(QStringLiteral("CATEGORIA")).setValue(categoria);
    q.paramByName(QStringLiteral("DESTINO")).setValue(destino);
    q.open();
    GrupoIcmsItens r;
    for (q.first(); !q.eof(); q.next()) {
        // Collected per item, so a product ordered on two lines is listed twice.
        if (f(q, "TEM_GRUPO").toInt() == 0)
            r.semGrupo.push_back({f(q, "CODIGO_PRODUTO").toString(), f(q, "DESCRICAO").toString()});
        // Overwritten on each pass, so it ends as the group of the item with the highest
        // SEQUENCIAL_ITEM_PEDIDO, whether or not that item lacks an entry. An order without items
        // leaves it empty.
        r.grupoUltimoItem = f(q, "CODIGO_GRUPO_ICMS").toString();
    }
    return r;
}

// The entity is joined strictly: a client whose entity is missing returns nothing. Postal code and
// city are joined loosely, so an unknown code still returns the entity's CEP, with null city
// columns.
std::optional<Endereco> enderecoEntidadeCliente(const db::Value& codigoCliente)
{
    // the entity of the client itself (its ID_ENTIDADE), not an entity numbered like the client
    return endereco({"SELECT /*PRG#263*/ ENTIDADE.CEP, CIDADE.CODIGO ID_CIDADE, CIDADE.DESCRICAO, CIDADE.CODIGO_MUNICIPIO_IBGE",
                     "  FROM KORVA_FIN.CLIENTE CLIENTE",
                     "  JOIN KORVA_VEN.ENTIDADE ENTIDADE ON ENTIDADE.ID_ENTIDADE = CLIENTE.ID_ENTIDADE",
                     "  LEFT JOIN KORVA_FIN.CEP CEP ON CEP.CEP = ENTIDADE.CEP",
                     "  LEFT JOIN KORVA_FIN.CIDADE CIDADE ON CIDADE.CODIGO = CEP.CODIGO_CIDADE",
                     " WHERE CLIENTE.CODIGO_CLIENTE = :CODIGO_CLIENTE"},
                    codigoCliente);
}

// Same result as the entity lookup but starting from the CEP on the client's own record, so the
// two addresses can be checked by the same rules.
std::optional<Endereco> enderecoCliente(const db::Value& codigoCliente)
{
    return endereco({"SELECT /*PRG#263*/ CLIENTE.CEP, CIDADE.CODIGO ID_CIDADE, CIDADE.DESCRICAO, CIDADE.CODIGO_MUNICIPIO_IBGE",
                     "  FROM KORVA_FIN.CLIENTE CLIENTE",
                     "  LEFT JOIN KORVA_FIN.CEP CEP ON CEP.CEP = CLIENTE.CEP",
                     "  LEFT JOIN KORVA_FIN.CIDADE CIDADE ON CIDADE.CODIGO = CEP.CODIGO_CIDADE",
                     " WHERE CLIENTE.CODIGO_CLIENTE = :CODIGO_CLIENTE"},
                    codigoCliente);
}

// With doUsuario false the first half of the OR is true and the region only has to exist. With
// true, the connected user also needs a row in REGIAO_USUARIO for it. A null region is never
// allowed.
bool regiaoPermitida(const db::Value& regiao, bool doUsuario)
{
    db::Query q;
    q.setSql({"SELECT /*PRG#263*/ 1 FROM KORVA_FIN.REGIAO_VENDA RV",
              " WHERE RV.SEQUENCIAL_REGIAO_VENDA = :REGIAO",
              "   AND (:DO_USUARIO = 0 OR EXISTS (SELECT 1 FROM KORVA_FIN.REGIAO_USUARIO RU",
              "                                    WHERE RU.SEQUENCIAL_REGIAO_VENDA = RV.SEQUENCIAL_REGIAO_VENDA",
              "                                      AND RU.USUARIO = KORVA.USUARIO()))"});
    q.paramByName(QStringLiteral("REGIAO")).setValue(regiao);
    q.paramByName(QStringLiteral("DO_USUARIO")).setAsInteger(doUsuario ? 1 : 0);
    q.open();
    return !q.isEmpty();
}

// Turns a team code into its key and description, but only for a team the connected user is linked
// to. An unknown code and a team of other users give the same empty optional. DISTINCT folds
// repeated links of the user into one row.
std::optional<EquipeVenda> equipeDoUsuario(const QString& codigoEquipe)
{
    db::Query q;
    q.setSql({"SELECT /*PRG#263*/ DISTINCT EV.ID_EQUIPE_VENDA, EV.DESCRICAO",
              "  FROM KORVA_VEN.EQUIPE_VENDA EV",
              "  JOIN KORVA_VEN.EQUIPE_VENDA_USUARIO EVU ON EVU.ID_EQUIPE_VENDA = EV.ID_EQUIPE_VENDA",
              " WHERE EV.CODIGO_EQUIPE_VENDA = :CODIGO_EQUIPE_VENDA",
              "   AND EVU.USERNAME = KORVA.USUARIO()"});
    q.paramByName(QStringLiteral("CODIGO_EQUIPE_VENDA")).setAsString(codigoEquipe);
    q.open();
    if (q.isEmpty())
        return std::nullopt;
    return EquipeVenda{f(q, "ID_EQUIPE_VENDA"), f(q, "DESCRICAO")};
}

// The first argument is the representative's entity, not the representative's code. True needs two
// links to the same team: the representative as a member and the connected user in
// EQUIPE_VENDA_USUARIO. A member of a team the user does not belong to gives false.
bool representanteNaEquipe(const db::Value& entidadeRepresentante, const QString& codigoEquipe)
{
    db::Query q;
    q.setSql({"SELECT /*PRG#263*/ 1",
              "  FROM KORVA_FIN.REPRESENTANTE R",
              "  JOIN KORVA_VEN.ENTIDADE E ON E.ID_ENTIDADE = R.ID_ENTIDADE",
              "  JOIN KORVA_VEN.EQUIPE_VENDA_MEMBRO M ON M.CODIGO_REPRESENTANTE = R.CODIGO_REPRESENTANTE",
              "  JOIN KORVA_VEN.EQUIPE_VENDA EV ON EV.ID_EQUIPE_VENDA = M.ID_EQUIPE_VENDA",
              "  JOIN KORVA_VEN.EQUIPE_VENDA_USUARIO EVU ON EVU.ID_EQUIPE_VENDA = EV.ID_EQUIPE_VENDA",
              "                                        AND EVU.USERNAME = KORVA.USUARIO()",
              " WHERE E.ID_ENTIDADE = :CODIGO_ENTIDADE",
              "   AND EV.CODIGO_EQUIPE_VENDA = :CODIGO_EQUIPE_VENDA",
              " LIMIT 1"});
    q.paramByName(QStringLiteral("CODIGO_ENTIDADE")).setValue(entidadeRepresentante);
    q.paramByName(QStringLiteral("CODIGO_EQUIPE_VENDA")).setAsString(codigoEquipe);
    q.open();
    return !q.isEmpty();
}

// Looks for another order of the same client, company and delivery date that is in situation 'E'
// or 'A' and has no SEQUENCIAL_ROMANEIO. One match is enough, so which of several is returned is
// not fixed. A null delivery date matches nothing.
std::optional<PedidoMesmoDia> pedidoMesmoDia(const db::Value& sequencialPedido, qint64 empresa,
                                             const db::Value& codigoCliente, const db::Value& dataEntrega)
{
    db::Query q;
    q.setSql({"SELECT /*PRG#263*/ P.DATA_ENTREGA, COALESCE(P.DATA_EMISSAO, P.DATA_CRIACAO) DATA_DIGITACAO",
              "  FROM KORVA_VEN.PEDIDO P",
              " WHERE P.CODIGO_CLIENTE = :CODIGO_CLIENTE",
              "   AND P.DATA_ENTREGA = :DATA_ENTREGA",
              "   AND P.SEQUENCIAL_ROMANEIO IS NULL",
              "   AND P.SITUACAO IN ('E', 'A')",
              "   AND P.CODIGO_EMPRESA = :CODIGO_EMPRESA",
              "   AND P.SEQUENCIAL_PEDIDO <> :SEQUENCIAL_PEDIDO",
              " LIMIT 1"});
    q.paramByName(QStringLiteral("CODIGO_CLIENTE")).setValue(codigoCliente);
    q.paramByName(QStringLiteral("DATA_ENTREGA")).setValue(dataEntrega);
    q.paramByName(QStringLiteral("CODIGO_EMPRESA")).setAsLargeInt(empresa);
    // An order without a key yet is compared as 0. With a null the <> test would be unknown for
    // every row, and no other order would ever be found.
    q.paramByName(QStringLiteral("SEQUENCIAL_PEDIDO")).setValue(sequencialPedido.isNull() ? db::Value(0) : sequencialPedido);
    q.open();
    if (q.isEmpty())
        return std::nullopt;
    // The second date is the issue date, or the creation date where the order has no issue date.
    return PedidoMesmoDia{f(q, "DATA_ENTREGA").toDateTime(), f(q, "DATA_DIGITACAO").toDateTime()};
}

// Only the newest history entry of the client counts; entries with the same date are settled by
// the higher ID. It is returned whatever its TIPO, so the caller must look at the type before
// treating the client as blocked. No history gives an empty optional.
std::optional<Bloqueio> ultimoBloqueio(const db::Value& codigoCliente)
{
    db::Query q;
    q.setSql({"SELECT /*PRG#263*/ H.TIPO, H.TIPO_MOTIVO",
              "  FROM KORVA_FIN.HISTORICO_BLOQUEIO_CLIENTE H",
              " WHERE H.CODIGO_CLIENTE = :CODIGO_CLIENTE",
              " ORDER BY H.DATA DESC, H.ID_HISTORICO_BLOQUEIO DESC",
              " LIMIT 1"});
    q.paramByName(QStringLiteral("CODIGO_CLIENTE")).setValue(codigoCliente.isNull() ? db::Value(0) : codigoCliente);
    q.open();
    if (q.isEmpty())
        return std::nullopt;
    return Bloqueio{f(q, "TIPO").toString().trimmed(), f(q, "TIPO_MOTIVO")};
}

// True when the client is linked to the representative in CLIENTE_REPRESENTANTE. A null on either
// side matches no row and gives false, the same answer as a missing link.
bool clienteDoRepresentante(const db::Value& codigoCliente, const db::Value& codigoRepresentante)
{
    db::Query q;
    q.setSql({"SELECT /*PRG#263*/ 1 FROM KORVA_FIN.CLIENTE_REPRESENTANTE CR",
              " WHERE CR.CODIGO_CLIENTE = :CODIGO_CLIENTE AND CR.CODIGO_REPRESENTANTE = :CODIGO_REPRESENTANTE",
              " LIMIT 1"});
    q.paramByName(QStringLiteral("CODIGO_CLIENTE")).setValue(codigoCliente);
    q.paramByName(QStringLiteral("CODIGO_REPRESENTANTE")).setValue(codigoRepresentante);
    q.open();
    return !q.isEmpty();
}

} // namespace korva::orders::detalhe::sql
