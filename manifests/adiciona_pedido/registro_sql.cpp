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

QStringList somasDoPedido(const char* valor, const char* alias)
{
    // one probe by the order's key (LIMIT keeps it a key lookup whatever the list's size)
    return {
        QStringLiteral("  LEFT JOIN LATERAL (SELECT W.QUANTIA_ITENS, W.%1 VALOR_TOTAL, W.PESO_BRUTO PESO").arg(QLatin1String(valor)),
        "                       FROM KORVA_VEN.PEDIDO_ITENS_SOMAS W",
        QStringLiteral("                      WHERE W.SEQUENCIAL_PEDIDO = PEDIDO.SEQUENCIAL_PEDIDO LIMIT 1) %1 ON TRUE")
            .arg(QLatin1String(alias)),
    };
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
