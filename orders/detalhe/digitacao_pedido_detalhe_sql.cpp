/*
 * Builds the order detail's SELECT statements as lists of lines; nothing is executed here, and
 * values enter only through named parameters that the caller binds. The texts are fixed, including
 * the one localEntrega assembles in a loop from a constant table. abertura gathers several lookups
 * into one row, while clienteUf and ordemTransferencia repeat parts of it on their own, so a
 * change to the client's columns or to the transfer count concerns both places.
 */
#include "orders/detalhe/digitacao_pedido_detalhe_sql.h"

namespace korva::orders::detalhe::sql {

QStringList abertura()
{
    // The one-row base UM with LEFT JOINs keeps a row coming back even when the configuration,
    // parameters, employee or client is not found; their columns are then NULL, except those
    // wrapped in COALESCE, which give 0. MAX reduces several permission rows to one value and
    // gives NULL when the user has none. The credit switch follows the session's current company,
    // whereas P follows :CODIGO_EMPRESA, and the two may differ.
    return {
        QStringLiteral("/*PRG#270*/"),
        QStringLiteral("SELECT C.LIMITE_ITENS_PEDIDO, COALESCE(C.UTILIZA_REPLICACAO_DADOS, 0) UTILIZA_REPLICACAO_DADOS,"),
        QStringLiteral("       C.CODIGO_PAIS_EMPRESA, C.TOTAL_ITENS_NOTA, C.CALCULO_FATURAMENTO, C.FORMA_FATURAMENTO, C.MOEDA_ESTRANGEIRA1,"),
        QStringLiteral("       P.FILTRO_CATEGORIA_PEDIDO, P.FILTRO_DIGITACAO_PEDIDO, P.COTA_ESTOQUE_SEGMENTAR,"),
        QStringLiteral("       F.VISUALIZA_FRETE_PEDIDO, F.PERMITE_LIBERAR_PRECO_VENDA,"),
        QStringLiteral("       CL.UF, CL.EXIGE_INF_PEDIDO_COMPRA_XML, COALESCE(C.MULTI_TABELA_APP_PEDIDO, 0) MULTI_TABELA_APP_PEDIDO,"),
        // The credit request button: the current company's switch and the user's permission.
        QStringLiteral("       (SELECT PE.ATIVAR_CONTROLE_ANALI_CREDITO FROM KORVA_VEN.PARAMETROS PE"),
        QStringLiteral("         WHERE PE.CODIGO_EMPRESA = KORVA.PKG_KORVA_GET_EMPRESA()) ATIVAR_CONTROLE_ANALI_CREDITO,"),
        QStringLiteral("       (SELECT MAX(PA.SOLICITAR_CREDITO) FROM KORVA_VEN.PERMISSAO_ANALISE_CREDITO PA"),
        QStringLiteral("         WHERE PA.USUARIO = KORVA.USUARIO()) SOLICITAR_CREDITO,"),
        // The client has charge kinds of its own that the order's payment condition allows.
        QStringLiteral("       CASE WHEN EXISTS (SELECT 1 FROM KORVA_FIN.ESPECIE_COBRANCA_CLIENTE ECC"),
        QStringLiteral("                          WHERE ECC.CODIGO_CLIENTE = :CODIGO_CLIENTE"),
        QStringLiteral("                            AND KORVA_FIN.PKG_ESPECIE_COBRANCA_ESPECIE_COBRANCA_PERMITIDA("),
        QStringLiteral("                                  ECC.ID_ESPECIE_COBRANCA, :SEQUENCIAL_CONDICAO_PAGAMENTO) = 1)"),
        QStringLiteral("            THEN 1 ELSE 0 END ESPECIE_PAGAMENTO_CLIENTE,"),
        QStringLiteral("       (SELECT COUNT(*) FROM KORVA_PCP.ORDEM_TRANSFERENCIA OT"),
        QStringLiteral("         WHERE OT.TRANSF_SEQUENCIAL_PEDIDO = :SEQUENCIAL_PEDIDO) ORDEM_TRANSFERENCIA"),
        QStringLiteral("  FROM (SELECT 1) UM"),
        QStringLiteral("  LEFT JOIN LATERAL (SELECT * FROM KORVA.CONFIG_KORVA LIMIT 1) C ON TRUE"),
        QStringLiteral("  LEFT JOIN KORVA_VEN.PARAMETROS P ON P.CODIGO_EMPRESA = :CODIGO_EMPRESA"),
        QStringLiteral("  LEFT JOIN KORVA_RH.FUNCIONARIO F ON F.USERNAME = KORVA.USUARIO()"),
        QStringLiteral("  LEFT JOIN KORVA_FIN.CLIENTE CL ON CL.CODIGO_CLIENTE = :CODIGO_CLIENTE"),
    };
}

QStringList clienteUf()
{
    // An unknown client gives no row here, whereas abertura gives a row with NULLs.
    return {QStringLiteral("/*PRG#270*/"),
            QStringLiteral("SELECT C.UF, C.EXIGE_INF_PEDIDO_COMPRA_XML FROM KORVA_FIN.CLIENTE C WHERE C.CODIGO_CLIENTE = :CODIGO_CLIENTE")};
}

QStringList ordemTransferencia()
{
    // COUNT without grouping gives one row in any case, so 0 means no transfer order, not an empty
    // result.
    return {QStringLiteral("/*PRG#270*/"),
            QStringLiteral("SELECT COUNT(*) FROM KORVA_PCP.ORDEM_TRANSFERENCIA OT WHERE OT.TRANSF_SEQUENCIAL_PEDIDO = :SEQUENCIAL_PEDIDO")};
}

QStringList indiceTabelaPreco()
{
    // The inner join gives no row when the price table has no index or names one that does not
    // exist.
    return {QStringLiteral("/*PRG#270*/"),
            QStringLiteral("SELECT I.CODIGO_INDICE FROM KORVA_VEN.TABELA_PRECO T"),
            QStringLiteral("  JOIN KORVA_FIN.INDICE I ON I.CODIGO_INDICE = T.CODIGO_INDICE"),
            QStringLiteral(" WHERE T.NUMERO_TABELA = :NUMERO_TABELA AND T.CODIGO_EMPRESA = :CODIGO_EMPRESA")};
}

QStringList localEntrega()
{
    // The client's address, and its delivery places (one row with no place when it has none);
    // each text is its caption and value, empty when the value is; the place's texts only
    // when LOCAL_ENTREGA asks for them.
    QStringList s{QStringLiteral("/*PRG#270*/"), QStringLiteral("SELECT")};
    // cliente and local are SQL expressions for the two sources of the same text, and nome is the
    // first half of the column's alias. rotulo goes inside a quoted SQL literal, so it must not
    // contain an apostrophe.
    struct Texto { const char* rotulo; const char* cliente; const char* local; const char* nome; };
    const Texto textos[] = {{"Endereço: ", "CONCAT(C.ENDERECO, ' ', C.NUMERO)", "CONCAT(L.ENDERECO, ' ', L.NUMERO)", "ENDERECO"},
                            {"Bairro: ", "C.BAIRRO", "L.BAIRRO", "BAIRRO"},
                            {"Cidade: ", "CC.DESCRICAO", "L.CIDADE", "CIDADE"},
                            {"Cep: ", "C.CEP", "L.CEP", "CEP"},
                            {"UF: ", "C.UF", "L.UF", "UF"}};
    for (bool local : {false, true}) {
        // The place's key goes between the two groups of texts; it is NULL on the row of a client
        // without places.
        if (local)
            s << QStringLiteral("       L.SEQUENCIAL_LOCAL_ENTREGA,");
        for (const Texto& t : textos) {
            const QString valor = QString::fromLatin1(local ? t.local : t.cliente);
            // The address joins street and number, so the NULL test looks at the street alone:
            // without a street there is no text, even if a number is stored.
            const QString nulo = QString::fromLatin1(t.nome) == QLatin1String("ENDERECO")
                                     ? QString::fromLatin1(local ? "L.ENDERECO" : "C.ENDERECO")
                                     : valor;
            // For "Bairro: " the first pass gives CASE WHEN C.BAIRRO IS NULL THEN NULL ELSE
            // CONCAT('Bairro: ', C.BAIRRO) END BAIRRO_CLIENTE, and the second puts :LOCAL_ENTREGA
            // = 0 OR before L.BAIRRO and ends in BAIRRO_LOCAL_ENTREGA. The trailing comma is
            // needed because another column always follows.
            s << QStringLiteral("       CASE WHEN %1%2 IS NULL THEN NULL ELSE CONCAT('%3', %4) END %5_%6,")
                     .arg(local ? QStringLiteral(":LOCAL_ENTREGA = 0 OR ") : QString(), nulo, QString::fromUtf8(t.rotulo),
                          valor, QString::fromLatin1(t.nome), local ? QStringLiteral("LOCAL_ENTREGA") : QStringLiteral("CLIENTE"));
        }
    }
    // The filter on the place sits in the join, not in WHERE; moved there, it would drop the
    // client's row whenever no place matches, and the client's own address with it.
    return s + QStringList{
        QStringLiteral("       KORVA_FIN.PKG_CLIENTE_RETORNA_LOCAL_ENTREGA(C.CODIGO_CLIENTE, L.SEQUENCIAL_LOCAL_ENTREGA)"),
        QStringLiteral("         DESCRICAO_LOCAL_ENTREGA"),
        QStringLiteral("  FROM KORVA_FIN.CLIENTE C"),
        QStringLiteral("  LEFT JOIN KORVA_FIN.CIDADE CC ON CC.CODIGO = C.CODIGO_CIDADE"),
        QStringLiteral("  LEFT JOIN KORVA_FIN.LOCAL_ENTREGA L ON L.CODIGO_CLIENTE = C.CODIGO_CLIENTE"),
        QStringLiteral("   AND (:SEQUENCIAL_LOCAL_ENTREGA = 0 OR L.SEQUENCIAL_LOCAL_ENTREGA = :SEQUENCIAL_LOCAL_ENTREGA)"),
        QStringLiteral(" WHERE C.CODIGO_CLIENTE = :CODIGO_CLIENTE"),
        QStringLiteral(" ORDER BY L.SEQUENCIAL_LOCAL_ENTREGA"),
    };
}

QStringList historicoReentrega()
{
    // Both joins are inner, so a bulletin without its reason or its delivery control row is left
    // out, and one with several control rows appears once for each. The bulletin's id settles the
    // order among equal dates.
    return {
        QStringLiteral("/*PRG#270*/"),
        QStringLiteral("SELECT CE.SEQUENCIAL_ROMANEIO_REENTREGA, B.ID_BOLETIM_OCORRENCIA_DEV,"),
        QStringLiteral("       CONCAT(M.CODIGO_MOTIVO_DEVOLUCAO, ' - ', M.DESCRICAO) MOTIVO, B.OBSERVACAO, B.USUARIO, B.DATA"),
        QStringLiteral("  FROM KORVA_VEN.BOLETIM_OCORRENCIA_DEV B"),
        QStringLiteral("  JOIN KORVA_VEN.MOTIVO_DEVOLUCAO_VENDA M ON M.CODIGO_MOTIVO_DEVOLUCAO = B.CODIGO_MOTIVO_DEVOLUCAO"),
        QStringLiteral("  JOIN KORVA_VEN.CONTROLE_PEDIDO_ENTREGAS CE ON CE.ID_BOLETIM_OCORRENCIA_DEV = B.ID_BOLETIM_OCORRENCIA_DEV"),
        QStringLiteral("   AND CE.SEQUENCIAL_PEDIDO = B.SEQUENCIAL_PEDIDO"),
        QStringLiteral(" WHERE B.SEQUENCIAL_PEDIDO = :SEQUENCIAL_PEDIDO AND B.OPERACAO = 'R'"),
        QStringLiteral(" ORDER BY B.DATA DESC, B.ID_BOLETIM_OCORRENCIA_DEV"),
    };
}

} // namespace korva::orders::detalhe::sql
