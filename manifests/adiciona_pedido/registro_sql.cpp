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

QStringList registrosDoPedido(bool obrigatorio, bool especieObrigatoria, bool situacaoObrigatoria)
{
    const bool o = obrigatorio;
    return {
        "  FROM KORVA_VEN.PEDIDO PEDIDO",
        registroSql(o, "KORVA_FIN.REPRESENTANTE", "REP", "CODIGO_REPRESENTANTE", "PEDIDO.CODIGO_REPRESENTANTE"),
        registroSql(o, "KORVA_VEN.TABELA_PRECO", "TP", "SEQUENCIAL_TABELA_PRECO", "PEDIDO.SEQUENCIAL_TABELA_PRECO"),
        registroSql(o, "KORVA_VEN.CONDICAO_PAGAMENTO", "CP", "SEQUENCIAL_CONDICAO_PAGAMENTO", "PEDIDO.SEQUENCIAL_CONDICAO_PAGAMENTO"),
        registroSql(o, "KORVA_VEN.CATEGORIA_PEDIDO", "CAT", "SEQUENCIAL_CATEGORIA_PEDIDO", "PEDIDO.SEQUENCIAL_CATEGORIA_PEDIDO"),
        registroSql(especieObrigatoria, "KORVA_FIN.ESPECIE_COBRANCA", "EC", "ID_ESPECIE_COBRANCA", "PEDIDO.ID_ESPECIE_COBRANCA"),
        registroSql(o, "KORVA_FIN.CLIENTE", "CLI", "CODIGO_CLIENTE", "PEDIDO.CODIGO_CLIENTE"),
        registroSql(o, "KORVA_VEN.ENTIDADE", "ENT", "ID_ENTIDADE", "CLI.ID_ENTIDADE"),
        registroSql(situacaoObrigatoria, "KORVA_FIN.SITUACAO_CLIENTE", "SC", "SEQUENCIAL_SITUACAO_CLIENTE", "CLI.SEQUENCIAL_SITUACAO_CLIENTE"),
        "  LEFT JOIN KORVA_FIN.CEP CEP ON CEP.CEP = ENT.CEP",
        "  LEFT JOIN KORVA_FIN.CIDADE CID ON CID.CODIGO = CEP.CODIGO_CIDADE",
        // the delivery place by its key (a probe per order, never a scan of the places per order)
        "  LEFT JOIN KORVA_FIN.LOCAL_ENTREGA LE ON LE.SEQUENCIAL_LOCAL_ENTREGA = PEDIDO.SEQUENCIAL_LOCAL_ENTREGA",
    };
}

} // namespace korva::manifests::adiciona_pedido
