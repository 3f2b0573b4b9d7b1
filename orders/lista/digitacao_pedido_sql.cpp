/*
 * Builds the SQL text of the order list and of the reads and writes around it; callers run it and
 * bind the named parameters. The list is a union of two branches with shared columns, joins and
 * filters: orders without a sales team and orders of the user's teams. Outer levels then work out
 * the status words and the figures that count once per order. Markers written as SQL comments hold
 * the places for conditions such as those of condicaoBusca. chavesPedidos reuses the branches'
 * visibility conditions, so keys and list rows obey the same access rules.
 */
#include "orders/lista/digitacao_pedido_sql.h"

namespace korva::orders::sql {

namespace {

// Columns shared by both branches (the team columns follow per branch): those the grid, the
// print, the order detail, the header chain and the dialogs read by name, those the update
// object writes, and those the status words are worked out from; nothing else.
QStringList colunasComuns()
{
    // The text ends in a comma: the caller must append the team's code and description next, in
    // that order, because UNION ALL pairs columns by position. LINHA_PEDIDO is 1 on an order's
    // first invoice row, or when it has no invoice, and 2 on the others: invoices 50 and 52 give 1
    // and 2. QTDE_AGUARDANDO_LIBERACAO calls its package function only when the search asks for it
    // and the user may release prices; otherwise it is 0. RESTANTE_MIX_PRODUTO is the planned
    // quantity less the items' factor, 100 - 80 = 20.
    return {
        QStringLiteral("SELECT PEDIDO.SEQUENCIAL_PEDIDO, PEDIDO.NUMERO_PEDIDO, PEDIDO.CODIGO_EMPRESA, PEDIDO.DATA_EMISSAO,"),
        QStringLiteral("       PEDIDO.SEQUENCIAL_CATEGORIA_PEDIDO, PEDIDO.CODIGO_CLIENTE, PEDIDO.SEQUENCIAL_TABELA_PRECO,"),
        QStringLiteral("       PEDIDO.SEQUENCIAL_CONDICAO_PAGAMENTO, PEDIDO.CODIGO_REPRESENTANTE, PEDIDO.COMISSAO,"),
        QStringLiteral("       PEDIDO.DATA_CHEGADA, PEDIDO.SEQUENCIAL_COTA, PEDIDO.SEQUENCIAL_REDESPACHO,"),
        QStringLiteral("       PEDIDO.DESCONTO_PROMOCIONAL, PEDIDO.DESCONTO_CONCEDIDO, PEDIDO.DESCONTO_DUPLICATA,"),
        QStringLiteral("       PEDIDO.DESCONTO_ESPECIAL, PEDIDO.PEDIDO_CLIENTE, PEDIDO.PREFERENCIA_FATURAMENTO, PEDIDO.MERCADO,"),
        QStringLiteral("       PEDIDO.VALOR_FRETE, PEDIDO.CODIGO_NATUREZA_OPERACAO, PEDIDO.CODIGO_NATUREZA_REMESSA,"),
        QStringLiteral("       PEDIDO.USUARIO_DIGITACAO, PEDIDO.FORMA_PEDIDO, PEDIDO.ID_ESPECIE_COBRANCA, PEDIDO.SITUACAO,"),
        QStringLiteral("       PEDIDO.ORDEM_CARREGAMENTO, PEDIDO.SEQUENCIAL_REGIAO_VENDA, PEDIDO.DATA_CANCELAMENTO,"),
        QStringLiteral("       PEDIDO.DATA_ENTREGA, PEDIDO.TIPO_FRETE, PEDIDO.SEQUENCIAL_LOCAL_ENTREGA, PEDIDO.ID_SECAO_COMERCIAL,"),
        QStringLiteral("       PEDIDO.PEDIDO_PLATAFORMA, PEDIDO.ID_EQUIPE_VENDA, PEDIDO.SITUACAO_SINTEGRA, PEDIDO.SEQUENCIAL_PORTO,"),
        QStringLiteral("       PEDIDO.CODIGO_CLIENTE_REMESSA, PEDIDO.ORIGEM, PEDIDO.CONDICAO_DESCONTO_VALOR,"),
        QStringLiteral("       PEDIDO.CONDICAO_DESCONTO_ACRESCER, PEDIDO.DATA_EMBARQUE, PEDIDO.NUMERO_RESERVADO_NOTA,"),
        QStringLiteral("       PEDIDO.NOTA_DEVOLUCAO, PEDIDO.OBS_CONT, PEDIDO.SERIE_RESERVADO_NOTA, PEDIDO.QUANTIDADE_PREVISTA,"),
        QStringLiteral("       PEDIDO.FECHADO, PEDIDO.DISTRIBUICAO_REDE, PEDIDO.CODIGO_MODALIDADE_FRETE, PEDIDO.COBRAR_FRETE_VENDA,"),
        QStringLiteral("       PEDIDO.REENTREGA, PEDIDO.SITUACAO_SEFAZ_REMESSA, PEDIDO.SEQUENCIAL_ROMANEIO,"),
        QStringLiteral("       PEDIDO.DATA_ALTERACAO, PEDIDO.USUARIO_ALTERACAO, PEDIDO.USUARIO_CANCELAMENTO,"),
        QStringLiteral("       PEDIDO.DATA_FATURAMENTO, PEDIDO.IMPRESSO, PEDIDO.ID_CONTRATO, PEDIDO.DATA_CRIACAO, PEDIDO.PERCENTUAL_FATURAMENTO,"),
        QStringLiteral("       PEDIDO.PERCENTUAL_RECEBIMENTO, PEDIDO.SEQUENCIAL_PEDIDO_ORIGEM, PEDIDO.OBSERVACAO,"),
        QStringLiteral("       CASE PEDIDO.CARTAO_SITUACAO WHEN 'P' THEN 'Aguardando Aprovação Financeira'"),
        QStringLiteral("            WHEN 'A' THEN 'Financeiro Aprovado' WHEN 'R' THEN 'Financeiro Reprovado'"),
        QStringLiteral("            WHEN 'C' THEN 'Aprovação Cancelado' END DESCRICAO_CARTAO_SITUACAO,"),
        QStringLiteral("       IT.QUANTIA_ITENS, IT.COUNT_EXPEDIDO, IT.QUANTIDADE_PESO, IT.QUANTIDADE_EXPEDIDO, IT.MODO_EMBARQUE,"),
        QStringLiteral("       IT.VALOR_TOTAL, IT.PESO, COALESCE(PEDIDO.QUANTIDADE_PREVISTA, 0) - IT.FATOR_MIX RESTANTE_MIX_PRODUTO,"),
        QStringLiteral("       COALESCE(ECR.PEDIDO_MINIMO, 0) PEDIDO_MINIMO, COALESCE(PAR.CORTE_AUTOMATICO_PEDIDO, 0) CORTE_AUTOMATICO_PEDIDO,"),
        QStringLiteral("       (SELECT COUNT(*) FROM KORVA_FIN.ESPECIE_COBRANCA_CLIENTE ECC"),
        QStringLiteral("         WHERE ECC.CODIGO_CLIENTE = PEDIDO.CODIGO_CLIENTE) ESPCOB_CLIENTE,"),
        QStringLiteral("       CASE WHEN TP.VARIACAO_UNIDADE_VENDIDA = 0 THEN 0"),
        QStringLiteral("            WHEN TP.VARIACAO_UNIDADE_VENDIDA = 1 AND TP.TIPO_QTDE_NEGOCIADA = 'P' THEN 1"),
        QStringLiteral("            WHEN TP.VARIACAO_UNIDADE_VENDIDA = 1 AND TP.TIPO_QTDE_NEGOCIADA <> 'P' THEN 0 END PEDIDO_MIX,"),
        QStringLiteral("       COALESCE(PEDIDO.DESCONTO_PROMOCIONAL, 0) + COALESCE(PEDIDO.DESCONTO_CONCEDIDO, 0)"),
        QStringLiteral("         + COALESCE(PEDIDO.DESCONTO_DUPLICATA, 0) + COALESCE(PEDIDO.DESCONTO_ESPECIAL, 0) TOTAL_DESCONTOS,"),
        QStringLiteral("       COALESCE(NS.NOTAS_PEDIDO, 0) NOTA_SAIDA,"),
        QStringLiteral("       CASE WHEN NS.SEQUENCIAL_NOTA_SAIDA IS NULL OR NS.SEQUENCIAL_NOTA_SAIDA = NS.PRIMEIRA_NOTA"),
        QStringLiteral("            THEN 1 ELSE 2 END LINHA_PEDIDO,"),
        QStringLiteral("       CASE WHEN PEDIDO.PEDIDO_PLATAFORMA = 1 AND EXISTS (SELECT 1 FROM KORVA_VEN.ITEM_DISTRIBUICAO_PEDIDO IDP"),
        QStringLiteral("                 WHERE IDP.SEQUENCIAL_PEDIDO = PEDIDO.SEQUENCIAL_PEDIDO) THEN 1 ELSE 0 END V_PEDIDO_PLATAFORMA,"),
        QStringLiteral("       CASE WHEN BPR.SEQUENCIAL_PEDIDO IS NULL THEN 0 ELSE 1 END PEDIDO_REFATURADO,"),
        QStringLiteral("       EMP.RAZAO_SOCIAL RAZAO_SOCIAL_EMPRESA, RV.NOME REGIAO_VENDA, CLI.ID_ENTIDADE CODIGO_ENTIDADE_CLIENTE,"),
        QStringLiteral("       CLI.CGC CGC_CLIENTE,"),
        QStringLiteral("       SUBSTR(KORVA_FIN.PKG_CLIENTE_RETORNA_NOME_CLIENTE(PEDIDO.CODIGO_CLIENTE, :CODIGO_EMPRESA), 1, 60) NOME_CLIENTE,"),
        QStringLiteral("       CLI.NOME_FANTAZIA NOME_FANTASIA_CLIENTE,"),
        QStringLiteral("       TP.NUMERO_TABELA,"),
        QStringLiteral("       CASE WHEN CFG.CODIGO_PAIS_EMPRESA = '5860' THEN CONCAT(TP.DESCRICAO, ' - ', IND.DESCRICAO)"),
        QStringLiteral("            ELSE TP.DESCRICAO END DESCRICAO_TABELA_PRECO, TP.TIPO_PRECO,"),
        QStringLiteral("       CP.CODIGO_CONDICAO_PAGAMENTO, CP.DESCRICAO DESCRICAO_CONDICAO_PAGAMENTO,"),
        QStringLiteral("       REP.ID_ENTIDADE CODIGO_ENTIDADE_REPRESENTANTE, ENT_REP.FANTASIA NOME_FANTASIA_REPRESENTANTE,"),
        QStringLiteral("       EC.DESCRICAO DESCRICAO_ESPECIE_COBRANCA, EC.TIPO TIPO_ESPECIE_COBRANCA, CAT.DESCRICAO DESCRICAO_CATEGORIA,"),
        QStringLiteral("       ROMANEIO.NUMERO_LACRE, ROMANEIO.EXPEDIDO ROM_EXPEDIDO,"),
        QStringLiteral("       CONCAT(CLI.ENDERECO, ' - ', CLI.NUMERO, ' - ', CLI.BAIRRO) ENDERECO_CLIENTE,"),
        QStringLiteral("       CAT.UTILIZA_COTA_ESTOQUE, CAT.NECESSITA_APROVACAO CATG_NECESSITA_APROVACAO,"),
        QStringLiteral("       CASE WHEN CFG.CALCULO_FATURAMENTO = 'METODO_M' THEN COALESCE(CAT.INFORMAR_QTDE_AUX_MOV_ESTOQUE, 0)"),
        QStringLiteral("            ELSE 0 END INFORMAR_QTDE_AUX_MOV_ESTOQUE,"),
        QStringLiteral("       SEC.DESCRICAO DESCRICAO_SECAO_COMERCIAL, PORTO.DESCRICAO DESCRICAO_PORTO,"),
        QStringLiteral("       CLI_REM.RAZAO_SOCIAL RAZAO_CLIENTE_REMESSA,"),
        QStringLiteral("       CONCAT(PEDIDO.SEQUENCIAL_CATEGORIA_PEDIDO, ' - ', CAT.DESCRICAO) DESCRICAO_CATEGORIA_GRID,"),
        QStringLiteral("       NE.NOTA_ENTRADA NRO_NOTA_DEV,"),
        QStringLiteral("       CASE WHEN NE.SEQUENCIAL_NOTA_ENTRADA IS NOT NULL"),
        QStringLiteral("            THEN CONCAT('Nota: ', NE.NOTA_ENTRADA, ' Série: ', NE.SERIE) END DESC_ENTRADA_DEV,"),
        QStringLiteral("       CLI.UF CODIGO_REGIAO_UF, TP.TIPO_QTDE_NEGOCIADA, TP.VARIACAO_UNIDADE_VENDIDA,"),
        QStringLiteral("       RV.SEQUENCIAL_SETOR_VENDA,"),
        QStringLiteral("       CASE WHEN :SOMENTE_AGUARDANDO_LIBERACAO = 1 AND COALESCE(FUNC.PERMITE_LIBERAR_PRECO_VENDA, 0) <> 0"),
        QStringLiteral("            THEN KORVA_VEN.PKG_ITEM_PEDIDO_AGUARDANDO_LIBERACAO_PRECO(PEDIDO.SEQUENCIAL_PEDIDO,"),
        QStringLiteral("                   PEDIDO.SEQUENCIAL_TABELA_PRECO, PEDIDO.CODIGO_EMPRESA, PEDIDO.CODIGO_CLIENTE,"),
        QStringLiteral("                   PEDIDO.SEQUENCIAL_CONDICAO_PAGAMENTO, PEDIDO.DATA_EMISSAO, PEDIDO.SEQUENCIAL_REGIAO_VENDA,"),
        QStringLiteral("                   PEDIDO.CODIGO_REPRESENTANTE, PEDIDO.ID_ESPECIE_COBRANCA, PEDIDO.ID_SECAO_COMERCIAL,"),
        QStringLiteral("                   PEDIDO.QUANTIDADE_PREVISTA) ELSE 0 END QTDE_AGUARDANDO_LIBERACAO,"),
        QStringLiteral("       0 BLOQUEIA_FORMA_EXPEDICAO,"),
        QStringLiteral("       CASE WHEN CLI.TIPO_PESSOA = 'F' THEN 'Física' ELSE 'Jurídica' END TIPO_PESSOA,"),
        QStringLiteral("       CLI.CEP CLIENTE_CEP, CID.DESCRICAO CLIENTE_CIDADE, CLI.UF CLIENTE_UF,"),
        QStringLiteral("       NS.NUMERO_NOTA NR_NF, NS.ESPECIE, NS.SERIE,"),
        QStringLiteral("       CASE WHEN NS.SEQUENCIAL_NOTA_SAIDA IS NULL THEN NULL WHEN NS.SITUACAO = 'G' THEN 'Gerada'"),
        QStringLiteral("            WHEN NS.SITUACAO = 'I' THEN 'Autorizada' WHEN NS.SITUACAO = 'C' THEN 'Cancelada'"),
        QStringLiteral("            WHEN NS.SITUACAO = 'R' THEN 'Denegada' ELSE 'Divergente' END SITUACAO_NF,"),
        QStringLiteral("       COALESCE(NS.MODELO, CAT.MODELO_DOCUMENTO) MODELO_NF,"),
        QStringLiteral("       COALESCE(EC.VALIDA_MINIMO_PARCELAS, 0) VALIDA_MINIMO_PARCELAS, EC.VALOR_MINIMO_PARCELA,"),
        QStringLiteral("       PAR.MODELO_IMPRESSAO_PEDIDO,"),
        QStringLiteral("       TO_CHAR(COALESCE(PEDIDO.DATA_CRIACAO, PEDIDO.DATA_EMISSAO), 'DD/MM/YYYY HH24:mi:ss') CRIACAO,"),
    };
}

// Joins shared by both branches. FUNC is the user's own record, so a user without one sees no
// orders. SC and ENT_CLI supply no column; they serve to require the row. NS can give several rows
// per order, one per invoice, which LINHA_PEDIDO tells apart; BPR and CFG have LIMIT 1 so that
// they cannot multiply rows. Position matters: the item block at the end reads TP and CFG and has
// to follow them.
QStringList juncoes()
{
    // The item block aggregates without GROUP BY, so an order without items still gets one row,
    // with counts and sums of 0. PESO takes the weighed kilos of a shipped item; otherwise 4 units
    // with an average of 2.5 count 10 kilos, and a weight item counts its quantity. FATOR_MIX
    // passes units, so a weight item is divided by its average or, failing that, by the product's
    // net weight: 10 / 2.5 = 4; NULLIF avoids a division by zero. MODO_EMBARQUE is a count of
    // items with mode 'B', not the mode itself.
    return {
        QStringLiteral("  FROM KORVA_VEN.PEDIDO PEDIDO"),
        QStringLiteral("  JOIN KORVA_RH.FUNCIONARIO FUNC ON FUNC.USERNAME = KORVA.USUARIO()"),
        // the order's registries: an order that lacks one of them is not listed
        QStringLiteral("  JOIN KORVA_FIS.EMPRESA EMP ON EMP.CODIGO_EMPRESA = PEDIDO.CODIGO_EMPRESA"),
        QStringLiteral("  JOIN KORVA_FIN.REPRESENTANTE REP ON REP.CODIGO_REPRESENTANTE = PEDIDO.CODIGO_REPRESENTANTE"),
        QStringLiteral("  JOIN KORVA_VEN.ENTIDADE ENT_REP ON ENT_REP.ID_ENTIDADE = REP.ID_ENTIDADE"),
        QStringLiteral("  JOIN KORVA_FIN.CLIENTE CLI ON CLI.CODIGO_CLIENTE = PEDIDO.CODIGO_CLIENTE"),
        QStringLiteral("  JOIN KORVA_VEN.ENTIDADE ENT_CLI ON ENT_CLI.ID_ENTIDADE = CLI.ID_ENTIDADE"),
        QStringLiteral("  JOIN KORVA_VEN.TABELA_PRECO TP ON TP.SEQUENCIAL_TABELA_PRECO = PEDIDO.SEQUENCIAL_TABELA_PRECO"),
        QStringLiteral("  JOIN KORVA_VEN.CONDICAO_PAGAMENTO CP ON CP.SEQUENCIAL_CONDICAO_PAGAMENTO = PEDIDO.SEQUENCIAL_CONDICAO_PAGAMENTO"),
        QStringLiteral("  JOIN KORVA_VEN.CATEGORIA_PEDIDO CAT ON CAT.SEQUENCIAL_CATEGORIA_PEDIDO = PEDIDO.SEQUENCIAL_CATEGORIA_PEDIDO"),
        QStringLiteral("  JOIN KORVA_FIN.SITUACAO_CLIENTE SC ON SC.SEQUENCIAL_SITUACAO_CLIENTE = CLI.SEQUENCIAL_SITUACAO_CLIENTE"),
        QStringLiteral("  JOIN KORVA_FIN.ESPECIE_COBRANCA EC ON EC.ID_ESPECIE_COBRANCA = PEDIDO.ID_ESPECIE_COBRANCA"),
        QStringLiteral("  JOIN KORVA_FIN.REGIAO_VENDA RV ON RV.SEQUENCIAL_REGIAO_VENDA = PEDIDO.SEQUENCIAL_REGIAO_VENDA"),
        QStringLiteral("  LEFT JOIN KORVA_FIN.CIDADE CID ON CID.CODIGO = CLI.CODIGO_CIDADE"),
        QStringLiteral("  LEFT JOIN KORVA_FIN.ESPECIE_COBRANCA_REPRES ECR ON ECR.CODIGO_REPRESENTANTE = PEDIDO.CODIGO_REPRESENTANTE"),
        QStringLiteral("                                              AND ECR.ID_ESPECIE_COBRANCA = PEDIDO.ID_ESPECIE_COBRANCA"),
        // the order's outgoing invoices, one row each, with how many the order has and the first
        // of them (an order listed once per invoice counts once), read by one probe of the order
        QStringLiteral("  LEFT JOIN LATERAL (SELECT N.SEQUENCIAL_NOTA_SAIDA, N.NUMERO_NOTA, N.ESPECIE, N.SERIE, N.SITUACAO, N.MODELO,"),
        QStringLiteral("                            COUNT(*) OVER () NOTAS_PEDIDO, MIN(N.SEQUENCIAL_NOTA_SAIDA) OVER () PRIMEIRA_NOTA"),
        QStringLiteral("                       FROM KORVA_MAT.NOTA_SAIDA N WHERE N.SEQUENCIAL_PEDIDO = PEDIDO.SEQUENCIAL_PEDIDO) NS ON TRUE"),
        QStringLiteral("  LEFT JOIN KORVA_VEN.ROMANEIO ROMANEIO ON ROMANEIO.SEQUENCIAL_ROMANEIO = PEDIDO.SEQUENCIAL_ROMANEIO"),
        QStringLiteral("  LEFT JOIN KORVA_VEN.SECAO_COMERCIAL SEC ON SEC.ID_SECAO_COMERCIAL = PEDIDO.ID_SECAO_COMERCIAL"),
        QStringLiteral("  LEFT JOIN KORVA_VEN.PORTO PORTO ON PORTO.SEQUENCIAL_PORTO = PEDIDO.SEQUENCIAL_PORTO"),
        QStringLiteral("  LEFT JOIN KORVA_FIN.CLIENTE CLI_REM ON CLI_REM.CODIGO_CLIENTE = PEDIDO.CODIGO_CLIENTE_REMESSA"),
        QStringLiteral("  LEFT JOIN LATERAL (SELECT B.SEQUENCIAL_PEDIDO FROM KORVA_VEN.BOLETIM_PEDIDO_REFATURADO B"),
        QStringLiteral("                      WHERE B.SEQUENCIAL_PEDIDO = PEDIDO.SEQUENCIAL_PEDIDO LIMIT 1) BPR ON TRUE"),
        QStringLiteral("  LEFT JOIN KORVA_FIN.INDICE IND ON IND.CODIGO_INDICE = TP.CODIGO_INDICE"),
        QStringLiteral("  LEFT JOIN KORVA_MAT.NOTA_ENTRADA NE ON NE.SEQUENCIAL_NOTA_ENTRADA = PEDIDO.NOTA_DEVOLUCAO"),
        QStringLiteral("  LEFT JOIN KORVA_VEN.PARAMETROS PAR ON PAR.CODIGO_EMPRESA = PEDIDO.CODIGO_EMPRESA"),
        QStringLiteral("  LEFT JOIN LATERAL (SELECT C.CODIGO_PAIS_EMPRESA, C.CALCULO_FATURAMENTO, C.MOEDA_ESTRANGEIRA1"),
        QStringLiteral("                      FROM KORVA.CONFIG_KORVA C LIMIT 1) CFG ON TRUE"),
        QStringLiteral("  LEFT JOIN LATERAL ("),
        QStringLiteral("    SELECT COUNT(I.SEQUENCIAL_ITEM_PEDIDO) QUANTIA_ITENS,"),
        QStringLiteral("           COUNT(*) FILTER (WHERE I.EXPEDIDO = 1) COUNT_EXPEDIDO,"),
        QStringLiteral("           COALESCE(SUM(COALESCE(I.QUANTIDADE_PESO, 0)), 0) QUANTIDADE_PESO,"),
        QStringLiteral("           COALESCE(SUM(COALESCE(I.QUANTIDADE_EXPEDIDO, 0)), 0) QUANTIDADE_EXPEDIDO,"),
        QStringLiteral("           COUNT(*) FILTER (WHERE I.MODO_EMBARQUE = 'B') MODO_EMBARQUE,"),
        QStringLiteral("           COALESCE(SUM(KORVA_VEN.PKG_ITEM_PEDIDO_CALCULAR_VALOR_TOTAL(I.EXPEDIDO, I.TIPO_UNIDADE_MEDIDA,"),
        QStringLiteral("             I.QUANTIDADE_PESO, I.VALOR_UNITARIO, I.QUANTIDADE_EXPEDIDO, I.QUANTIDADE, I.PESO_MEDIO_ESTOQUE,"),
        QStringLiteral("             PR.CODIGO_UNIDADE_PESO, PR.CODIGO_UNIDADE_MEDIDA, PR.PESO_LIQUIDO,"),
        QStringLiteral("             CAST(CFG.CODIGO_PAIS_EMPRESA AS VARCHAR), TP.CODIGO_INDICE, CFG.MOEDA_ESTRANGEIRA1, 2)), 0) VALOR_TOTAL,"),
        QStringLiteral("           COALESCE(SUM(CASE WHEN I.EXPEDIDO = 1 AND I.QUANTIDADE_PESO > 0 THEN I.QUANTIDADE_PESO"),
        QStringLiteral("                        WHEN I.TIPO_UNIDADE_MEDIDA = 'U'"),
        QStringLiteral("                          THEN I.QUANTIDADE * COALESCE(I.PESO_MEDIO_ESTOQUE, PR.PESO_LIQUIDO, 0)"),
        QStringLiteral("                        ELSE I.QUANTIDADE END), 0) PESO,"),
        QStringLiteral("           COALESCE(SUM(KORVA_VEN.PKG_ITEM_PRECO_CALCULA_FATOR(PEDIDO.SEQUENCIAL_TABELA_PRECO, I.SEQUENCIAL_PRODUTO,"),
        QStringLiteral("             CASE WHEN I.EXPEDIDO = 1 THEN COALESCE(NULLIF(I.QUANTIDADE_EXPEDIDO, 0), I.QUANTIDADE)"),
        QStringLiteral("                  WHEN I.TIPO_UNIDADE_MEDIDA = 'U' THEN I.QUANTIDADE"),
        QStringLiteral("                  ELSE I.QUANTIDADE / COALESCE(NULLIF(I.PESO_MEDIO_ESTOQUE, 0), NULLIF(PR.PESO_LIQUIDO, 0)) END)), 0)"),
        QStringLiteral("             FATOR_MIX"),
        QStringLiteral("      FROM KORVA_VEN.ITEM_PEDIDO I"),
        QStringLiteral("      LEFT JOIN KORVA_VEN.PRODUTO PR ON PR.SEQUENCIAL_PRODUTO = I.SEQUENCIAL_PRODUTO"),
        QStringLiteral("     WHERE I.SEQUENCIAL_PEDIDO = PEDIDO.SEQUENCIAL_PEDIDO) IT ON TRUE"),
    };
}

QStringList filtrosComuns()
{
    // Begins with AND, so a WHERE must stand before it. Unless :CONSULTA is 1, an order tied to a
    // container is left out; NOT EXISTS tests this without adding rows to the order.
    return {
        QStringLiteral("   AND (:CONSULTA = 1 OR NOT EXISTS (SELECT 1 FROM KORVA_VEN.CONTAINER CT"),
        QStringLiteral("                                      WHERE CT.SEQUENCIAL_PEDIDO = PEDIDO.SEQUENCIAL_PEDIDO))"),
        QStringLiteral("   AND PEDIDO.SEQUENCIAL_PEDIDO > 0"),
    };
}

// Who sees an order without a sales team, the company and the search's markers.
QStringList condicoesRamo1()
{
    QStringList s;
    // Two permissions must both hold. VISUALIZAR_PEDIDOS 1 opens all regions, while 0 needs a
    // REGIAO_USUARIO row for the order's region. VISUALIZA_PEDIDOS_USUARIO 0 adds no limit, while
    // 1 asks that the user typed the order or is its representative. NULL or another value in
    // either flag matches nothing. So a user with 0 and 1 sees an order typed by a colleague only
    // if it is in an assigned region and belongs to the user as representative. A marker that is
    // not replaced remains an SQL comment and filters nothing.
    s << QStringLiteral(" WHERE PEDIDO.ID_EQUIPE_VENDA IS NULL")
      << QStringLiteral("   AND (FUNC.VISUALIZAR_PEDIDOS = 1")
      << QStringLiteral("        OR (FUNC.VISUALIZAR_PEDIDOS = 0 AND EXISTS (SELECT 1 FROM KORVA_FIN.REGIAO_USUARIO RU")
      << QStringLiteral("              WHERE RU.USUARIO = KORVA.USUARIO() AND RU.SEQUENCIAL_REGIAO_VENDA = PEDIDO.SEQUENCIAL_REGIAO_VENDA)))")
      << QStringLiteral("   AND (FUNC.VISUALIZA_PEDIDOS_USUARIO = 0")
      << QStringLiteral("        OR (FUNC.VISUALIZA_PEDIDOS_USUARIO = 1")
      << QStringLiteral("            AND (PEDIDO.USUARIO_DIGITACAO = KORVA.USUARIO() OR FUNC.ID_ENTIDADE = REP.ID_ENTIDADE)))")
      << QStringLiteral("   AND PEDIDO.CODIGO_EMPRESA = :CODIGO_EMPRESA")
      << QStringLiteral("/*FILTRO_DATA*/")
      << QStringLiteral("/*FILTRO_PEDIDO*/")
      << QStringLiteral("/*FILTRO_ROMANEIO*/");
    s << filtrosComuns();
    return s;
}

// Who sees an order of a sales team, the search's markers and the company.
QStringList condicoesRamo2()
{
    QStringList s;
    // The region and user flags of the first branch play no part here; access comes from team
    // membership. EVU is not joined in juncoes, so the caller must add the EQUIPE_VENDA_USUARIO
    // join before this text. A member sees the orders they typed, and the whole team's when
    // VISUALIZA_PEDIDO_EQUIPE is 1.
    s << QStringLiteral(" WHERE PEDIDO.ID_EQUIPE_VENDA IS NOT NULL")
      << QStringLiteral("   AND (PEDIDO.USUARIO_DIGITACAO = KORVA.USUARIO() OR EVU.VISUALIZA_PEDIDO_EQUIPE = 1)")
      << QStringLiteral("/*FILTRO_DATA*/")
      << QStringLiteral("/*FILTRO_PEDIDO*/")
      << QStringLiteral("/*FILTRO_ROMANEIO*/")
      << QStringLiteral("   AND PEDIDO.CODIGO_EMPRESA = :CODIGO_EMPRESA");
    s << filtrosComuns();
    return s;
}

} // namespace

// Three levels, because SQL cannot use a column alias in the SELECT or WHERE that defines it: M
// holds the raw columns of both branches, L adds the status words worked out from them, and the
// outermost SELECT filters on those words. For SITUACAO 'C' it yields 'CA' and 'CANCELADO', the
// values pedidoCancelado compares. An order worth 500 with two invoices comes as two rows whose
// grid values are 500 and 0 and whose counts are 1 and 0, so plain sums over the rows are right.
QStringList listaPedidos()
{
    // The status CASE below depends on its order. A closed order in SITUACAO 'E' with items and a
    // value of 500 against a minimum of 300 is Pendente. Incompleto comes next and excludes just
    // 'C', 'F' and 'R', so an approved order that is not closed reads Incompleto, not Aprovado.
    // For approved orders, 3 of 3 items shipped give Expedido, and 1 of 3 with a shipped quantity
    // gives Em Expedição; tested the other way round, fully shipped orders would stop at Em
    // Expedição. A renamed word must change in palavrasSituacao too.
    QStringList s{QStringLiteral("/*PRG# 0263*/"), QStringLiteral("SELECT L.*,")};
    // An order listed once per invoice counts once: only its first row carries its figures. The
    // totals of the whole list are worked out once every page of it is read (the list form's).
    s << QStringLiteral("       0 SELECIONA,")
      << QStringLiteral("       CASE WHEN L.LINHA_PEDIDO = 1 THEN 1 ELSE 0 END QTD_PEDIDOS,")
      << QStringLiteral("       CASE WHEN L.LINHA_PEDIDO = 1 THEN L.VALOR_TOTAL ELSE 0 END VALOR_TOTAL_GRID,")
      << QStringLiteral("       CASE WHEN L.LINHA_PEDIDO = 1 THEN L.PESO ELSE 0 END PESO_GRID,")
      << QStringLiteral("       CASE WHEN L.LINHA_PEDIDO = 1 THEN L.TOTAL_DESCONTOS ELSE 0 END DESCONTOS_GRID,")
      << QStringLiteral("       CAST(:DATA AS TIMESTAMP) \"DATA\", CAST(:DATA_FINAL AS TIMESTAMP) DATA_FINAL,")
      << QStringLiteral("       CAST(:REGIAO_VENDA AS NUMERIC) RE, CAST(:CODIGO_EQUIPE_VENDA AS NUMERIC) EV")
      << QStringLiteral("  FROM (SELECT M.*,")
      << QStringLiteral("               M.DATA_CRIACAO DATA_CRIACAO_TRATADA,")
      // the status word: the first that applies
      << QStringLiteral("               CASE WHEN COALESCE(M.FECHADO, 0) = 1 AND M.SITUACAO = 'E' AND M.QUANTIA_ITENS > 0")
      << QStringLiteral("                         AND M.PEDIDO_MIX IN (0, 1)")
      << QStringLiteral("                         AND (M.VALOR_TOTAL >= M.PEDIDO_MINIMO OR M.CORTE_AUTOMATICO_PEDIDO = 1) THEN 'Pendente'")
      << QStringLiteral("                    WHEN M.SITUACAO NOT IN ('C', 'F', 'R')")
      << QStringLiteral("                         AND (COALESCE(M.FECHADO, 0) = 0 OR M.QUANTIA_ITENS = 0")
      << QStringLiteral("                              OR (M.ESPCOB_CLIENTE <> 1 AND M.VALOR_TOTAL < M.PEDIDO_MINIMO")
      << QStringLiteral("                                  AND M.CORTE_AUTOMATICO_PEDIDO = 0)")
      << QStringLiteral("                              OR M.SITUACAO_SINTEGRA = 'N') THEN 'Incompleto'")
      << QStringLiteral("                    WHEN M.SITUACAO = 'A' AND M.QUANTIA_ITENS = M.COUNT_EXPEDIDO THEN 'Expedido'")
      << QStringLiteral("                    WHEN M.SITUACAO = 'A' AND (M.QUANTIDADE_EXPEDIDO <> 0 OR M.QUANTIDADE_PESO <> 0)")
      << QStringLiteral("                      THEN 'Em Expedição'")
      << QStringLiteral("                    WHEN M.SITUACAO = 'A' THEN 'Aprovado'")
      << QStringLiteral("                    WHEN M.SITUACAO = 'C' THEN 'Cancelado'")
      << QStringLiteral("                    WHEN M.SITUACAO = 'F' THEN 'Faturado'")
      << QStringLiteral("                    WHEN M.SITUACAO = 'R' THEN 'Reprovado' END SITUACAO_PED,")
      << QStringLiteral("               CASE M.SITUACAO_SINTEGRA WHEN 'H' THEN 'HABILITADO' WHEN 'B' THEN 'NÃO HABILITADO - VENDA BLOQUEADA!'")
      << QStringLiteral("                 WHEN 'N' THEN 'Não foi possível consultar...' WHEN 'F' THEN 'HABILITADO PELO USUÁRIO'")
      << QStringLiteral("               END DESCRICAO_SITUACAO_SINTEGRA,")
      << QStringLiteral("               CASE WHEN M.SITUACAO = 'C' THEN 'CA'")
      << QStringLiteral("                    WHEN M.QUANTIA_ITENS > 0 AND M.VALOR_TOTAL >= M.PEDIDO_MINIMO THEN 'C' ELSE 'E' END SITUACAO_PEDIDO,")
      << QStringLiteral("               CASE WHEN M.SITUACAO = 'C' THEN 'CANCELADO'")
      << QStringLiteral("                    WHEN M.NOTA_SAIDA > 0 OR M.V_PEDIDO_PLATAFORMA = 1")
      << QStringLiteral("                      OR (M.DESCONTO_ESPECIAL = 100 AND M.SITUACAO = 'F') THEN 'FATURADO'")
      << QStringLiteral("                    WHEN M.SEQUENCIAL_ROMANEIO IS NULL THEN 'ABERTO' ELSE 'EXPEDIDO' END CONDICAO_PEDIDO,")
      << QStringLiteral("               CASE WHEN M.VALIDA_MINIMO_PARCELAS = 1")
      << QStringLiteral("                    THEN TRANSLATE(TO_CHAR(M.VALOR_MINIMO_PARCELA, 'FM999G999G990D00'), ',.', '.,')")
      << QStringLiteral("                    ELSE 'Não há' END DESCR_VALOR_MIN_PARCELA")
      << QStringLiteral("          FROM (");
    // Branch 1: orders without a sales team.
    s << colunasComuns();
    // Fills the two team positions, so that both branches have the same columns; branch 2 casts
    // its code to VARCHAR to agree in type with this text.
    s << QStringLiteral("       '' CODIGO_EQUIPE_VENDA, '' DESCRICAO_EQUIPE_VENDA");
    s << juncoes();
    s << condicoesRamo1();
    // The branches cannot overlap, since one wants ID_EQUIPE_VENDA NULL and the other NOT NULL, so
    // ALL repeats no order and spares the comparison of rows that a plain UNION makes.
    s << QStringLiteral(" UNION ALL");
    // Branch 2: orders of the sales teams the user belongs to.
    s << colunasComuns();
    s << QStringLiteral("       CAST(EQV.CODIGO_EQUIPE_VENDA AS VARCHAR) CODIGO_EQUIPE_VENDA, EQV.DESCRICAO DESCRICAO_EQUIPE_VENDA");
    s << juncoes();
    // An inner join on the user's own membership: orders of teams the user is not in disappear
    // here. condicoesRamo2 reads EVU, so these lines must come before it.
    s << QStringLiteral("  JOIN KORVA_VEN.EQUIPE_VENDA EQV ON EQV.ID_EQUIPE_VENDA = PEDIDO.ID_EQUIPE_VENDA")
      << QStringLiteral("  JOIN KORVA_VEN.EQUIPE_VENDA_USUARIO EVU ON EVU.ID_EQUIPE_VENDA = PEDIDO.ID_EQUIPE_VENDA")
      << QStringLiteral("                                       AND EVU.USERNAME = KORVA.USUARIO()");
    s << condicoesRamo2();
    // Conditions on worked-out columns have to wait for this level. With
    // :SOMENTE_AGUARDANDO_LIBERACAO 0 the first test lets all rows through; with 1 it needs a
    // count above 0, and as that count is 0 for a user who may not release prices, such a user
    // gets an empty list. It also supplies the WHERE that the conditions put at the two markers,
    // which begin with AND, need.
    s << QStringLiteral("       ) M) L")
      << QStringLiteral(" WHERE (:SOMENTE_AGUARDANDO_LIBERACAO = 0 OR L.QTDE_AGUARDANDO_LIBERACAO > 0)")
      << QStringLiteral("/*FILTRO*/")
      << QStringLiteral("/*FILTRO_SITUACAO*/")
      // the rows of one order (one per invoice) in a fixed order, so that a page is the whole list's part
      << QStringLiteral(" ORDER BY L.NUMERO_PEDIDO DESC, L.SEQUENCIAL_PEDIDO DESC, L.NR_NF, L.SERIE");
    return s;
}

// Finds the keys of the orders a search matches without the cost of the list's values. Invoices
// are not joined, so the rows are not repeated per invoice as in listaPedidos. There is no marker
// for the situation filter and no test for orders awaiting release, because both need columns that
// listaPedidos works out. The sort starts with the same two columns as the list's, so pages cut
// from these keys follow the list's order.
QStringList chavesPedidos()
{
    QStringList s{QStringLiteral("/*PRG# 0263*/"), QStringLiteral("SELECT L.SEQUENCIAL_PEDIDO FROM (")};
    // The columns a search condition at "/*FILTRO*/" names, under the list's names (the client's
    // document read only when a search names it). The registries the list requires are left to
    // its pages: the keys may hold an order that a page then leaves out.
    auto colunas = [](const char* equipe) {
        // FUNC and REP are joined because condicoesRamo1 names them, and ROMANEIO because a
        // manifest search names its key at the marker inside the branch. Changing an alias here
        // breaks the conditions shared with listaPedidos. A new search field at the outer marker
        // needs its column added here as well as to the list.
        return QStringList{
            QStringLiteral("SELECT PEDIDO.SEQUENCIAL_PEDIDO, PEDIDO.NUMERO_PEDIDO, PEDIDO.SEQUENCIAL_CATEGORIA_PEDIDO,"),
            QStringLiteral("       PEDIDO.CODIGO_CLIENTE, PEDIDO.SEQUENCIAL_REGIAO_VENDA, %1 CODIGO_EQUIPE_VENDA,")
                .arg(QString::fromLatin1(equipe)),
            QStringLiteral("       (SELECT CLI.CGC FROM KORVA_FIN.CLIENTE CLI WHERE CLI.CODIGO_CLIENTE = PEDIDO.CODIGO_CLIENTE) CGC_CLIENTE"),
            QStringLiteral("  FROM KORVA_VEN.PEDIDO PEDIDO"),
            QStringLiteral("  JOIN KORVA_RH.FUNCIONARIO FUNC ON FUNC.USERNAME = KORVA.USUARIO()"),
            QStringLiteral("  JOIN KORVA_FIN.REPRESENTANTE REP ON REP.CODIGO_REPRESENTANTE = PEDIDO.CODIGO_REPRESENTANTE"),
            QStringLiteral("  LEFT JOIN KORVA_VEN.ROMANEIO ROMANEIO ON ROMANEIO.SEQUENCIAL_ROMANEIO = PEDIDO.SEQUENCIAL_ROMANEIO"),
        };
    };
    s << colunas("''") << condicoesRamo1();
    s << QStringLiteral(" UNION ALL");
    s << colunas("CAST(EQV.CODIGO_EQUIPE_VENDA AS VARCHAR)");
    s << QStringLiteral("  JOIN KORVA_VEN.EQUIPE_VENDA EQV ON EQV.ID_EQUIPE_VENDA = PEDIDO.ID_EQUIPE_VENDA")
      << QStringLiteral("  JOIN KORVA_VEN.EQUIPE_VENDA_USUARIO EVU ON EVU.ID_EQUIPE_VENDA = PEDIDO.ID_EQUIPE_VENDA")
      << QStringLiteral("                                       AND EVU.USERNAME = KORVA.USUARIO()");
    s << condicoesRamo2();
    // WHERE 1 = 1 gives the search condition, which begins with AND, something to attach to when
    // it replaces the marker.
    s << QStringLiteral("       ) L")
      << QStringLiteral(" WHERE 1 = 1")
      << QStringLiteral("/*FILTRO*/")
      << QStringLiteral(" ORDER BY L.NUMERO_PEDIDO DESC, L.SEQUENCIAL_PEDIDO DESC");
    return s;
}

// Exactly the text that follows FROM in juncoes and in the branches of chavesPedidos. Code that
// looks for it there stops finding it if spacing or alias change in one place only.
QString tabelaPedidos() { return QStringLiteral("KORVA_VEN.PEDIDO PEDIDO"); }

// Fits where tabelaPedidos stands, since it ends in the same alias PEDIDO and offers all columns
// of the table. OFFSET 0 stops PostgreSQL from merging the subquery into the outer statement, so
// the orders are picked by key first and the costly joins and functions run for those alone.
// "12,15" picks two orders; a repeated key does not repeat its order, and an empty list picks
// none.
QString pedidosDasChaves()
{
    // The page's orders are taken by their keys before anything of them is worked out.
    return QStringLiteral("(SELECT P.* FROM KORVA_VEN.PEDIDO P"
                          " WHERE P.SEQUENCIAL_PEDIDO = ANY (CAST(STRING_TO_ARRAY(:CHAVES, ',') AS NUMERIC[])) OFFSET 0) PEDIDO");
}

// The parameters carry the names of the list's columns, so a new editable column has to appear in
// colunasComuns, in the insert, and in both the update and the lock read. OLD_SEQUENCIAL_PEDIDO
// finds the row by the key as it was read.
db::UpdateSql updPedido()
{
    db::UpdateSql u;
    // The insert alone sets the order's number, company, SITUACAO, FECHADO and ORIGEM; later saves
    // leave them as they are. Commission, COTA, REDESPACHO, PREFERENCIA_FATURAMENTO and the two
    // NATUREZA codes are not listed, so a new row takes the table's defaults for them. COALESCE
    // turns missing discounts, freight value and REENTREGA into 0, and a missing client order
    // number into 'S/N'.
    u.insertSql = {
        QStringLiteral("/*PRG# 0263*/"),
        QStringLiteral("INSERT INTO KORVA_VEN.PEDIDO (SEQUENCIAL_PEDIDO, NUMERO_PEDIDO, CODIGO_EMPRESA, DATA_EMISSAO,"),
        QStringLiteral("  SEQUENCIAL_CATEGORIA_PEDIDO, CODIGO_CLIENTE, SEQUENCIAL_TABELA_PRECO, SEQUENCIAL_CONDICAO_PAGAMENTO,"),
        QStringLiteral("  CODIGO_REPRESENTANTE, DATA_CHEGADA, DESCONTO_PROMOCIONAL, DESCONTO_CONCEDIDO, DESCONTO_DUPLICATA,"),
        QStringLiteral("  DESCONTO_ESPECIAL, PEDIDO_CLIENTE, MERCADO, VALOR_FRETE, USUARIO_DIGITACAO, FORMA_PEDIDO,"),
        QStringLiteral("  ID_ESPECIE_COBRANCA, SITUACAO, ORDEM_CARREGAMENTO, SEQUENCIAL_REGIAO_VENDA, DATA_CANCELAMENTO,"),
        QStringLiteral("  DATA_ENTREGA, TIPO_FRETE, SEQUENCIAL_LOCAL_ENTREGA, ID_SECAO_COMERCIAL, PEDIDO_PLATAFORMA,"),
        QStringLiteral("  ID_EQUIPE_VENDA, SITUACAO_SINTEGRA, SEQUENCIAL_PORTO, CODIGO_CLIENTE_REMESSA, ORIGEM,"),
        QStringLiteral("  CONDICAO_DESCONTO_VALOR, CONDICAO_DESCONTO_ACRESCER, DATA_EMBARQUE, NUMERO_RESERVADO_NOTA,"),
        QStringLiteral("  NOTA_DEVOLUCAO, OBS_CONT, SERIE_RESERVADO_NOTA, QUANTIDADE_PREVISTA, FECHADO, DISTRIBUICAO_REDE,"),
        QStringLiteral("  CODIGO_MODALIDADE_FRETE, COBRAR_FRETE_VENDA, REENTREGA, SITUACAO_SEFAZ_REMESSA)"),
        QStringLiteral("VALUES (:SEQUENCIAL_PEDIDO, :NUMERO_PEDIDO, :CODIGO_EMPRESA, :DATA_EMISSAO,"),
        QStringLiteral("  :SEQUENCIAL_CATEGORIA_PEDIDO, :CODIGO_CLIENTE, :SEQUENCIAL_TABELA_PRECO, :SEQUENCIAL_CONDICAO_PAGAMENTO,"),
        QStringLiteral("  :CODIGO_REPRESENTANTE, :DATA_CHEGADA, COALESCE(:DESCONTO_PROMOCIONAL, 0), COALESCE(:DESCONTO_CONCEDIDO, 0),"),
        QStringLiteral("  COALESCE(:DESCONTO_DUPLICATA, 0), COALESCE(:DESCONTO_ESPECIAL, 0), COALESCE(:PEDIDO_CLIENTE, 'S/N'),"),
        QStringLiteral("  :MERCADO, COALESCE(:VALOR_FRETE, 0), :USUARIO_DIGITACAO, :FORMA_PEDIDO,"),
        QStringLiteral("  :ID_ESPECIE_COBRANCA, :SITUACAO, :ORDEM_CARREGAMENTO, :SEQUENCIAL_REGIAO_VENDA, :DATA_CANCELAMENTO,"),
        QStringLiteral("  :DATA_ENTREGA, :TIPO_FRETE, :SEQUENCIAL_LOCAL_ENTREGA, :ID_SECAO_COMERCIAL, :PEDIDO_PLATAFORMA,"),
        QStringLiteral("  :ID_EQUIPE_VENDA, :SITUACAO_SINTEGRA, :SEQUENCIAL_PORTO, :CODIGO_CLIENTE_REMESSA, :ORIGEM,"),
        QStringLiteral("  :CONDICAO_DESCONTO_VALOR, :CONDICAO_DESCONTO_ACRESCER, :DATA_EMBARQUE, :NUMERO_RESERVADO_NOTA,"),
        QStringLiteral("  :NOTA_DEVOLUCAO, :OBS_CONT, :SERIE_RESERVADO_NOTA, :QUANTIDADE_PREVISTA, :FECHADO, :DISTRIBUICAO_REDE,"),
        QStringLiteral("  :CODIGO_MODALIDADE_FRETE, :COBRAR_FRETE_VENDA, COALESCE(:REENTREGA, 0), :SITUACAO_SEFAZ_REMESSA)"),
    };
    // The columns set here are the same ones lockSql reads back. A column added to one must be
    // added to the other, or a change made by someone else in the meantime could not be compared
    // before the write. NULL becomes 0 for the commission, the discounts, PEDIDO_PLATAFORMA and
    // REENTREGA, 'S/N' for the client's order number and 'I' for MERCADO; other parameters are
    // written as they come, NULL included.
    u.modifySql = {
        QStringLiteral("/*PRG# 0263*/"),
        QStringLiteral("UPDATE KORVA_VEN.PEDIDO SET DATA_EMISSAO = :DATA_EMISSAO,"),
        QStringLiteral("  SEQUENCIAL_CATEGORIA_PEDIDO = :SEQUENCIAL_CATEGORIA_PEDIDO, CODIGO_CLIENTE = :CODIGO_CLIENTE,"),
        QStringLiteral("  SEQUENCIAL_TABELA_PRECO = :SEQUENCIAL_TABELA_PRECO, SEQUENCIAL_CONDICAO_PAGAMENTO = :SEQUENCIAL_CONDICAO_PAGAMENTO,"),
        QStringLiteral("  CODIGO_REPRESENTANTE = :CODIGO_REPRESENTANTE, COMISSAO = COALESCE(:COMISSAO, 0),"),
        QStringLiteral("  DATA_CHEGADA = :DATA_CHEGADA, SEQUENCIAL_COTA = :SEQUENCIAL_COTA, SEQUENCIAL_REDESPACHO = :SEQUENCIAL_REDESPACHO,"),
        QStringLiteral("  DESCONTO_PROMOCIONAL = COALESCE(:DESCONTO_PROMOCIONAL, 0), DESCONTO_CONCEDIDO = COALESCE(:DESCONTO_CONCEDIDO, 0),"),
        QStringLiteral("  DESCONTO_DUPLICATA = COALESCE(:DESCONTO_DUPLICATA, 0), DESCONTO_ESPECIAL = COALESCE(:DESCONTO_ESPECIAL, 0),"),
        QStringLiteral("  PEDIDO_CLIENTE = COALESCE(:PEDIDO_CLIENTE, 'S/N'), PREFERENCIA_FATURAMENTO = :PREFERENCIA_FATURAMENTO,"),
        QStringLiteral("  MERCADO = COALESCE(:MERCADO, 'I'), VALOR_FRETE = :VALOR_FRETE,"),
        QStringLiteral("  CODIGO_NATUREZA_OPERACAO = :CODIGO_NATUREZA_OPERACAO, CODIGO_NATUREZA_REMESSA = :CODIGO_NATUREZA_REMESSA,"),
        QStringLiteral("  USUARIO_DIGITACAO = :USUARIO_DIGITACAO, FORMA_PEDIDO = :FORMA_PEDIDO, ID_ESPECIE_COBRANCA = :ID_ESPECIE_COBRANCA,"),
        QStringLiteral("  ORDEM_CARREGAMENTO = :ORDEM_CARREGAMENTO, SEQUENCIAL_REGIAO_VENDA = :SEQUENCIAL_REGIAO_VENDA,"),
        QStringLiteral("  DATA_CANCELAMENTO = :DATA_CANCELAMENTO, DATA_ENTREGA = :DATA_ENTREGA, TIPO_FRETE = :TIPO_FRETE,"),
        QStringLiteral("  SEQUENCIAL_LOCAL_ENTREGA = :SEQUENCIAL_LOCAL_ENTREGA, ID_SECAO_COMERCIAL = :ID_SECAO_COMERCIAL,"),
        QStringLiteral("  PEDIDO_PLATAFORMA = COALESCE(:PEDIDO_PLATAFORMA, 0), ID_EQUIPE_VENDA = :ID_EQUIPE_VENDA,"),
        QStringLiteral("  SITUACAO_SINTEGRA = :SITUACAO_SINTEGRA, SEQUENCIAL_PORTO = :SEQUENCIAL_PORTO,"),
        QStringLiteral("  CODIGO_CLIENTE_REMESSA = :CODIGO_CLIENTE_REMESSA, CONDICAO_DESCONTO_VALOR = :CONDICAO_DESCONTO_VALOR,"),
        QStringLiteral("  CONDICAO_DESCONTO_ACRESCER = :CONDICAO_DESCONTO_ACRESCER, DATA_EMBARQUE = :DATA_EMBARQUE,"),
        QStringLiteral("  NUMERO_RESERVADO_NOTA = :NUMERO_RESERVADO_NOTA, NOTA_DEVOLUCAO = :NOTA_DEVOLUCAO, OBS_CONT = :OBS_CONT,"),
        QStringLiteral("  SERIE_RESERVADO_NOTA = :SERIE_RESERVADO_NOTA, QUANTIDADE_PREVISTA = :QUANTIDADE_PREVISTA,"),
        QStringLiteral("  DISTRIBUICAO_REDE = :DISTRIBUICAO_REDE, CODIGO_MODALIDADE_FRETE = :CODIGO_MODALIDADE_FRETE,"),
        QStringLiteral("  COBRAR_FRETE_VENDA = :COBRAR_FRETE_VENDA, REENTREGA = COALESCE(:REENTREGA, 0),"),
        QStringLiteral("  SITUACAO_SEFAZ_REMESSA = :SITUACAO_SEFAZ_REMESSA"),
        QStringLiteral(" WHERE SEQUENCIAL_PEDIDO = :OLD_SEQUENCIAL_PEDIDO"),
    };
    // Removes the order row alone; excluiPedido is the statement that takes the items and the
    // integration row along.
    u.deleteSql = {
        QStringLiteral("/*PRG# 0263*/"),
        QStringLiteral("DELETE FROM KORVA_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO = :OLD_SEQUENCIAL_PEDIDO"),
    };
    // A save writes only the columns its edit changed, and only over what the list read: each
    // of them must still hold that (or already what is written); the row stays locked meanwhile.
    u.lockSql = {
        QStringLiteral("/*PRG# 0263*/"),
        QStringLiteral("SELECT DATA_EMISSAO, SEQUENCIAL_CATEGORIA_PEDIDO, CODIGO_CLIENTE, SEQUENCIAL_TABELA_PRECO,"),
        QStringLiteral("       SEQUENCIAL_CONDICAO_PAGAMENTO, CODIGO_REPRESENTANTE, COMISSAO, DATA_CHEGADA, SEQUENCIAL_COTA,"),
        QStringLiteral("       SEQUENCIAL_REDESPACHO, DESCONTO_PROMOCIONAL, DESCONTO_CONCEDIDO, DESCONTO_DUPLICATA,"),
        QStringLiteral("       DESCONTO_ESPECIAL, PEDIDO_CLIENTE, PREFERENCIA_FATURAMENTO, MERCADO, VALOR_FRETE,"),
        QStringLiteral("       CODIGO_NATUREZA_OPERACAO, CODIGO_NATUREZA_REMESSA, USUARIO_DIGITACAO, FORMA_PEDIDO,"),
        QStringLiteral("       ID_ESPECIE_COBRANCA, ORDEM_CARREGAMENTO, SEQUENCIAL_REGIAO_VENDA, DATA_CANCELAMENTO, DATA_ENTREGA,"),
        QStringLiteral("       TIPO_FRETE, SEQUENCIAL_LOCAL_ENTREGA, ID_SECAO_COMERCIAL, PEDIDO_PLATAFORMA, ID_EQUIPE_VENDA,"),
        QStringLiteral("       SITUACAO_SINTEGRA,"),
        QStringLiteral("       SEQUENCIAL_PORTO, CODIGO_CLIENTE_REMESSA, CONDICAO_DESCONTO_VALOR, CONDICAO_DESCONTO_ACRESCER,"),
        QStringLiteral("       DATA_EMBARQUE, NUMERO_RESERVADO_NOTA, NOTA_DEVOLUCAO, OBS_CONT, SERIE_RESERVADO_NOTA,"),
        QStringLiteral("       QUANTIDADE_PREVISTA, DISTRIBUICAO_REDE, CODIGO_MODALIDADE_FRETE, COBRAR_FRETE_VENDA,"),
        QStringLiteral("       REENTREGA, SITUACAO_SEFAZ_REMESSA"),
        QStringLiteral("  FROM KORVA_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO = :OLD_SEQUENCIAL_PEDIDO FOR UPDATE"),
    };
    return u;
}

// Reads items of many orders at once. Without a condition at the marker it would return the items
// of all orders, so the caller puts filtroItensChave2 or filtroItensPagina there; both begin with
// AND and use the alias IT. The joins are LEFT, so an item stays listed even if its product or
// price table is not found. :CODIGO_EMPRESA does not filter items; it feeds CAPOTE and the company
// column.
QStringList itensPedido()
{
    // A unit item of 5 gives QUANTIDADE_UNIDADE 5 and QUANTIDADE_KG 0; a weight item of 12.5 gives
    // 0 and 12.5. PESO_LIQUIDO here is the line's weight, not the product's: 5 units with an
    // average of 2.5 give 12.5 kilos, and once shipped with 12.1 weighed, 12.1. That rule and the
    // arguments of VALOR_TOTAL are the ones in juncoes, so the items add up to the order's
    // figures; change them together. FAIXA_LIMITE is 0 for unit items and for products with
    // PESO_PADRAO 1.
    return {
        QStringLiteral("SELECT IT.SEQUENCIAL_ITEM_PEDIDO, IT.SEQUENCIAL_PEDIDO, IT.SEQUENCIAL_PRODUTO, PR.CODIGO_PRODUTO,"),
        QStringLiteral("       PR.DESCRICAO NOME,"),
        QStringLiteral("       CASE WHEN IT.TIPO_UNIDADE_MEDIDA = 'U' OR COALESCE(PR.PESO_PADRAO, 0) = 1 THEN 0"),
        QStringLiteral("            ELSE COALESCE(PR.PESO_BRUTO, 0) END FAIXA_LIMITE,"),
        QStringLiteral("       CASE WHEN IT.TIPO_UNIDADE_MEDIDA = 'U' THEN 'Und' ELSE 'Peso' END TIPO_UNIDADE,"),
        QStringLiteral("       IT.TIPO_UNIDADE_MEDIDA, IT.EXPEDIDO, IT.QUANTIDADE, COALESCE(IT.QUANTIDADE_ORIGINAL, 0) QUANTIDADE_ORIGINAL,"),
        QStringLiteral("       COALESCE(IT.QUANTIDADE_CORTE, 0) QUANTIDADE_CORTE,"),
        // the quantity in units (unit items) and in weight (weight items)
        QStringLiteral("       CASE WHEN IT.TIPO_UNIDADE_MEDIDA = 'U' THEN IT.QUANTIDADE ELSE 0 END QUANTIDADE_UNIDADE,"),
        QStringLiteral("       CASE WHEN IT.TIPO_UNIDADE_MEDIDA = 'U' THEN 0 ELSE IT.QUANTIDADE END QUANTIDADE_KG,"),
        QStringLiteral("       IT.QUANTIDADE_EXPEDIDO, IT.QUANTIDADE_PESO,"),
        QStringLiteral("       CASE WHEN IT.EXPEDIDO = 1 AND IT.QUANTIDADE_PESO > 0 THEN IT.QUANTIDADE_PESO"),
        QStringLiteral("            WHEN IT.TIPO_UNIDADE_MEDIDA = 'U' THEN IT.QUANTIDADE * COALESCE(IT.PESO_MEDIO_ESTOQUE, PR.PESO_LIQUIDO, 0)"),
        QStringLiteral("            ELSE IT.QUANTIDADE END PESO_LIQUIDO,"),
        QStringLiteral("       IT.VALOR_UNITARIO,"),
        // the items of every listed order are read at once: each in the currency index of its
        // order's price table
        QStringLiteral("       KORVA_VEN.PKG_ITEM_PEDIDO_CALCULAR_VALOR_TOTAL(IT.EXPEDIDO, IT.TIPO_UNIDADE_MEDIDA, IT.QUANTIDADE_PESO,"),
        QStringLiteral("         IT.VALOR_UNITARIO, IT.QUANTIDADE_EXPEDIDO, IT.QUANTIDADE, IT.PESO_MEDIO_ESTOQUE, PR.CODIGO_UNIDADE_PESO,"),
        QStringLiteral("         PR.CODIGO_UNIDADE_MEDIDA, PR.PESO_LIQUIDO, CAST(CFG.CODIGO_PAIS_EMPRESA AS VARCHAR), TP.CODIGO_INDICE,"),
        QStringLiteral("         CFG.MOEDA_ESTRANGEIRA1, 2) VALOR_TOTAL,"),
        // Price-release log rows and lots of the item, counted only for an item that has any
        // (the membership test is one hashed lookup while those tables are small).
        QStringLiteral("       CASE WHEN IT.SEQUENCIAL_ITEM_PEDIDO IN (SELECT LL.SEQUENCIAL_ITEM_PEDIDO FROM KORVA_VEN.LOG_LIBERACAO_PRECO LL)"),
        QStringLiteral("            THEN (SELECT COUNT(*) FROM KORVA_VEN.LOG_LIBERACAO_PRECO LL"),
        QStringLiteral("                   WHERE LL.SEQUENCIAL_ITEM_PEDIDO = IT.SEQUENCIAL_ITEM_PEDIDO) ELSE 0 END LIBERADO,"),
        QStringLiteral("       CASE WHEN IT.SEQUENCIAL_ITEM_PEDIDO IN (SELECT IL.SEQUENCIAL_ITEM_PEDIDO FROM KORVA_VEN.ITEM_PEDIDO_LOTE IL)"),
        QStringLiteral("            THEN (SELECT COUNT(*) FROM KORVA_VEN.ITEM_PEDIDO_LOTE IL"),
        QStringLiteral("                   WHERE IL.SEQUENCIAL_ITEM_PEDIDO = IT.SEQUENCIAL_ITEM_PEDIDO) ELSE 0 END TEM_ITEM_LOTE,"),
        // a product that is no manifest composition but is composed in a warehouse of the company
        QStringLiteral("       COALESCE(PR.COMPOSICAO, 0) COMPOSICAO,"),
        QStringLiteral("       CASE WHEN COALESCE(PR.COMPOSICAO, 0) = 0 AND IT.SEQUENCIAL_PRODUTO IN"),
        QStringLiteral("                   (SELECT CO.SEQUENCIAL_PRODUTO FROM KORVA_VEN.COMPOSICAO CO"),
        QStringLiteral("                      JOIN KORVA_MAT.ARMAZEM AR ON AR.CODIGO_ARMAZEM = CO.CODIGO_ARMAZEM"),
        QStringLiteral("                     WHERE AR.CODIGO_EMPRESA = :CODIGO_EMPRESA) THEN 1 ELSE 0 END CAPOTE,"),
        QStringLiteral("       IT.PESO_MINIMO_EXPEDICAO, PR.CODIGO_MATERIAL, PR.PESO_BRUTO,"),
        QStringLiteral("       CAST(:CODIGO_EMPRESA AS NUMERIC) CODIGO_EMPRESA_ITEM"),
        QStringLiteral("  FROM KORVA_VEN.ITEM_PEDIDO IT"),
        QStringLiteral("  LEFT JOIN KORVA_VEN.PRODUTO PR ON PR.SEQUENCIAL_PRODUTO = IT.SEQUENCIAL_PRODUTO"),
        QStringLiteral("  LEFT JOIN KORVA_VEN.PEDIDO PE ON PE.SEQUENCIAL_PEDIDO = IT.SEQUENCIAL_PEDIDO"),
        QStringLiteral("  LEFT JOIN KORVA_VEN.TABELA_PRECO TP ON TP.SEQUENCIAL_TABELA_PRECO = PE.SEQUENCIAL_TABELA_PRECO"),
        QStringLiteral("  LEFT JOIN LATERAL (SELECT C.CODIGO_PAIS_EMPRESA, C.MOEDA_ESTRANGEIRA1 FROM KORVA.CONFIG_KORVA C LIMIT 1) CFG ON TRUE"),
        QStringLiteral(" WHERE 1 = 1"),
        QStringLiteral("/*FILTRO*/"),
    };
}

// Gives a row for any order key. The second half applies when the order does not exist yet and
// supplies a row of single blanks, so that the memos of a new order have something to be edited
// in. updObservacoes relies on those blanks being one space.
QStringList observacoes()
{
    return {
        QStringLiteral("SELECT P.SEQUENCIAL_PEDIDO, P.OBSERVACAO, P.OBSERVACAO_NOTA, P.OBSERVACAO_CORPO_NOTA,"),
        QStringLiteral("       P.OBSERVACAO_CERTIFICADO, P.OBSERVACAO_FRETE, P.OBSERVACAO_PEDIDO, P.OBSERVACAO_NOTA_REMESSA"),
        QStringLiteral("  FROM KORVA_VEN.PEDIDO P WHERE P.SEQUENCIAL_PEDIDO = :SEQUENCIAL_PEDIDO"),
        QStringLiteral("UNION ALL"),
        QStringLiteral("SELECT CAST(:SEQUENCIAL_PEDIDO AS NUMERIC), ' ', ' ', ' ', ' ', ' ', ' ', ' '"),
        QStringLiteral(" WHERE NOT EXISTS (SELECT 1 FROM KORVA_VEN.PEDIDO P WHERE P.SEQUENCIAL_PEDIDO = :SEQUENCIAL_PEDIDO)"),
    };
}

// Edits the memo columns of an order that already has its row: the insert and delete statements
// return nothing and change nothing, so a new order must be inserted through updPedido before its
// memos are saved.
db::UpdateSql updObservacoes()
{
    db::UpdateSql u;
    u.modifySql = {
        QStringLiteral("UPDATE KORVA_VEN.PEDIDO SET OBSERVACAO = :OBSERVACAO, OBSERVACAO_NOTA = :OBSERVACAO_NOTA,"),
        QStringLiteral("  OBSERVACAO_CORPO_NOTA = :OBSERVACAO_CORPO_NOTA, OBSERVACAO_CERTIFICADO = :OBSERVACAO_CERTIFICADO,"),
        QStringLiteral("  OBSERVACAO_FRETE = :OBSERVACAO_FRETE, OBSERVACAO_PEDIDO = :OBSERVACAO_PEDIDO,"),
        QStringLiteral("  OBSERVACAO_NOTA_REMESSA = :OBSERVACAO_NOTA_REMESSA"),
        QStringLiteral(" WHERE SEQUENCIAL_PEDIDO = :OLD_SEQUENCIAL_PEDIDO"),
    };
    // The same guard as the order's: only the memos this edit changed are written, each over
    // what was read. A new order's memos were read as blanks before its row existed; its row
    // holds none yet, which counts as those blanks.
    u.lockSql = {QStringLiteral("SELECT")};
    // The same seven columns that modifySql sets. The loop below leaves the comma out after
    // OBSERVACAO_NOTA_REMESSA, so that name has to stay last or the test must follow the new last
    // one.
    const char* memos[] = {"OBSERVACAO", "OBSERVACAO_NOTA", "OBSERVACAO_CORPO_NOTA", "OBSERVACAO_CERTIFICADO",
                           "OBSERVACAO_FRETE", "OBSERVACAO_PEDIDO", "OBSERVACAO_NOTA_REMESSA"};
    for (const char* m : memos) {
        const QString c = QString::fromLatin1(m);
        // Stored NULL with an old value of one blank reads as that blank, so a new order's memos
        // compare as unchanged. Stored NULL with another old value stays NULL and shows the
        // difference, and a stored text is returned as it is. The CASE has no ELSE on purpose of
        // that second case: a fixed blank there would hide that the memo was emptied meanwhile.
        u.lockSql << QStringLiteral("  COALESCE(P.%1, CASE WHEN :OLD_%1 = ' ' THEN ' ' END) %1%2")
                         .arg(c, c == QLatin1String("OBSERVACAO_NOTA_REMESSA") ? QString() : QStringLiteral(","));
    }
    u.lockSql << QStringLiteral("  FROM KORVA_VEN.PEDIDO P WHERE P.SEQUENCIAL_PEDIDO = :OLD_SEQUENCIAL_PEDIDO FOR UPDATE");
    // Inserting or deleting through the memos does nothing.
    u.insertSql = {QStringLiteral("SELECT 1 WHERE FALSE")};
    u.deleteSql = {QStringLiteral("SELECT 1 WHERE FALSE")};
    return u;
}

QStringList empresas()
{
    // The companies the user may choose. ORDER BY 2 sorts by the composed name, which begins with
    // the code in two digits, so company 3, shown as '(03) ...', comes before company 12. The
    // inner join leaves out a company without a PARAMETROS row. TIPO_NOME_CLIENTE 'R' stands for
    // the legal name, as in clientePorRazaoSocial.
    return {
        QStringLiteral("SELECT E.CODIGO_EMPRESA, CONCAT('(', TO_CHAR(E.CODIGO_EMPRESA, 'FM09'), ') ', E.RAZAO_SOCIAL) RAZAO_SOCIAL,"),
        QStringLiteral("       E.UF, P.UTILIZA_PROXY, P.PROXY, P.PORTA_INTERNET, P.USUARIO_SINTEGRA, P.SENHA_SINTEGRA, P.HOST,"),
        QStringLiteral("       P.FRETE_PADRAO CODIGO_MODALIDADE_FRETE, P.TIPO_NOME_CLIENTE,"),
        QStringLiteral("       CASE WHEN P.TIPO_NOME_CLIENTE = 'R' THEN 'Razão Social' ELSE 'Nome Fantasia' END DESC_NOME_CLIENTE,"),
        QStringLiteral("       COALESCE(P.EXPEDICAO_MANUAL_SIMPLIFICADA, 0) EXPEDICAO_MANUAL_SIMPLIFICADA"),
        QStringLiteral("  FROM KORVA_FIS.EMPRESA E"),
        QStringLiteral("  JOIN KORVA_VEN.PARAMETROS P ON P.CODIGO_EMPRESA = E.CODIGO_EMPRESA"),
        QStringLiteral(" WHERE E.CODIGO_EMPRESA IN (SELECT EP.CODIGO_EMPRESA FROM KORVA.EMPRESAS_PERMITIDAS EP)"),
        QStringLiteral(" ORDER BY 2"),
    };
}

QStringList parametros()
{
    // One row, or none for a company without parameters, which is why
    // ValidaTipoFretePedidoRomaneio and B_CarregamentoClick test for an empty result first. The
    // columns with COALESCE read as 0 when not filled in, and TIPO_DIAS_MAXIMO_ENTREGA as 'C',
    // which validaDataEntrega treats as calendar days. The other columns can arrive as NULL, so a
    // reader has to allow for that.
    return {
        QStringLiteral("SELECT P.CODIGO_EMPRESA, P.UTILIZA_ORDEM_CARREGAMENTO, P.UTILIZA_LIMITE_CREDITO_RPL, P.CONSULTA_SINTEGRA,"),
        QStringLiteral("       P.CONSULTA_SINTEGRA_MARCHANT, P.UTILIZA_FRETE_PEDIDO, P.DIAS_MAXIMO_ENTREGA,"),
        QStringLiteral("       P.TABELA_PRECO_DESCENTRALIZADA, P.FILTRO_DIGITACAO_PEDIDO, P.VALIDAR_TIPO_FRETE_ROMANEIO,"),
        QStringLiteral("       P.ALTERA_COMISSAO_ITEM_PEDIDO, P.CORTE_AUTOMATICO_PEDIDO,"),
        QStringLiteral("       COALESCE(P.LAYOUT_EXPORTACAO_DADOS, 0) LAYOUT_EXPORTACAO_DADOS,"),
        QStringLiteral("       COALESCE(P.EMITIR_ALERTA_PEDIDO_PENDENTE, 0) EMITIR_ALERTA_PEDIDO_PENDENTE,"),
        QStringLiteral("       COALESCE(P.EMITIR_ALERT_PEDIDO_DT_FUTURA, 0) EMITIR_ALERT_PEDIDO_DT_FUTURA,"),
        QStringLiteral("       COALESCE(P.CANCELAR_AUT_PEDIDOS, 0) CANCELAR_AUT_PEDIDOS,"),
        QStringLiteral("       COALESCE(P.BUSCA_ESPECIE_COBRANCA_VENDA, 0) BUSCA_ESPECIE_COBRANCA_VENDA,"),
        QStringLiteral("       COALESCE(P.ID_ESPECIE_COBRANCA_PADRAO, 0) ID_ESPECIE_COBRANCA_PADRAO,"),
        QStringLiteral("       COALESCE(P.ITEM_PEDIDO_ABAIXO_TABELA, 0) ITEM_PEDIDO_ABAIXO_TABELA,"),
        QStringLiteral("       COALESCE(P.TIPO_DIAS_MAXIMO_ENTREGA, 'C') TIPO_DIAS_MAXIMO_ENTREGA,"),
        QStringLiteral("       COALESCE(P.PED_EXIBIR_OBS_CORPO, 0) PED_EXIBIR_OBS_CORPO,"),
        QStringLiteral("       COALESCE(P.UTILIZA_ESTOQUE_RESERVADO, 0) UTILIZA_ESTOQUE_RESERVADO,"),
        QStringLiteral("       COALESCE(P.PED_EXIBIR_OBS_FATURAMENTO, 0) PED_EXIBIR_OBS_FATURAMENTO,"),
        QStringLiteral("       COALESCE(P.VALIDAR_DUPLICIDADE_PEDIDO, 0) VALIDAR_DUPLICIDADE_PEDIDO"),
        QStringLiteral("  FROM KORVA_VEN.PARAMETROS P WHERE P.CODIGO_EMPRESA = :CODIGO_EMPRESA"),
    };
}

QStringList verificaPermissao()
{
    // An unknown user gives no row rather than a row of zeros, so the caller must treat an empty
    // result as a case of its own.
    return {
        QStringLiteral("SELECT VISUALIZAR_PEDIDOS, VISUALIZA_PEDIDOS_USUARIO, ALTERAR_PEDIDOS, ALTERA_PEDIDO_APROVADO,"),
        QStringLiteral("       CANCELAR_PEDIDO, VISUALIZAR_REGIOES, PERMITE_GERAR_ROM_TELA_PEDIDO"),
        QStringLiteral("  FROM KORVA_RH.FUNCIONARIO WHERE USERNAME = :USUARIO"),
    };
}

QStringList funcionario()
{
    return {QStringLiteral("SELECT PERMITE_LIBERAR_PRECO_VENDA FROM KORVA_RH.FUNCIONARIO WHERE USERNAME = :USUARIO")};
}

// The end is exclusive and one day later, so times within the last day count: from Monday to
// Monday covers Monday 00:00 up to, but not including, Tuesday 00:00. An order not yet invoiced
// has no DATA_FATURAMENTO and drops out when :TIPO_DATA is not 0. The columns carry the alias
// PEDIDO, so the text fits inside the branches and not at the outer level.
QString filtroPeriodo()
{
    // Index-friendly form of "the issue (0) or invoicing (1) day between the two dates".
    return QStringLiteral(" AND ((:TIPO_DATA = 0 AND PEDIDO.DATA_EMISSAO >= CAST(:DATA AS TIMESTAMP)"
                          " AND PEDIDO.DATA_EMISSAO < CAST(:DATA_FINAL AS TIMESTAMP) + INTERVAL '1 day')"
                          " OR (:TIPO_DATA <> 0 AND PEDIDO.DATA_FATURAMENTO >= CAST(:DATA AS TIMESTAMP)"
                          " AND PEDIDO.DATA_FATURAMENTO < CAST(:DATA_FINAL AS TIMESTAMP) + INTERVAL '1 day'))");
}

QString filtroConsultaData() { return QStringLiteral(" AND PEDIDO.DATA_EMISSAO = :DATA "); }
QString filtroConsultaPedido() { return QStringLiteral(" AND PEDIDO.SEQUENCIAL_PEDIDO = :SEQUENCIAL_PEDIDO "); }
// Takes the orders from key 2 of the IN-list, so insereChave2 must have filled it on the same
// connection's data first; whatever key 2 still holds decides which items come.
QString filtroItensChave2()
{
    return QStringLiteral(" AND IT.SEQUENCIAL_PEDIDO IN (SELECT NUMERO FROM KORVA.CLAUSULA_IN WHERE CHAVE = 2) ");
}

// The same selection from a bound list instead of the IN-list: it uses the :CHAVES of
// pedidosDasChaves, so the items match the orders of one page, and key 2 stays free for other
// uses.
QString filtroItensPagina()
{
    return QStringLiteral(" AND IT.SEQUENCIAL_PEDIDO = ANY (CAST(STRING_TO_ARRAY(:CHAVES, ',') AS NUMERIC[])) ");
}

// Needs a statement in which the orders carry the alias PEDIDO. With key 2 empty it lets no order
// through, so it belongs only where that key was filled.
QString filtroPedidosChave2()
{
    return QStringLiteral(" AND EXISTS (SELECT 1 FROM KORVA.CLAUSULA_IN WHERE CHAVE = 2 AND NUMERO = PEDIDO.SEQUENCIAL_PEDIDO) ");
}

// The quotes around the aliases keep accents, spaces and capitals, which PostgreSQL would
// otherwise not accept or would fold to lower case. nomeCliente makes the same choice between the
// two names.
QString pesquisaClientes(bool razaoSocial)
{
    return razaoSocial ? QStringLiteral("SELECT C.CODIGO_CLIENTE \"Código\", C.RAZAO_SOCIAL \"Razão Social\" "
                                        "FROM KORVA_FIN.CLIENTE C")
                       : QStringLiteral("SELECT C.CODIGO_CLIENTE \"Código\", C.NOME_FANTAZIA \"Nome Fantasia\" "
                                        "FROM KORVA_FIN.CLIENTE C");
}

QString pesquisaEquipes()
{
    return QStringLiteral("SELECT EV.CODIGO_EQUIPE_VENDA \"Código\", EV.DESCRICAO \"Descrição\" "
                          "FROM KORVA_VEN.EQUIPE_VENDA EV "
                          "JOIN KORVA_VEN.EQUIPE_VENDA_USUARIO EVU ON EVU.ID_EQUIPE_VENDA = EV.ID_EQUIPE_VENDA "
                          "WHERE EVU.USERNAME = KORVA.USUARIO()");
}

// Region 0 is added by hand and means all regions, the value regVenda gives when none is chosen.
// The real regions follow the user's rights: a VISUALIZAR_PEDIDOS other than 0 offers them all,
// while 0, NULL or no employee row leaves those assigned in REGIAO_USUARIO. The COALESCE makes the
// last two count as 0.
QString pesquisaRegioes()
{
    return QStringLiteral("SELECT 0 \"Código\", '< Todas >' \"Nome\" "
                          "UNION ALL "
                          "SELECT RV.SEQUENCIAL_REGIAO_VENDA, RV.NOME FROM KORVA_FIN.REGIAO_VENDA RV "
                          "WHERE COALESCE((SELECT F.VISUALIZAR_PEDIDOS FROM KORVA_RH.FUNCIONARIO F "
                          "WHERE F.USERNAME = KORVA.USUARIO()), 0) <> 0 "
                          "OR EXISTS (SELECT 1 FROM KORVA_FIN.REGIAO_USUARIO RU WHERE RU.USUARIO = KORVA.USUARIO() "
                          "AND RU.SEQUENCIAL_REGIAO_VENDA = RV.SEQUENCIAL_REGIAO_VENDA)");
}

QStringList nomeCliente(bool razaoSocial)
{
    return {razaoSocial ? QStringLiteral("SELECT RAZAO_SOCIAL FROM KORVA_FIN.CLIENTE")
                        : QStringLiteral("SELECT NOME_FANTAZIA FROM KORVA_FIN.CLIENTE"),
            QStringLiteral(" WHERE CODIGO_CLIENTE = :CODIGO")};
}

// A code of a team the user does not belong to finds no name, in line with the choice
// pesquisaEquipes offers.
QStringList nomeEquipeVenda()
{
    // The team's code is a text column: the typed code is compared as text.
    return {QStringLiteral("SELECT EV.DESCRICAO FROM KORVA_VEN.EQUIPE_VENDA EV"),
            QStringLiteral("  JOIN KORVA_VEN.EQUIPE_VENDA_USUARIO EVU ON EVU.ID_EQUIPE_VENDA = EV.ID_EQUIPE_VENDA"),
            QStringLiteral(" WHERE EV.CODIGO_EQUIPE_VENDA = :CODIGO AND EVU.USERNAME = KORVA.USUARIO()")};
}

// Applies the rights of pesquisaRegioes to a typed code, so a region the user may not choose gives
// no row. The outer parentheses are needed: AND binds tighter than OR, and without them an
// assigned region would match whatever code was typed. Region 0 has no row added for it here.
QStringList nomeRegiaoVenda()
{
    return {QStringLiteral("SELECT RV.NOME FROM KORVA_FIN.REGIAO_VENDA RV"),
            QStringLiteral(" WHERE RV.SEQUENCIAL_REGIAO_VENDA = :CODIGO"),
            QStringLiteral("   AND (COALESCE((SELECT F.VISUALIZAR_PEDIDOS FROM KORVA_RH.FUNCIONARIO F"),
            QStringLiteral("                   WHERE F.USERNAME = KORVA.USUARIO()), 0) <> 0"),
            QStringLiteral("        OR EXISTS (SELECT 1 FROM KORVA_FIN.REGIAO_USUARIO RU WHERE RU.USUARIO = KORVA.USUARIO()"),
            QStringLiteral("                      AND RU.SEQUENCIAL_REGIAO_VENDA = RV.SEQUENCIAL_REGIAO_VENDA))")};
}

// Passes all keys in one call, for filtroItensChave2 and filtroPedidosChave2 to read. The list is
// text such as "12,15"; an element that is not a number makes the cast fail.
QStringList insereChave2()
{
    return {QStringLiteral("SELECT KORVA.INSERE_CLAUSULA_IN_NUMEROS(2, CAST(STRING_TO_ARRAY(:CHAVES, ',') AS NUMERIC[]))")};
}

// GROUP BY puts orders without a modality in one group of their own, which COUNT(DISTINCT ...)
// would skip. ValidaTipoFretePedidoRomaneio refuses a count above 1.
QStringList gruposModalidadeFrete()
{
    return {QStringLiteral("SELECT COUNT(*) FROM (SELECT P.CODIGO_MODALIDADE_FRETE FROM KORVA_VEN.PEDIDO P"),
            QStringLiteral("                       WHERE P.SEQUENCIAL_ROMANEIO = :SEQUENCIAL_ROMANEIO"),
            QStringLiteral("                       GROUP BY P.CODIGO_MODALIDADE_FRETE) G")};
}

QStringList permiteGerarRomaneio()
{
    return {QStringLiteral("SELECT PERMITE_GERAR_ROM_TELA_PEDIDO FROM KORVA_RH.FUNCIONARIO WHERE USERNAME = :USUARIO")};
}

// User and times come from the database functions and not from the caller, so the record does not
// depend on the workstation's clock.
QStringList ocorrenciaNovoPedido()
{
    return {QStringLiteral("INSERT INTO KORVA_VEN.OCORRENCIA_PEDIDO (ID_OCORRENCIA_PEDIDO, SEQUENCIAL_PEDIDO,"),
            QStringLiteral("  CODIGO_EMPRESA, DATA_ULT_ALTERACAO, STATUS_PEDIDO, USUARIO_ULT_ALT_PEDIDO,"),
            QStringLiteral("  STATUS_FATURAMENTO, DATA_PEDIDO)"),
            QStringLiteral("VALUES (NEXTVAL('KORVA_VEN.SQ_OCORRENCIA_PEDIDO'), :PEDIDO, :EMPRESA, KORVA.SYSDATE(), 0,"),
            QStringLiteral("  KORVA.USUARIO(), 0, KORVA.SYSDATE())")};
}

QStringList vencimentoProrrogado()
{
    return {QStringLiteral("SELECT KORVA_FIN.PKG_FINANCEIRO_VENCIMENTO_PRORROGADO(:EMPRESA, :DATA)")};
}

QStringList excluiInutilizacao()
{
    return {QStringLiteral("DELETE FROM KORVA_MAT.INUTILIZACAO_NFE WHERE SEQUENCIAL_PEDIDO = :SEQUENCIAL_PEDIDO")};
}

// The caller supplies the form, the action and the text, for which logAlteracao builds a summary;
// user and time are filled in by the database.
QStringList registraLogKorva()
{
    return {QStringLiteral("/*PRG #0263*/"),
            QStringLiteral("INSERT INTO KORVA.LOG_KORVA (USUARIO, DATA, FORM, ACTION, OBSERVACAO)"),
            QStringLiteral("VALUES (KORVA.USUARIO(), KORVA.SYSDATE(), :FORM, :ACTION, :OBSERVACAO)")};
}

// Both keys are read because excluiRetornoRoteirizador deletes by ID_RETORNO_ROTEIRIZADOR_PEDIDO,
// the key of the row itself, and not by the order.
QStringList retornoRoteirizador()
{
    return {QStringLiteral("SELECT ID_RETORNO_ROTEIRIZADOR, ID_RETORNO_ROTEIRIZADOR_PEDIDO"),
            QStringLiteral("  FROM KORVA_VEN.RETORNO_ROTEIRIZADOR_PEDIDO"),
            QStringLiteral(" WHERE SEQUENCIAL_PEDIDO = :PEDIDO AND CODIGO_EMPRESA = :EMPRESA")};
}

QStringList excluiRetornoRoteirizador()
{
    return {QStringLiteral("DELETE FROM KORVA_VEN.RETORNO_ROTEIRIZADOR_PEDIDO"),
            QStringLiteral(" WHERE ID_RETORNO_ROTEIRIZADOR_PEDIDO = :ID AND CODIGO_EMPRESA = :EMPRESA")};
}

QStringList excluiIntegracao()
{
    return {QStringLiteral("DELETE FROM KORVA_VEN.PEDIDO_INTEGRACAO WHERE SEQUENCIAL_PEDIDO = :PEDIDO")};
}

// One statement, so items, integration row and order go together or, on an error, not at all.
// PostgreSQL runs the deletes in the WITH part to the end even though the main DELETE does not
// read them. :EMPRESA must be the order's own company, because the first two deletes go by the
// order's key alone. The affected-row count is that of the main DELETE: 1 for the order, whatever
// the number of items.
QStringList excluiPedido()
{
    return {QStringLiteral("WITH I AS (DELETE FROM KORVA_VEN.ITEM_PEDIDO WHERE SEQUENCIAL_PEDIDO = :PEDIDO),"),
            QStringLiteral("     G AS (DELETE FROM KORVA_VEN.PEDIDO_INTEGRACAO WHERE SEQUENCIAL_PEDIDO = :PEDIDO)"),
            QStringLiteral("DELETE FROM KORVA_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO = :PEDIDO AND CODIGO_EMPRESA = :EMPRESA")};
}

} // namespace korva::orders::sql
