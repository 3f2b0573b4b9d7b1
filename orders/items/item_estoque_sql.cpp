/*
 * Builds and runs the statements behind the item's campaign and stock box. estoqueVenda and
 * disponibilidade only return SQL text, whose parameters the caller binds; the campaign functions
 * bind their own values and either run the query or, for the search, hand back text and values
 * together. The campaign tests by issue date share kVigente, which needs the campaign table under
 * the alias CF and a bound DATA_EMISSAO.
 */
#include "orders/items/item_estoque_sql.h"
#include "platform/db/query.h"

namespace korva::orders::items::sql {

using detalhe::sql::primeiroValor;
using detalhe::sql::temLinhas;

namespace {

// A campaign valid on the day of :DATA_EMISSAO, both bounds inclusive (CF is the campaign).
const char* kVigente = "CF.DATA_VIGENCIA_INICIAL < DATE_TRUNC('day', CAST(:DATA_EMISSAO AS TIMESTAMP)) + INTERVAL '1 day'\n"
                       "   AND CF.DATA_VIGENCIA_FINAL >= DATE_TRUNC('day', CAST(:DATA_EMISSAO AS TIMESTAMP))";

} // namespace

int versaoEstoqueComercial()
{
    const db::Value v = primeiroValor({QStringLiteral("SELECT /*PRG#270*/ VERSAO_ESTOQUE_COMERCIAL FROM KORVA.CONFIG_KORVA LIMIT 1"), {}});
    // A missing setting counts as version 1; estoqueVenda treats any number other than 2 the same
    // way.
    return v.isNull() ? 1 : v.toInt();
}

// The versions differ in column names, in the balance function and in its arguments, so the text
// is put together piece by piece. The version 2 text has no :CODIGO_EMPRESA; that parameter exists
// only for the other versions.
QStringList estoqueVenda(int versao)
{
    QStringList s;
    if (versao == 2)
        s << QStringLiteral("SELECT /*PRG#270*/ S.QUANTIDADE_DISPONIVEL DISPONIVEL_CAIXA, S.PESO_DISPONIVEL DISPONIVEL_PESO,");
    else
        s << QStringLiteral("SELECT /*PRG#270*/ S.QTDE_DISPONIVEL_PRODUCAO DISPONIVEL_CAIXA, S.PESO_DISPONIVEL_PRODUCAO DISPONIVEL_PESO,");
    s << QStringLiteral("       COALESCE(P.CODIGO_UNIDADE_PESO, P.CODIGO_UNIDADE_MEDIDA) UNIDADE_MEDIDA")
      << QStringLiteral("  FROM KORVA_VEN.PRODUTO P");
    if (versao == 2)
        s << QStringLiteral("  JOIN KORVA_MAT.PKG_SALDO_ESTOQUE_PPL_SALDO_COMERCIAL_DISPONIVEL(CAST(:CODIGO_ALMOXARIFADO AS NUMERIC),");
    else
        s << QStringLiteral("  JOIN KORVA_MAT.PKG_SALDO_ESTOQUE_PPL_SALDO_DISPONIVEL(CAST(:CODIGO_EMPRESA AS NUMERIC),")
          << QStringLiteral("         CAST(:CODIGO_ALMOXARIFADO AS NUMERIC),");
    // The function takes P.CODIGO_MATERIAL from the row to its left, so the balance is asked for
    // by material and ON then keeps this product's row. Because the join is inner, a product
    // without a balance row yields no row at all rather than zeros.
    s << QStringLiteral("         P.CODIGO_MATERIAL, DATE_TRUNC('day', KORVA.SYSDATE()),")
      << QStringLiteral("         COALESCE(CAST(:DATA_EMBARQUE AS TIMESTAMP), DATE_TRUNC('day', KORVA.SYSDATE()))) S")
      << QStringLiteral("    ON S.SEQUENCIAL_PRODUTO = P.SEQUENCIAL_PRODUTO")
      << QStringLiteral(" WHERE P.CODIGO_PRODUTO = :CODIGO_PRODUTO");
    return s;
}

QStringList disponibilidade()
{
    // LATERAL gives the routine's result a name that both columns can use. 12 available of a
    // product with PESO_LIQUIDO 2.5 give DISPONIVEL_PESO 30; a product with no net weight gives 0
    // instead of null.
    return {
        QStringLiteral("SELECT /*PRG#270*/ D.DISPONIVEL, D.DISPONIVEL * COALESCE(P.PESO_LIQUIDO, 0) DISPONIVEL_PESO,"),
        QStringLiteral("       COALESCE(P.CODIGO_UNIDADE_PESO, P.CODIGO_UNIDADE_MEDIDA) UNIDADE_MEDIDA"),
        QStringLiteral("  FROM KORVA_VEN.PRODUTO P,"),
        QStringLiteral("       LATERAL (SELECT KORVA_VEN.PKG_DISPONIBILIDADE_PRODUTO_ESTOQUE_DISPONIVEL_COTA("),
        QStringLiteral("                  CAST(:p_codigo_empresa AS NUMERIC), CAST(:p_sequencial_produto AS NUMERIC),"),
        QStringLiteral("                  CAST(:p_sequencial_regiao_venda AS NUMERIC), CAST(:p_sequencial_setor_venda AS NUMERIC),"),
        QStringLiteral("                  CAST(:p_data AS TIMESTAMP), CAST(:p_id_campanha_fifo AS NUMERIC)) DISPONIVEL) D"),
        QStringLiteral(" WHERE P.SEQUENCIAL_PRODUTO = :p_sequencial_produto"),
    };
}

bool campanhaAplicavel(const PedidoCampanha& p, const QString& codigoProduto)
{
    // Each list is a separate condition, so a campaign with no agents, no tables or no items
    // covers nothing. The day test ignores the time: an issue at 15:30 on the 10th matches a start
    // later on the 10th and an end stored as the 10th at 00:00. A null issue date matches no
    // campaign.
    return temLinhas(
        {QStringLiteral(
             "SELECT /*PRG#270*/ 1 FROM KORVA_VEN.CAMPANHA_FIFO CF\n"
             " WHERE CF.CODIGO_EMPRESA = :CODIGO_EMPRESA\n"
             "   AND %1\n"
             "   AND EXISTS (SELECT 1 FROM KORVA_VEN.CAMPANHA_FIFO_REPRESENTANTE CR\n"
             "                 JOIN KORVA_FIN.REPRESENTANTE R ON R.CODIGO_REPRESENTANTE = CR.CODIGO_REPRESENTANTE\n"
             "                 JOIN KORVA_VEN.ENTIDADE E ON E.ID_ENTIDADE = R.ID_ENTIDADE\n"
             "                WHERE CR.ID_CAMPANHA_FIFO = CF.ID_CAMPANHA_FIFO\n"
             "                  AND E.CODIGO_ENTIDADE = :CODIGO_ENTIDADE_REPRESENTANTE)\n"
             "   AND EXISTS (SELECT 1 FROM KORVA_VEN.CAMPANHA_FIFO_TABELA_PRECO CT\n"
             "                 JOIN KORVA_VEN.TABELA_PRECO TP ON TP.SEQUENCIAL_TABELA_PRECO = CT.SEQUENCIAL_TABELA_PRECO\n"
             "                WHERE CT.ID_CAMPANHA_FIFO = CF.ID_CAMPANHA_FIFO AND TP.NUMERO_TABELA = :NUMERO_TABELA)\n"
             "   AND EXISTS (SELECT 1 FROM KORVA_VEN.CAMPANHA_FIFO_ITEM CI\n"
             "                 JOIN KORVA_VEN.PRODUTO P ON P.SEQUENCIAL_PRODUTO = CI.SEQUENCIAL_PRODUTO\n"
             "                WHERE CI.ID_CAMPANHA_FIFO = CF.ID_CAMPANHA_FIFO AND P.CODIGO_PRODUTO = :CODIGO_PRODUTO)\n"
             " LIMIT 1")
             .arg(QLatin1String(kVigente)),
         {{"CODIGO_EMPRESA", p.empresa},
          {"DATA_EMISSAO", p.dataEmissao},
          {"CODIGO_ENTIDADE_REPRESENTANTE", p.entidadeRepresentante},
          {"NUMERO_TABELA", p.numeroTabela},
          {"CODIGO_PRODUTO", db::Value(codigoProduto)}}});
}

Pesquisa pesquisaCampanhas(const db::Value& empresa, const db::Value& sequencialProduto, const db::Value& dataEmissao)
{
    // Company, product and issue date decide here; the agent and price table that
    // campanhaAplicavel asks for take no part. The product is matched by its sequence number, not
    // its code.
    return {QStringLiteral("SELECT /*PRG#270*/ CF.ID_CAMPANHA_FIFO \"Código\", CF.DESCRICAO \"Descrição\",\n"
                           "       CF.DATA_VIGENCIA_INICIAL \"Vigência Inicial\", CF.DATA_VIGENCIA_FINAL \"Vigência Final\"\n"
                           "  FROM KORVA_VEN.CAMPANHA_FIFO CF\n"
                           " WHERE CF.CODIGO_EMPRESA = :CODIGO_EMPRESA\n"
                           "   AND %1\n"
                           "   AND EXISTS (SELECT 1 FROM KORVA_VEN.CAMPANHA_FIFO_ITEM CI\n"
                           "                WHERE CI.ID_CAMPANHA_FIFO = CF.ID_CAMPANHA_FIFO\n"
                           "                  AND CI.SEQUENCIAL_PRODUTO = :SEQUENCIAL_PRODUTO)\n"
                           " ORDER BY CF.DATA_VIGENCIA_INICIAL DESC")
                .arg(QLatin1String(kVigente)),
            {{"CODIGO_EMPRESA", empresa}, {"DATA_EMISSAO", dataEmissao}, {"SEQUENCIAL_PRODUTO", sequencialProduto}}};
}

std::optional<db::Value> descricaoCampanha(const db::Value& idCampanha)
{
    auto q = detalhe::sql::abre({QStringLiteral("SELECT /*PRG#270*/ DESCRICAO FROM KORVA_VEN.CAMPANHA_FIFO"
                                                " WHERE ID_CAMPANHA_FIFO = :ID_CAMPANHA_FIFO"),
                                 {{"ID_CAMPANHA_FIFO", idCampanha}}});
    // No row and a row with a null DESCRICAO are different answers: the first returns nothing, the
    // second an optional holding a null value, which saidaCampanha would take as a campaign found.
    if (q->isEmpty())
        return std::nullopt;
    return q->fieldByName(QStringLiteral("DESCRICAO")).value();
}

bool campanhaVigente(const db::Value& idCampanha, const db::Value& empresa, const QString& codigoProduto,
                     const db::Value& dataEmissao)
{
    // Tests the one campaign given, with joins instead of EXISTS; rows repeated by the joins do
    // not matter, since only the presence of a row counts.
    return temLinhas({QStringLiteral("SELECT /*PRG#270*/ 1 FROM KORVA_VEN.CAMPANHA_FIFO CF\n"
                                     "  JOIN KORVA_VEN.CAMPANHA_FIFO_ITEM CI ON CI.ID_CAMPANHA_FIFO = CF.ID_CAMPANHA_FIFO\n"
                                     "  JOIN KORVA_VEN.PRODUTO P ON P.SEQUENCIAL_PRODUTO = CI.SEQUENCIAL_PRODUTO\n"
                                     " WHERE CF.ID_CAMPANHA_FIFO = :ID_CAMPANHA_FIFO AND CF.CODIGO_EMPRESA = :CODIGO_EMPRESA\n"
                                     "   AND P.CODIGO_PRODUTO = :CODIGO_PRODUTO\n"
                                     "   AND %1\n"
                                     " LIMIT 1")
                          .arg(QLatin1String(kVigente)),
                      {{"ID_CAMPANHA_FIFO", idCampanha},
                       {"CODIGO_EMPRESA", empresa},
                       {"CODIGO_PRODUTO", db::Value(codigoProduto)},
                       {"DATA_EMISSAO", dataEmissao}}});
}

} // namespace korva::orders::items::sql
