#include "manifests/adiciona_pedido/registro_sql.h"

namespace korva::manifests::adiciona_pedido {

QString registroSql(bool obrigatorio, const char* tabela, const char* alias, const char* chave, const char* valor)
{
    if (obrigatorio)
        return QStringLiteral("  CROSS JOIN LATERAL (SELECT * FROM %1 X WHERE X.%3 = %4 LIMIT 1) %2")
            .arg(QLatin1String(tabela), QLatin1String(alias), QLatin1String(chave), QLatin1String(valor));
    return QStringLiteral("  LEFT JOIN %1 %2 ON %2.%3 = %4")
        .arg(QLatin1String(tabela), QLatin1String(alias), QLatin1String(chave), QLatin1String(valor));
}

QStringList clienteDoPedido(bool obrigatorio, bool situacaoObrigatoria)
{
    // One lookup by the order's customer brings the customer's entity, situation, post code
    // and city with it (the planner keeps one cached row per customer instead of one probe per
    // registry and order). Every join inside is by the joined table's key, so LIMIT 1 changes
    // nothing.
    const QString juncao = QLatin1String(obrigatorio ? "JOIN" : "LEFT JOIN");
    return {
        QStringLiteral("  %1 LATERAL (SELECT X.ID_ENTIDADE, X.SEQUENCIAL_SITUACAO_CLIENTE, X.ENDERECO, X.NUMERO, X.CODIGO_CIDADE,")
            .arg(QLatin1String(obrigatorio ? "CROSS JOIN" : "LEFT JOIN")),
        "                            E.CPF_CNPJ ENT_CPF_CNPJ, E.CGC ENT_CGC, E.NOME ENT_NOME, E.FANTASIA ENT_FANTASIA,",
        "                            E.BAIRRO ENT_BAIRRO, E.ENDERECO ENT_ENDERECO, E.NUMERO ENT_NUMERO, E.CEP ENT_CEP,",
        "                            S.SEQUENCIAL_SITUACAO_CLIENTE SC_SEQUENCIAL_SITUACAO_CLIENTE, S.DESCRICAO SC_DESCRICAO,",
        "                            C.DESCRICAO CID_DESCRICAO, C.UF CID_UF",
        "                       FROM KORVA_FIN.CLIENTE X",
        QStringLiteral("                       %1 KORVA_VEN.ENTIDADE E ON E.ID_ENTIDADE = X.ID_ENTIDADE").arg(juncao),
        QStringLiteral("                       %1 KORVA_FIN.SITUACAO_CLIENTE S ON S.SEQUENCIAL_SITUACAO_CLIENTE = X.SEQUENCIAL_SITUACAO_CLIENTE")
            .arg(QLatin1String(situacaoObrigatoria ? "JOIN" : "LEFT JOIN")),
        "                       LEFT JOIN KORVA_FIN.CEP CP ON CP.CEP = E.CEP",
        "                       LEFT JOIN KORVA_FIN.CIDADE C ON C.CODIGO = CP.CODIGO_CIDADE",
        QStringLiteral("                      WHERE X.CODIGO_CLIENTE = PEDIDO.CODIGO_CLIENTE LIMIT 1) CLI%1")
            .arg(QLatin1String(obrigatorio ? "" : " ON TRUE")),
    };
}

namespace {

// The value of an item, rounded to cents: an item sold by the unit of a product weighed in KG
// by its gross weight, any other unit item by what was dispatched (by its quantity while nothing
// was), an item sold by weight by its quantity. The loading dialog tests the product's unit; the
// other dialog its weight unit, else its unit, and reads a dispatched quantity left empty as none.
QStringList somaDosItens(ValorItem valor)
{
    const bool carregamento = valor == ValorItem::Carregamento;
    const QString kg = carregamento ? QStringLiteral("PR.CODIGO_UNIDADE_MEDIDA")
                                    : QStringLiteral("COALESCE(PR.CODIGO_UNIDADE_PESO, PR.CODIGO_UNIDADE_MEDIDA)");
    const QString expedido = carregamento ? QStringLiteral("I.QUANTIDADE_EXPEDIDO")
                                          : QStringLiteral("COALESCE(I.QUANTIDADE_EXPEDIDO, 0)");
    return {
        "SUM(ROUND(CAST(CASE",
        QStringLiteral("                       WHEN I.TIPO_UNIDADE_MEDIDA = 'U' AND %1 = 'KG'").arg(kg),
        "                         THEN I.QUANTIDADE * PR.PESO_BRUTO * I.VALOR_UNITARIO",
        "                       WHEN I.TIPO_UNIDADE_MEDIDA = 'U'",
        QStringLiteral("                         THEN I.VALOR_UNITARIO * CASE WHEN %1 = 0 THEN I.QUANTIDADE").arg(expedido),
        "                                                      ELSE I.QUANTIDADE_EXPEDIDO END",
        "                       ELSE I.QUANTIDADE * I.VALOR_UNITARIO END AS NUMERIC), 2))",
    };
}

} // namespace

QStringList somasDoPedido(ValorItem valor, const char* alias, SomasNaLista naLista)
{
    QStringList soma = somaDosItens(valor);
    QStringList s{QStringLiteral("  LEFT JOIN LATERAL (SELECT COUNT(*) QUANTIA_ITENS, ") + soma.takeFirst()};
    s << soma;
    s.last() += QStringLiteral(" VALOR_TOTAL,");
    s << QStringList{
        "                            KORVA_VEN.CALCULA_PESO_ITENS_PEDIDO(PEDIDO.SEQUENCIAL_PEDIDO) PESO",
        "                      FROM KORVA_VEN.ITEM_PEDIDO I",
        // the product by its key for each item; an item sold by weight ('P') takes neither the
        // product's units nor its weight, so its product is not read
        "                      LEFT JOIN LATERAL (SELECT X.CODIGO_UNIDADE_PESO, X.CODIGO_UNIDADE_MEDIDA, X.PESO_BRUTO",
        "                                           FROM KORVA_VEN.PRODUTO X WHERE X.SEQUENCIAL_PRODUTO = I.SEQUENCIAL_PRODUTO",
        "                                            AND I.TIPO_UNIDADE_MEDIDA IS DISTINCT FROM 'P' LIMIT 1) PR ON TRUE",
        "                     WHERE I.SEQUENCIAL_PEDIDO = PEDIDO.SEQUENCIAL_PEDIDO",
    };
    if (naLista == SomasNaLista::ValorMinimo) {
        // The list's test of the value against the representative's minimum (ECR, joined before)
        // is made here, on the order's own sums: the planner then takes it for what it is, one
        // test per order, and does not count it as narrowing the list (counted so, a page's
        // orders looked fewer than the page, and every order after the last key was summed and
        // sorted instead of reading by key until the page is full).
        soma = somaDosItens(valor);
        s << QStringLiteral("                    HAVING COALESCE(") + soma.takeFirst();
        s << soma;
        s.last() += QStringLiteral(", COALESCE(ECR.PEDIDO_MINIMO, 0)) >= COALESCE(ECR.PEDIDO_MINIMO, 0)");
        s << QStringList{
            "                        OR (SELECT COUNT(*) FROM KORVA_FIN.ESPECIE_COBRANCA_CLIENTE ECC",
            "                             WHERE ECC.CODIGO_CLIENTE = PEDIDO.CODIGO_CLIENTE) = 1",
        };
    }
    s.last() += QStringLiteral(") %1 ON TRUE").arg(QLatin1String(alias));
    return s;
}

QStringList registrosDoPedido(bool obrigatorio, bool especieObrigatoria, bool situacaoObrigatoria)
{
    const bool o = obrigatorio;
    return QStringList{
               "  FROM KORVA_VEN.PEDIDO PEDIDO",
               registroSql(o, "KORVA_FIN.REPRESENTANTE", "REP", "CODIGO_REPRESENTANTE", "PEDIDO.CODIGO_REPRESENTANTE"),
               registroSql(o, "KORVA_VEN.TABELA_PRECO", "TP", "SEQUENCIAL_TABELA_PRECO", "PEDIDO.SEQUENCIAL_TABELA_PRECO"),
               registroSql(o, "KORVA_VEN.CONDICAO_PAGAMENTO", "CP", "SEQUENCIAL_CONDICAO_PAGAMENTO",
                           "PEDIDO.SEQUENCIAL_CONDICAO_PAGAMENTO"),
               registroSql(o, "KORVA_VEN.CATEGORIA_PEDIDO", "CAT", "SEQUENCIAL_CATEGORIA_PEDIDO",
                           "PEDIDO.SEQUENCIAL_CATEGORIA_PEDIDO"),
               registroSql(especieObrigatoria, "KORVA_FIN.ESPECIE_COBRANCA", "EC", "ID_ESPECIE_COBRANCA",
                           "PEDIDO.ID_ESPECIE_COBRANCA"),
           }
           + clienteDoPedido(o, situacaoObrigatoria)
           + QStringList{
               // the delivery place by its key (a probe per order, never a scan of the places per order)
               "  LEFT JOIN KORVA_FIN.LOCAL_ENTREGA LE ON LE.SEQUENCIAL_LOCAL_ENTREGA = PEDIDO.SEQUENCIAL_LOCAL_ENTREGA",
           };
}

} // namespace korva::manifests::adiciona_pedido
