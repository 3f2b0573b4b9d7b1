#include "manifests/adiciona_pedido/carregamento_sql.h"
#include "manifests/adiciona_pedido/pagina_pedidos_sql.h"
#include "manifests/adiciona_pedido/registro_sql.h"

namespace korva::manifests::adiciona_pedido::carregamento {

namespace {

// The order's descriptive columns, value, freight, delivery place and weight (aliases as
// joined by juncoes()).
QStringList colunas(bool valorNulo)
{
    return {
        "       CLI.ENT_CPF_CNPJ CGC_CLIENTE, CLI.ENT_NOME RAZAO_SOCIAL_CLIENTE, CLI.ENT_FANTASIA FANTASIA, CLI.ENT_BAIRRO BAIRRO,",
        "       CLI.SC_SEQUENCIAL_SITUACAO_CLIENTE SEQUENCIAL_SITUACAO_CLIENTE, CLI.SC_DESCRICAO DESCRICAO_SITUACAO_CLIENTE,",
        "       TP.NUMERO_TABELA, TP.DESCRICAO DESCRICAO_TABELA_PRECO,",
        "       CP.CODIGO_CONDICAO_PAGAMENTO, CP.DESCRICAO DESCRICAO_CONDICAO_PAGAMENTO,",
        "       REP.RAZAO_SOCIAL RAZAO_SOCIAL_REPRESENTANTE, EC.DESCRICAO DESCRICAO_ESPECIE_COBRANCA,",
        "       CAT.DESCRICAO DESCRICAO_CATEGORIA, CLI.CID_DESCRICAO CIDADE, CLI.CID_UF UF,",
        valorNulo ? "       V.VALOR_TOTAL," : "       COALESCE(V.VALOR_TOTAL, 0) VALOR_TOTAL,",
        "       COALESCE(ECR.PEDIDO_MINIMO, 0) PEDIDO_MINIMO, TC.COMPOSICAO,",
        "       CASE PEDIDO.TIPO_FRETE WHEN 'C' THEN 'CIF' WHEN 'F' THEN 'FOB' ELSE '' END FRETE,",
        "       CASE WHEN LE.SEQUENCIAL_LOCAL_ENTREGA IS NOT NULL",
        "            THEN CONCAT(LE.ENDERECO, ' - ', LE.NUMERO, ' ,', LE.CIDADE)",
        "            ELSE CONCAT(CLI.ENT_ENDERECO, ' - ', CLI.ENT_NUMERO, ' ,', CLI.CID_DESCRICAO) END LOCAL_ENTREGA,",
        "       V.PESO PESO_TOTAL_PEDIDO",
    };
}

// Representative, price table, payment condition, category, charge kind, customer, entity and
// customer situation: required (order list) or outer joined (panel).
QStringList juncoes(bool interna)
{
    return registrosDoPedido(interna, interna, interna)
           + QStringList{
               "  LEFT JOIN KORVA_FIN.TIPO_COMISSAO TC ON TC.ID_TIPO_COMISSAO = REP.ID_TIPO_COMISSAO",
               "  LEFT JOIN KORVA_FIN.ESPECIE_COBRANCA_REPRES ECR ON ECR.CODIGO_REPRESENTANTE = PEDIDO.CODIGO_REPRESENTANTE",
               "                                              AND ECR.ID_ESPECIE_COBRANCA = PEDIDO.ID_ESPECIE_COBRANCA",
           }
           // the number of items, the value (units of a product sold by the kilo by gross weight,
           // other units by the quantity dispatched, or the quantity while none is, anything
           // else by its quantity; each item at 2 decimals) and the gross weight; the order list
           // takes only orders whose value reaches the minimum
           + somasDoPedido(ValorItem::Carregamento, "V", interna ? SomasNaLista::ValorMinimo : SomasNaLista::Nenhum);
}

// Marchant orders (representative and customer the same entity, composition 'R').
QString marchant(const QString& p)
{
    return QStringLiteral("EXISTS (SELECT 1 FROM KORVA_FIN.REPRESENTANTE RM"
                          " JOIN KORVA_FIN.CLIENTE CM ON CM.CODIGO_CLIENTE = %1.CODIGO_CLIENTE"
                          " JOIN KORVA_FIN.TIPO_COMISSAO TM ON TM.ID_TIPO_COMISSAO = RM.ID_TIPO_COMISSAO"
                          " WHERE RM.CODIGO_REPRESENTANTE = %1.CODIGO_REPRESENTANTE"
                          " AND RM.ID_ENTIDADE = CM.ID_ENTIDADE AND TM.COMPOSICAO = 'R')")
        .arg(p);
}

} // namespace

QStringList pedidosSql(TextoPedidos texto)
{
    const bool regiao = texto == TextoPedidos::Regiao || texto == TextoPedidos::RegiaoFiltroData;
    const bool filtroData = texto == TextoPedidos::EquipeFiltroData || texto == TextoPedidos::RegiaoFiltroData;
    const QString grupo = regiao ? QStringLiteral("SEQUENCIAL_REGIAO_VENDA") : QStringLiteral("ID_EQUIPE_VENDA");
    // Marchant orders of the period without manifest, counted once per day and team (region).
    QStringList s{
        QStringLiteral("WITH MQ AS MATERIALIZED (SELECT DATE_TRUNC('day', PM.DATA_EMISSAO) DIA, PM.%1 GRUPO, COUNT(*) QTDE").arg(grupo),
        // from the few Marchant representatives to the customers of their own entity and their
        // orders: the order the joins are written and run in
        "               FROM KORVA_FIN.TIPO_COMISSAO TM",
        "               JOIN KORVA_FIN.REPRESENTANTE RM ON RM.ID_TIPO_COMISSAO = TM.ID_TIPO_COMISSAO",
        "               JOIN KORVA_FIN.CLIENTE CM ON CM.ID_ENTIDADE = RM.ID_ENTIDADE",
        "               JOIN KORVA_VEN.PEDIDO PM ON PM.CODIGO_CLIENTE = CM.CODIGO_CLIENTE",
        "                                       AND PM.CODIGO_REPRESENTANTE = RM.CODIGO_REPRESENTANTE",
        "              WHERE TM.COMPOSICAO = 'R' AND PM.CODIGO_EMPRESA = :CODIGO_EMPRESA",
        "                AND PM.DATA_EMISSAO >= CAST(:DATA AS TIMESTAMP)",
        "                AND PM.DATA_EMISSAO < CAST(:DATA_FINAL AS TIMESTAMP) + INTERVAL '1 day'",
        "                AND PM.SITUACAO <> 'C' AND PM.SEQUENCIAL_ROMANEIO IS NULL",
        "              GROUP BY 1, 2)",
        "SELECT /*PRG# 6544*/ PEDIDO.*,",
    };
    s << colunas(true);
    // Each order reads its day's count by a lookup (a join with the counts would give the rows
    // out of key order and make every row be read and sorted for one page); orders without
    // team (region) find the count of those without one; -1 is no key.
    s << QStringLiteral(",       COALESCE((SELECT MQ.QTDE FROM MQ WHERE MQ.DIA = DATE_TRUNC('day', PEDIDO.DATA_EMISSAO)"
                        " AND COALESCE(MQ.GRUPO, -1) = COALESCE(PEDIDO.%1, -1)), 0) QTDE_MARCHANT")
             .arg(grupo);
    s << juncoes(true);
    if (!regiao)
        s << QStringLiteral("  LEFT JOIN KORVA_VEN.EQUIPE_VENDA EQ ON EQ.ID_EQUIPE_VENDA = PEDIDO.ID_EQUIPE_VENDA");
    s << QStringLiteral(" WHERE ") + aposPedidoSql();
    s << QStringList{
        "   AND PEDIDO.CODIGO_EMPRESA = :CODIGO_EMPRESA",
        QStringLiteral("   AND ") + entreDiasSql("DATA_EMISSAO", "DATA", "DATA_FINAL"),
        "   AND PEDIDO.SEQUENCIAL_ROMANEIO IS NULL",
        "   AND PEDIDO.SITUACAO <> 'C'",
        "   AND COALESCE(PEDIDO.SITUACAO_SINTEGRA, 'X') NOT IN ('N', 'B')",
        // with items and a value that reaches the minimum (tested with the sums)
        "   AND V.QUANTIA_ITENS > 0",
    };
    s << (regiao ? QStringLiteral("   AND (CAST(:SEQUENCIAL_REGIAO_VENDA AS NUMERIC) = 0"
                                  " OR PEDIDO.SEQUENCIAL_REGIAO_VENDA = :SEQUENCIAL_REGIAO_VENDA)")
                 : QStringLiteral("   AND (CAST(:CODIGO_EQUIPE_VENDA AS VARCHAR) = '0'"
                                  " OR EQ.CODIGO_EQUIPE_VENDA = :CODIGO_EQUIPE_VENDA)"));
    if (filtroData)
        s << QStringLiteral("   AND ") + entreDiasSql("DATA_ENTREGA", "DATA_INICIAL_FILTRO", "DATA_FINAL_FILTRO");
    s << ordemDaPaginaSql();
    return s;
}

QStringList pedidoRomaneioSql()
{
    QStringList s{
        "SELECT /*PRG# 6544*/ X.*,",
        "       ROW_NUMBER() OVER (ORDER BY X.ORDEM_CARREGAMENTO, X.NUMERO_PEDIDO, X.DATA_EMISSAO, X.VALOR_TOTAL,",
        "                                   X.CODIGO_CLIENTE, X.FANTASIA, X.LOCAL_ENTREGA) POSICAO",
        "  FROM (SELECT PEDIDO.*,",
    };
    s << colunas(false);
    s << QStringList{
        "             , COALESCE(L.ITEM_EXPEDIDO, 0) ITEM_EXPEDIDO,",
        "             SUM(COALESCE(L.ITEM_EXPEDIDO, 0)) OVER (PARTITION BY PEDIDO.SEQUENCIAL_PEDIDO) QDTE_EXPEDIDO,",
        "             COUNT(*) OVER () QUANTIDADE_REGISTROS,",
    };
    s << QStringLiteral("             SUM(CASE WHEN ") + marchant(QStringLiteral("PEDIDO"))
             + QStringLiteral(" THEN 1 ELSE 0 END) OVER () MARCHANT");
    s << juncoes(false);
    s << QStringList{
        "  LEFT JOIN LATERAL (SELECT COUNT(*) ITEM_EXPEDIDO FROM KORVA_VEN.ITEM_PEDIDO_LOTE IL",
        "                       JOIN KORVA_VEN.ITEM_PEDIDO IP ON IP.SEQUENCIAL_ITEM_PEDIDO = IL.SEQUENCIAL_ITEM_PEDIDO",
        "                      WHERE IP.SEQUENCIAL_PEDIDO = PEDIDO.SEQUENCIAL_PEDIDO) L ON TRUE",
        "        WHERE PEDIDO.CODIGO_EMPRESA = :CODIGO_EMPRESA",
        "          AND PEDIDO.SEQUENCIAL_ROMANEIO = :ROMANEIO) X",
        "/* Clausula ORDER BY */",
        " ORDER BY X.ORDEM_CARREGAMENTO, X.NUMERO_PEDIDO, X.DATA_EMISSAO, X.VALOR_TOTAL, X.CODIGO_CLIENTE,",
        "          X.FANTASIA, X.LOCAL_ENTREGA",
    };
    return s;
}

QStringList pesoSql()
{
    return {
        "SELECT /*PRG# 6544*/ COALESCE(SUM(CASE WHEN I.TIPO_UNIDADE_MEDIDA = 'P' THEN I.QUANTIDADE",
        "                                       ELSE I.QUANTIDADE * PR.PESO_BRUTO END), 0) PESO",
        "  FROM KORVA_VEN.PEDIDO P",
        "  JOIN KORVA_VEN.ITEM_PEDIDO I ON I.SEQUENCIAL_PEDIDO = P.SEQUENCIAL_PEDIDO",
        "  LEFT JOIN KORVA_VEN.PRODUTO PR ON PR.SEQUENCIAL_PRODUTO = I.SEQUENCIAL_PRODUTO",
        " WHERE P.SEQUENCIAL_ROMANEIO = :ROMANEIO",
    };
}

} // namespace korva::manifests::adiciona_pedido::carregamento
