/*
 * Builds the PostgreSQL texts of the order report and fills the parameters of its main query. The
 * orders' statement wraps the order list's own text, in which filtroChave2 must replace the filter
 * marker before it is opened. Both the orders and the items are chosen through the keys stored in
 * KORVA.CLAUSULA_IN under key 2, so these have to be in place first and stay the same for both
 * queries. The printed mark works differently: it takes its keys as text, made by chaves.
 */
#include "orders/lista/relatorio/relatorio_pedido_sql.h"
#include "orders/lista/digitacao_pedido_sql.h"

namespace korva::orders::relatorio::sql {

namespace {

// The order list's text for printing: the period marker of each branch becomes "/*FILTRO*/";
// the search, manifest and situation markers and the list's own "/*FILTRO*/" go.
QStringList listaParaImpressao()
{
    QStringList out;
    for (const QString& line : orders::sql::listaPedidos()) {
        // Markers are recognised only when they fill a whole line apart from surrounding blanks;
        // one inside a longer line would stay. Other lines pass with their indentation.
        const QString t = line.trimmed();
        // The period marker's place is reused for the key filter. The list's own filter line must
        // go in the branch below, or the condition would be inserted there as well.
        if (t == QStringLiteral("/*FILTRO_DATA*/"))
            out << QStringLiteral("/*FILTRO*/");
        else if (t != QStringLiteral("/*FILTRO*/") && t != QStringLiteral("/*FILTRO_PEDIDO*/")
                 && t != QStringLiteral("/*FILTRO_ROMANEIO*/") && t != QStringLiteral("/*FILTRO_SITUACAO*/"))
            out << line;
    }
    return out;
}

} // namespace

QStringList pedidos()
{
    // CONCAT skips nulls in PostgreSQL, so an order without one of the three notes loses just that
    // part, heading included. The two CHR(13) belong to the second and third parts and therefore
    // appear even when the part before is absent.
    QStringList s{
        QStringLiteral("/*PRG# 0263*/"),
        QStringLiteral("SELECT P.SEQUENCIAL_PEDIDO, P.NUMERO_PEDIDO, P.CODIGO_EMPRESA, P.DATA_EMISSAO, P.DATA_ENTREGA,"),
        QStringLiteral("       P.DATA_FATURAMENTO, P.SITUACAO_PED, CONCAT(P.CODIGO_EMPRESA, ' - ', E.RAZAO_SOCIAL) RAZAO_SOCIAL_EMPRESA,"),
        QStringLiteral("       E.CGC CNPJ_EMPRESA, P.CODIGO_CLIENTE, P.NOME_CLIENTE, P.CGC_CLIENTE, C.TELEFONE FONE_CLIENTE,"),
        QStringLiteral("       CONCAT(C.ENDERECO, ', ', C.NUMERO) CLIENTE_ENDERECO_NUMERO, C.BAIRRO CLIENTE_BAIRRO,"),
        QStringLiteral("       P.CLIENTE_CIDADE, P.CLIENTE_UF, P.CLIENTE_CEP, P.CODIGO_REPRESENTANTE, P.NOME_FANTASIA_REPRESENTANTE,"),
        QStringLiteral("       P.ORDEM_CARREGAMENTO, P.SEQUENCIAL_ROMANEIO, P.DESCRICAO_CATEGORIA_GRID, P.DESCRICAO_TABELA_PRECO,"),
        QStringLiteral("       P.DESCRICAO_CONDICAO_PAGAMENTO, EC.DESCRICAO ESPECIE_COBRANCA,"),
        QStringLiteral("       CONCAT(P.ID_ESPECIE_COBRANCA, ' - ', EC.DESCRICAO) DESCRICAO_ESPECIE_COBRANCA,"),
        QStringLiteral("       COALESCE(P.IMPRESSO, 0) IMPRESSO, P.USUARIO_DIGITACAO, P.TIPO_FRETE, COALESCE(P.VALOR_FRETE, 0) VALOR_FRETE,"),
        QStringLiteral("       CONCAT(CASE WHEN TRIM(O.OBSERVACAO_PEDIDO) <> '' THEN CONCAT('PEDIDO: ', O.OBSERVACAO_PEDIDO) END,"),
        QStringLiteral("              CASE WHEN TRIM(O.OBSERVACAO) <> '' THEN CONCAT(CHR(13), CHR(13), 'EXPEDIÇÃO: ', O.OBSERVACAO) END,"),
        QStringLiteral("              CASE WHEN TRIM(O.OBSERVACAO_NOTA) <> ''"),
        QStringLiteral("                   THEN CONCAT(CHR(13), CHR(13), 'FATURAMENTO: ', O.OBSERVACAO_NOTA) END) OBSERVACOES_CONCATENADAS,"),
        QStringLiteral("       0 SELECIONA"),
        QStringLiteral("  FROM ("),
    };
    s << listaParaImpressao();
    // The list becomes the derived table P, so the outer query can use just the columns the list
    // exposes; the notes need the join back to PEDIDO. The left joins keep an order whose company,
    // client or charge type is not found. Sorting by order key matches the items' sorting, which
    // lets both results be walked in step.
    s << QStringLiteral("       ) P")
      << QStringLiteral("  JOIN KORVA_VEN.PEDIDO O ON O.SEQUENCIAL_PEDIDO = P.SEQUENCIAL_PEDIDO")
      << QStringLiteral("  LEFT JOIN KORVA_FIS.EMPRESA E ON E.CODIGO_EMPRESA = P.CODIGO_EMPRESA")
      << QStringLiteral("  LEFT JOIN KORVA_FIN.CLIENTE C ON C.CODIGO_CLIENTE = P.CODIGO_CLIENTE")
      << QStringLiteral("  LEFT JOIN KORVA_FIN.ESPECIE_COBRANCA EC ON EC.ID_ESPECIE_COBRANCA = P.ID_ESPECIE_COBRANCA")
      // an order listed once per invoice prints once
      << QStringLiteral(" WHERE P.LINHA_PEDIDO = 1")
      << QStringLiteral(" ORDER BY P.SEQUENCIAL_PEDIDO");
    return s;
}

// The text starts with AND, so it must follow an existing condition, in a place where the order
// table is visible under the name PEDIDO. With no keys stored, both conditions are false and no
// order is read.
QString filtroChave2()
{
    // The same condition again as a list of keys computed once: the orders are then read by
    // their primary key, not found among all of the company's orders.
    return QStringLiteral(" AND EXISTS (SELECT 1 FROM KORVA.CLAUSULA_IN WHERE CHAVE = 2 AND NUMERO = PEDIDO.SEQUENCIAL_PEDIDO) "
                          " AND PEDIDO.SEQUENCIAL_PEDIDO = ANY (ARRAY(SELECT NUMERO FROM KORVA.CLAUSULA_IN WHERE CHAVE = 2)) ");
}

void preparaPedidos(db::Query& q, qint64 codigoEmpresa, bool consulta)
{
    // A parameter that the query does not have is skipped silently, so the list's text can lose
    // one without breaking this. The query must already hold its parameters when this runs; one
    // added later gets no value here.
    const auto set = [&q](const char* name, const db::Value& v) {
        if (db::Param* p = q.params().find(QString::fromLatin1(name)))
            p->setValue(v);
    };
    set("CODIGO_EMPRESA", db::Value(codigoEmpresa));
    set("CONSULTA", db::Value(consulta ? 1 : 0));
    set("SOMENTE_AGUARDANDO_LIBERACAO", db::Value(0));
    set("REGIAO_VENDA", db::Value(0));
    set("CODIGO_EQUIPE_VENDA", db::Value(0));
    set("CODIGO_INDICE", db::Value(0));
}

QStringList itensPedidos()
{
    // Net weight takes the dispatched weight when it is above 0, else units times average weight
    // (10 units of 2.5 give 25), else the quantity itself. QTDE_DECIMAL is the largest count of
    // significant decimals among the order's prices, repeated on each of its rows: 3.50 and 2.1250
    // count 1 and 3, giving 3. IPI is 0 unless both company settings are 1. An item with no
    // matching ICMS rate stays in the result with rate 0 and the '*' mark. LIMIT 1 in the lateral
    // joins keeps them from multiplying an item's row.
    return {
        QStringLiteral("/*PRG# 0263*/"),
        QStringLiteral("SELECT IT.SEQUENCIAL_ITEM_PEDIDO, IT.SEQUENCIAL_PEDIDO, IT.SEQUENCIAL_PRODUTO, PR.CODIGO_PRODUTO,"),
        QStringLiteral("       PR.DESCRICAO NOME, CONCAT(PR.CODIGO_PRODUTO, ' ', PR.DESCRICAO) COD_NOME_PRODUTO,"),
        QStringLiteral("       CASE WHEN IT.TIPO_UNIDADE_MEDIDA = 'U' THEN 'Und' ELSE 'Peso' END TIPO_UNIDADE,"),
        QStringLiteral("       IT.TIPO_UNIDADE_MEDIDA, COALESCE(IT.EXPEDIDO, 0) EXPEDIDO, IT.QUANTIDADE,"),
        QStringLiteral("       CASE WHEN IT.EXPEDIDO = 1 AND IT.QUANTIDADE_PESO > 0 THEN IT.QUANTIDADE_PESO"),
        QStringLiteral("            WHEN IT.TIPO_UNIDADE_MEDIDA = 'U' THEN IT.QUANTIDADE * COALESCE(IT.PESO_MEDIO_ESTOQUE, PR.PESO_LIQUIDO, 0)"),
        QStringLiteral("            ELSE IT.QUANTIDADE END PESO_LIQUIDO,"),
        QStringLiteral("       COALESCE(IT.PESO_BRUTO, IT.QUANTIDADE * PR.PESO_BRUTO, 0) PESO_BRUTO,"),
        QStringLiteral("       IT.VALOR_UNITARIO, PR.CODIGO_UNIDADE_PESO,"),
        QStringLiteral("       KORVA_VEN.PKG_ITEM_PEDIDO_CALCULAR_VALOR_TOTAL(IT.EXPEDIDO, IT.TIPO_UNIDADE_MEDIDA, IT.QUANTIDADE_PESO,"),
        QStringLiteral("         IT.VALOR_UNITARIO, IT.QUANTIDADE_EXPEDIDO, IT.QUANTIDADE, IT.PESO_MEDIO_ESTOQUE, PR.CODIGO_UNIDADE_PESO,"),
        QStringLiteral("         PR.CODIGO_UNIDADE_MEDIDA, PR.PESO_LIQUIDO, CAST(CFG.CODIGO_PAIS_EMPRESA AS VARCHAR), TP.CODIGO_INDICE,"),
        QStringLiteral("         CFG.MOEDA_ESTRANGEIRA1, 2) VALOR_TOTAL,"),
        QStringLiteral("       COALESCE(G.ALIQUOTA_ICMS, 0) ALIQ_ICMS,"),
        QStringLiteral("       CASE WHEN COALESCE(CFG.RECUPERA_IPI, 0) = 1 AND COALESCE(EMP.CONTRIBUINTE_IPI, 0) = 1"),
        QStringLiteral("            THEN COALESCE(CF.ALIQUOTA_IPI, 0) ELSE 0 END ALIQ_IPI,"),
        QStringLiteral("       CASE WHEN G.ID_GRUPO_ICMS IS NULL THEN '*' END PROBLEMA_CADASTRAL,"),
        QStringLiteral("       CASE WHEN PR.TIPO_CLASSIFICACAO = 'PC' THEN 'PC' ELSE 'CX' END TIPO_UNIDADE_MEDIDA_PRODUTO,"),
        QStringLiteral("       MAX(SCALE(TRIM_SCALE(COALESCE(IT.VALOR_UNITARIO, 0)))) OVER (PARTITION BY IT.SEQUENCIAL_PEDIDO) QTDE_DECIMAL"),
        QStringLiteral("  FROM KORVA_VEN.ITEM_PEDIDO IT"),
        QStringLiteral("  JOIN KORVA_VEN.PEDIDO PED ON PED.SEQUENCIAL_PEDIDO = IT.SEQUENCIAL_PEDIDO"),
        QStringLiteral("  LEFT JOIN KORVA_VEN.PRODUTO PR ON PR.SEQUENCIAL_PRODUTO = IT.SEQUENCIAL_PRODUTO"),
        QStringLiteral("  LEFT JOIN KORVA_FIN.CLIENTE CLI ON CLI.CODIGO_CLIENTE = PED.CODIGO_CLIENTE"),
        QStringLiteral("  LEFT JOIN KORVA_VEN.TABELA_PRECO TP ON TP.SEQUENCIAL_TABELA_PRECO = PED.SEQUENCIAL_TABELA_PRECO"),
        QStringLiteral("  LEFT JOIN KORVA_FIS.EMPRESA EMP ON EMP.CODIGO_EMPRESA = PED.CODIGO_EMPRESA"),
        QStringLiteral("  LEFT JOIN KORVA_FIS.CLASSIFICACAO_FISCAL CF ON CF.ID_CLASSIFICACAO_FISCAL = PR.ID_CLASSIFICACAO_FISCAL"),
        // the rate of the product's ICMS group for the order's category and the client's region and state
        QStringLiteral("  LEFT JOIN LATERAL (SELECT GA.ID_GRUPO_ICMS, GA.ALIQUOTA_ICMS FROM KORVA_FIS.GRUPO_ICMS_ALIQUOTA GA"),
        QStringLiteral("                      WHERE GA.ID_GRUPO_ICMS = PR.ID_GRUPO_ICMS"),
        QStringLiteral("                        AND GA.SEQUENCIAL_CATEGORIA_PEDIDO = PED.SEQUENCIAL_CATEGORIA_PEDIDO"),
        QStringLiteral("                        AND GA.SEQUENCIAL_REGIAO_VENDA = CLI.SEQUENCIAL_REGIAO_VENDA"),
        QStringLiteral("                        AND GA.UF = CLI.UF LIMIT 1) G ON TRUE"),
        QStringLiteral("  LEFT JOIN LATERAL (SELECT C.RECUPERA_IPI, C.CODIGO_PAIS_EMPRESA, C.MOEDA_ESTRANGEIRA1"),
        QStringLiteral("                      FROM KORVA.CONFIG_KORVA C LIMIT 1) CFG ON TRUE"),
        // the keys listed once, so that the items are read through the order's index
        QStringLiteral(" WHERE IT.SEQUENCIAL_PEDIDO = ANY (ARRAY(SELECT NUMERO FROM KORVA.CLAUSULA_IN WHERE CHAVE = 2))"),
        QStringLiteral(" ORDER BY IT.SEQUENCIAL_PEDIDO, IT.SEQUENCIAL_ITEM_PEDIDO"),
    };
}

QStringList pedidoImpresso()
{
    // Locking in ascending key order before the update means two printings that share orders wait
    // for each other instead of deadlocking. The update alone would give no such order. Orders
    // already marked are simply set to 1 again.
    return {
        QStringLiteral("/*PRG# 0263*/"),
        QStringLiteral("WITH ALVO AS (SELECT SEQUENCIAL_PEDIDO FROM KORVA_VEN.PEDIDO"),
        QStringLiteral("               WHERE SEQUENCIAL_PEDIDO = ANY (CAST(STRING_TO_ARRAY(:CHAVES, ',') AS NUMERIC[]))"),
        QStringLiteral("               ORDER BY SEQUENCIAL_PEDIDO FOR UPDATE)"),
        QStringLiteral("UPDATE KORVA_VEN.PEDIDO P SET IMPRESSO = 1 FROM ALVO WHERE P.SEQUENCIAL_PEDIDO = ALVO.SEQUENCIAL_PEDIDO"),
    };
}

// Plain digits and commas without blanks, as STRING_TO_ARRAY splits them: 3 and 15 give "3,15".
// Neither order nor duplicates matter, since the statement sorts the rows and tests membership. An
// empty list gives an empty text, hence an empty array and no row updated.
QString chaves(const std::vector<qint64>& pedidos)
{
    QStringList s;
    for (qint64 k : pedidos)
        s << QString::number(k);
    return s.join(QLatin1Char(','));
}

} // namespace korva::orders::relatorio::sql
