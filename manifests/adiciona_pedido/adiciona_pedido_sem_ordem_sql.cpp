#include "manifests/adiciona_pedido/adiciona_pedido_sem_ordem_sql.h"
#include "manifests/adiciona_pedido/pagina_pedidos_sql.h"
#include "manifests/adiciona_pedido/registro_sql.h"

namespace korva::manifests::adiciona_pedido {

namespace {

// Columns that describe the order, its customer and its place of delivery.
const QStringList kDescricoes = {
    "       COALESCE(CLI.ENT_CPF_CNPJ, CLI.ENT_CGC) CGC_CLIENTE, CLI.ENT_NOME RAZAO_SOCIAL_CLIENTE, CLI.ENT_FANTASIA FANTASIA,",
    "       CLI.ENT_BAIRRO BAIRRO,",
    "       CLI.SC_SEQUENCIAL_SITUACAO_CLIENTE SEQUENCIAL_SITUACAO_CLIENTE, CLI.SC_DESCRICAO DESCRICAO_SITUACAO_CLIENTE,",
    "       TP.NUMERO_TABELA, TP.DESCRICAO DESCRICAO_TABELA_PRECO,",
    "       CP.CODIGO_CONDICAO_PAGAMENTO, CP.DESCRICAO DESCRICAO_CONDICAO_PAGAMENTO,",
    "       REP.RAZAO_SOCIAL RAZAO_SOCIAL_REPRESENTANTE, EC.DESCRICAO DESCRICAO_ESPECIE_COBRANCA,",
    "       CAT.DESCRICAO DESCRICAO_CATEGORIA, CLI.CID_DESCRICAO CIDADE, CLI.CID_UF UF,",
    "       CASE PEDIDO.TIPO_FRETE WHEN 'C' THEN 'CIF' WHEN 'F' THEN 'FOB' END FRETE,",
    "       CASE WHEN LE.SEQUENCIAL_LOCAL_ENTREGA IS NOT NULL",
    "            THEN CONCAT(LE.ENDERECO, ' - ', LE.NUMERO, ' ,', COALESCE(LE.CIDADE, CLE.DESCRICAO))",
    "            ELSE CONCAT(CLI.ENDERECO, ' - ', CLI.NUMERO, ' ,', CCL.DESCRICAO) END LOCAL_ENTREGA,",
    "       COALESCE(IT.PESO, 0) PESO_TOTAL_PEDIDO,",
};

// The order's registries: those the order list requires (the charge kind among them, as in the
// other dialog) and the panel does not, and the customer's situation, which the region texts
// do not require.
QStringList juncoes(bool obrigatorio, bool situacao)
{
    return registrosDoPedido(obrigatorio, obrigatorio, situacao) + QStringList{
        "  LEFT JOIN KORVA_FIN.CIDADE CLE ON CLE.CODIGO = LE.CODIGO_CIDADE",
        "  LEFT JOIN KORVA_FIN.CIDADE CCL ON CCL.CODIGO = CLI.CODIGO_CIDADE",
        "  LEFT JOIN KORVA_FIN.TIPO_COMISSAO TC ON TC.ID_TIPO_COMISSAO = REP.ID_TIPO_COMISSAO",
    };
}

// Marchant orders of the company waiting for a manifest, counted once per issue day and team
// or region and, where asked, delivery day (from the few Marchant representatives to the
// customers of their own entity and their orders, the order the joins are written and run in),
// kept as MQ.
QStringList marchantPorDia(ModoLista modo, bool mesmaEntrega)
{
    const QString grupo = modo == ModoLista::Equipe ? QStringLiteral("PM.ID_EQUIPE_VENDA") : QStringLiteral("PM.SEQUENCIAL_REGIAO_VENDA");
    const QString entrega = mesmaEntrega ? QStringLiteral(", PM.DATA_ENTREGA") : QString();
    return {
        QStringLiteral("WITH MQ AS MATERIALIZED (SELECT KORVA.TRUNC(PM.DATA_EMISSAO) DIA, %1 GRUPO%2, COUNT(*) QTDE").arg(grupo, entrega),
        "               FROM KORVA_FIN.TIPO_COMISSAO TM",
        "               JOIN KORVA_FIN.REPRESENTANTE RM ON RM.ID_TIPO_COMISSAO = TM.ID_TIPO_COMISSAO",
        "               JOIN KORVA_FIN.CLIENTE CM ON CM.ID_ENTIDADE = RM.ID_ENTIDADE",
        "               JOIN KORVA_VEN.PEDIDO PM ON PM.CODIGO_CLIENTE = CM.CODIGO_CLIENTE",
        "                                       AND PM.CODIGO_REPRESENTANTE = RM.CODIGO_REPRESENTANTE",
        "              WHERE TM.COMPOSICAO = 'R' AND PM.CODIGO_EMPRESA = :CODIGO_EMPRESA",
        "                AND PM.SITUACAO <> 'C' AND PM.SEQUENCIAL_ROMANEIO IS NULL",
        QStringLiteral("              GROUP BY KORVA.TRUNC(PM.DATA_EMISSAO), %1%2)").arg(grupo, entrega),
    };
}

// The order's Marchant count, read by the order's keys only where its commission type is a
// Marchant one (the only rows the Marchant rule reads it on); a lookup keeps the list in key
// order, which a join with the counts would not.
QString qtdeMarchant(ModoLista modo, bool mesmaEntrega)
{
    return QStringLiteral("       CASE WHEN TC.COMPOSICAO = 'R' THEN COALESCE((SELECT MQ.QTDE FROM MQ"
                          " WHERE MQ.DIA = KORVA.TRUNC(PEDIDO.DATA_EMISSAO) AND MQ.GRUPO = PEDIDO.%1%2), 0)"
                          " ELSE 0 END QTDE_MARCHANT,")
        .arg(modo == ModoLista::Equipe ? QStringLiteral("ID_EQUIPE_VENDA") : QStringLiteral("SEQUENCIAL_REGIAO_VENDA"),
             mesmaEntrega ? QStringLiteral(" AND MQ.DATA_ENTREGA = PEDIDO.DATA_ENTREGA") : QString());
}

const QStringList kComposicao = {
    "       TC.COMPOSICAO,",
    "       CASE TC.COMPOSICAO WHEN 'S' THEN 'Padrão' WHEN 'O' THEN 'Sobre Preço'",
    "                          WHEN 'R' THEN 'Repasse' WHEN 'M' THEN 'Margem' END DESCRICAO_COMPOSICAO,",
};

} // namespace

QStringList pedidosSemOrdemSql(ModoLista modo, bool filtroData)
{
    const bool equipe = modo == ModoLista::Equipe;
    const bool mesmaEntrega = !equipe || filtroData;
    QStringList s = marchantPorDia(modo, mesmaEntrega);
    s << "SELECT /*PRG# 0231*/ PEDIDO.*,";
    s << kDescricoes << kComposicao;
    s << qtdeMarchant(modo, mesmaEntrega);
    s << "       CLI.ENT_CEP CEP, COALESCE(ECR.PEDIDO_MINIMO, 0) PEDIDO_MINIMO, IT.VALOR_TOTAL";
    s << juncoes(true, equipe);
    s << "  LEFT JOIN KORVA_FIN.ESPECIE_COBRANCA_REPRES ECR ON ECR.CODIGO_REPRESENTANTE = PEDIDO.CODIGO_REPRESENTANTE"
      << "                                              AND ECR.ID_ESPECIE_COBRANCA = PEDIDO.ID_ESPECIE_COBRANCA";
    if (equipe)
        s << "  LEFT JOIN KORVA_VEN.EQUIPE_VENDA EQV ON EQV.ID_EQUIPE_VENDA = PEDIDO.ID_EQUIPE_VENDA";
    // the number of items, the value (units of a product weighed in KG, by its weight unit or
    // else its unit, by gross weight; other units by the quantity dispatched, or the quantity
    // while none is; anything else by its quantity; each item at 2 decimals) and the weight; only
    // orders whose value reaches the minimum find them
    s << somasDoPedido(ValorItem::SemOrdem, "IT", SomasNaLista::ValorMinimo);
    s << QStringLiteral(" WHERE ") + aposPedidoSql()
      << "   AND PEDIDO.CODIGO_EMPRESA = :CODIGO_EMPRESA";
    const QString emissao = entreDiasSql("DATA_EMISSAO", "DATA", "DATA_FINAL");
    if (filtroData)
        s << QStringLiteral("   AND ") + emissao
          << QStringLiteral("   AND ") + entreDiasSql("DATA_ENTREGA", "DATA_INICIAL_FILTRO", "DATA_FINAL_FILTRO");
    else
        s << QStringLiteral("   AND (CAST(:FILTRAR_DATA AS INTEGER) = 0 OR ") + emissao + QStringLiteral(")");
    s << "   AND PEDIDO.SEQUENCIAL_ROMANEIO IS NULL"
      << "   AND PEDIDO.SITUACAO NOT IN ('C', 'R', 'E')"
      << "   AND PEDIDO.FECHADO = 1"
      << "   AND COALESCE(PEDIDO.SITUACAO_SINTEGRA, 'X') NOT IN ('N', 'B')"
      << "   AND IT.QUANTIA_ITENS > 0"
      << "   AND (CAST(:VISUALIZA_PEDIDOS_USUARIO AS INTEGER) = 0 OR PEDIDO.USUARIO_DIGITACAO = KORVA.USUARIO())";
    if (equipe)
        s << "   AND (CAST(:CODIGO_EQUIPE_VENDA AS VARCHAR) = '0' OR EQV.CODIGO_EQUIPE_VENDA = CAST(:CODIGO_EQUIPE_VENDA AS VARCHAR))";
    else
        s << "   AND (CAST(:SEQUENCIAL_REGIAO_VENDA AS NUMERIC) = 0"
          << "        OR PEDIDO.SEQUENCIAL_REGIAO_VENDA = CAST(:SEQUENCIAL_REGIAO_VENDA AS NUMERIC))";
    if (!filtroData)
        s << "/*FILTRO_PEDIDOS*/";
    s << ordemDaPaginaSql();
    return s;
}

QStringList pedidoRomaneioSemOrdemSql()
{
    QStringList s = {
        "SELECT /*PRG# 0231*/ R.*,",
        "       SUM(R.ITEM_EXPEDIDO) OVER () QDTE_EXPEDIDO,",
        "       COUNT(*) OVER () QUANTIDADE_REGISTROS,",
        "       SUM(R.E_MARCHANT) OVER () MARCHANT,",
        "       ROW_NUMBER() OVER (ORDER BY COALESCE(NULLIF(R.ORDEM_CARREGAMENTO, 0), 9999), R.NUMERO_PEDIDO,",
        "                          R.DATA_EMISSAO, R.VALOR_TOTAL, R.CODIGO_CLIENTE, R.LOCAL_ENTREGA) POSICAO",
        "  FROM (SELECT PEDIDO.*,",
    };
    s << kDescricoes;
    s << "       CASE WHEN TC.COMPOSICAO = 'R' AND CLI.ID_ENTIDADE = REP.ID_ENTIDADE THEN 1 ELSE 0 END E_MARCHANT,"
      << "       (SELECT COUNT(*) FROM KORVA_VEN.ITEM_PEDIDO IL"
      << "          JOIN KORVA_VEN.ITEM_PEDIDO_LOTE L ON L.SEQUENCIAL_ITEM_PEDIDO = IL.SEQUENCIAL_ITEM_PEDIDO"
      << "         WHERE IL.SEQUENCIAL_PEDIDO = PEDIDO.SEQUENCIAL_PEDIDO) ITEM_EXPEDIDO,"
      << "       COALESCE(IT.VALOR_TOTAL, 0) VALOR_TOTAL";
    s << juncoes(false, false);
    s << somasDoPedido(ValorItem::SemOrdem, "IT");
    s << "         WHERE PEDIDO.CODIGO_EMPRESA = :CODIGO_EMPRESA"
      << "           AND PEDIDO.SEQUENCIAL_ROMANEIO = :ROMANEIO) R"
      << " ORDER BY POSICAO";
    return s;
}

QStringList pesoRomaneioSql()
{
    return {"SELECT /*PRG# 0231*/ SUM(KORVA_VEN.CALCULA_PESO_ITENS_PEDIDO(P.SEQUENCIAL_PEDIDO)) PESO",
            "  FROM KORVA_VEN.PEDIDO P WHERE P.SEQUENCIAL_ROMANEIO = :ROMANEIO"};
}

} // namespace korva::manifests::adiciona_pedido
