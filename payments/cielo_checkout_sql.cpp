/*
 * Returns the text of SQL statements with named parameters; nothing here runs them or binds
 * values. The order query feeds the checks and the request of TCieloCheckout, and the token pair
 * reads and sets the validity that decides whether a new token is needed. Most of the rest records
 * outcomes in the order and in the card history, and pedido and linkVigente read that history
 * back. Validity is measured with korva.sysdate(), so the database clock decides and not the
 * client's.
 */
#include "payments/cielo_checkout_sql.h"

namespace korva::payments::sql {

// Amounts go to the acquirer as exact cents and weights as grams: whole numbers, never a
// formatted text that a large amount could overflow.
QStringList pedido()
{
    // The three laterals yield at most one row each, so they do not multiply the order.
    // VALOR_ENVIADO is the newest history value; VALOR_TOTAL_NOTA is the sum of the linked titles,
    // or that history value when there are none. Each item line has a 20-character name, a weight
    // and an amount, with translate swapping the separators: 1,234.500 becomes 1.234,500. to_char
    // prints # signs when a number outgrows its mask, hence the wider masks from 10000 kg and from
    // 1000000 on. The text is cut at 512 characters before the commas between items are removed.
    return {
        QStringLiteral("SELECT P.NUMERO_PEDIDO, P.SEQUENCIAL_PEDIDO, P.ID_LINK, P.ORDER_NUMBER_LINK, P.SITUACAO, P.CARTAO_SITUACAO,"),
        QStringLiteral("       E.PREC_ACRESC_PRE_AUTORIZADO, E.TIPO_INTEGRACAO_API, E.ID_INTEGRACAO_API, E.ID_AUTO_TEXTO_INTEGRACAO,"),
        QStringLiteral("       (round(coalesce(korva_ven.pkg_pedido_busca_valor_pre_autorizacao(P.SEQUENCIAL_PEDIDO), 0), 2) * 100)::bigint::text VALOR_TOTAL,"),
        QStringLiteral("       (round(coalesce(IT.PESO, 0), 3) * 1000)::bigint::text PESO,"),
        QStringLiteral("       (round(coalesce(H.VALOR, 0), 2) * 100)::bigint::text VALOR_ENVIADO,"),
        QStringLiteral("       (round(coalesce(TR.VALOR, H.VALOR, 0), 2) * 100)::bigint::text VALOR_TOTAL_NOTA,"),
        QStringLiteral("       IT.DESCRICAO_PRODUTOS, CP.PARCELAS"),
        QStringLiteral("  FROM KORVA_VEN.PEDIDO P"),
        QStringLiteral("  JOIN KORVA_FIN.ESPECIE_COBRANCA E ON E.ID_ESPECIE_COBRANCA = P.ID_ESPECIE_COBRANCA"),
        QStringLiteral("  LEFT JOIN KORVA_VEN.CONDICAO_PAGAMENTO CP ON CP.SEQUENCIAL_CONDICAO_PAGAMENTO = P.SEQUENCIAL_CONDICAO_PAGAMENTO"),
        QStringLiteral("  LEFT JOIN LATERAL (SELECT HT.VALOR FROM KORVA_VEN.HISTORICO_TRANSACAO_CARTAO HT"),
        QStringLiteral("                      WHERE HT.SEQUENCIAL_PEDIDO = P.SEQUENCIAL_PEDIDO"),
        QStringLiteral("                      ORDER BY HT.ID_HISTORICO_TRANSACAO_CARTAO DESC LIMIT 1) H ON TRUE"),
        QStringLiteral("  LEFT JOIN LATERAL (SELECT sum(T.VALOR) VALOR FROM KORVA_FIN.RELACIONAMENTO_TITULO_RECEBER R"),
        QStringLiteral("                       JOIN KORVA_FIN.TITULO_RECEBER T ON T.SEQUENCIAL_TITULO_RECEBER = R.SEQUENCIAL_TITULO_RECEBER"),
        QStringLiteral("                      WHERE R.SEQUENCIAL_PEDIDO = P.SEQUENCIAL_PEDIDO) TR ON TRUE"),
        QStringLiteral("  LEFT JOIN LATERAL ("),
        QStringLiteral("    SELECT sum(L.PESO_ITEM) PESO,"),
        QStringLiteral("           replace(substr(string_agg(L.LINHA, ',' ORDER BY L.SEQUENCIAL_ITEM_PEDIDO), 1, 512), '|,', '|') DESCRICAO_PRODUTOS"),
        QStringLiteral("      FROM (SELECT Q.SEQUENCIAL_ITEM_PEDIDO, Q.PESO_ITEM,"),
        QStringLiteral("                   concat(rpad(substr(coalesce(Q.DESCRICAO, ' '), 1, 20), 20), ' - ',"),
        QStringLiteral("                          translate(CASE WHEN abs(Q.KG_LINHA) < 10000 THEN to_char(Q.KG_LINHA, '9,999.000')"),
        QStringLiteral("                                         ELSE ' ' || to_char(Q.KG_LINHA, 'FM999,999,999,990.000') END, ',.', '.,'),"),
        QStringLiteral("                          '(KG) - R$',"),
        QStringLiteral("                          translate(CASE WHEN abs(Q.VALOR_ITEM) < 1000000 THEN to_char(Q.VALOR_ITEM, '999,999.00')"),
        QStringLiteral("                                         ELSE ' ' || to_char(Q.VALOR_ITEM, 'FM999,999,999,999,990.00') END, ',.', '.,'),"),
        QStringLiteral("                          '|') LINHA"),
        QStringLiteral("              FROM (SELECT I.SEQUENCIAL_ITEM_PEDIDO, PR.DESCRICAO,"),
        QStringLiteral("                           CASE WHEN I.EXPEDIDO = 1 THEN coalesce(nullif(I.QUANTIDADE_PESO, 0), I.QUANTIDADE)"),
        QStringLiteral("                                WHEN I.TIPO_UNIDADE_MEDIDA = 'U' THEN I.QUANTIDADE * M.PESO_MEDIO"),
        QStringLiteral("                                ELSE I.QUANTIDADE END PESO_ITEM,"),
        QStringLiteral("                           CASE WHEN I.EXPEDIDO = 1 AND I.EMBALAGEM = 'L' THEN coalesce(nullif(I.QUANTIDADE_PESO, 0), I.QUANTIDADE)"),
        QStringLiteral("                                WHEN I.TIPO_UNIDADE_MEDIDA = 'U' THEN I.QUANTIDADE * M.PESO_MEDIO"),
        QStringLiteral("                                ELSE I.QUANTIDADE END KG_LINHA,"),
        QStringLiteral("                           round(I.VALOR_UNITARIO *"),
        QStringLiteral("                             CASE WHEN I.EXPEDIDO = 1 AND I.TIPO_UNIDADE_MEDIDA = 'U' AND M.EM_KG"),
        QStringLiteral("                                    THEN coalesce(nullif(I.QUANTIDADE_PESO, 0), I.QUANTIDADE * M.PESO_MEDIO)"),
        QStringLiteral("                                  WHEN I.EXPEDIDO = 1 AND I.TIPO_UNIDADE_MEDIDA = 'U'"),
        QStringLiteral("                                    THEN coalesce(nullif(I.QUANTIDADE_EXPEDIDO, 0), I.QUANTIDADE)"),
        QStringLiteral("                                  WHEN I.EXPEDIDO = 1 THEN coalesce(nullif(I.QUANTIDADE_PESO, 0), I.QUANTIDADE)"),
        QStringLiteral("                                  WHEN I.TIPO_UNIDADE_MEDIDA = 'U' AND M.EM_KG THEN I.QUANTIDADE * M.PESO_MEDIO"),
        QStringLiteral("                                  ELSE I.QUANTIDADE END, 2) VALOR_ITEM"),
        QStringLiteral("                      FROM KORVA_VEN.ITEM_PEDIDO I"),
        QStringLiteral("                      JOIN KORVA_VEN.PRODUTO PR ON PR.SEQUENCIAL_PRODUTO = I.SEQUENCIAL_PRODUTO"),
        QStringLiteral("                     CROSS JOIN LATERAL (SELECT coalesce(I.PESO_MEDIO_ESTOQUE, PR.PESO_LIQUIDO, 0) PESO_MEDIO,"),
        QStringLiteral("                                                coalesce(PR.CODIGO_UNIDADE_PESO, PR.CODIGO_UNIDADE_MEDIDA) = 'KG' EM_KG) M"),
        QStringLiteral("                     WHERE I.SEQUENCIAL_PEDIDO = P.SEQUENCIAL_PEDIDO) Q) L) IT ON TRUE"),
        QStringLiteral(" WHERE P.SEQUENCIAL_PEDIDO = :SEQUENCIAL_PEDIDO"),
    };
}

QString atualizaPercPreAutorizacao()
{
    // The parameter keeps its lower-case name, and executa binds it with that same spelling.
    return QStringLiteral("SELECT korva_ven.pkg_pedido_atualiza_perc_pre_autorizacao(:p_sequencial_pedido)");
}

QString tokenVigente()
{
    // A null validity gives 0, and so does a limit equal to the current time, because the
    // comparison is strict.
    return QStringLiteral("SELECT CASE WHEN VALIDADE_TOKEN IS NOT NULL AND korva.sysdate() < VALIDADE_TOKEN THEN 1 ELSE 0 END\n"
                          "  FROM KORVA_MAT.INTEGRACAO_API WHERE ID_INTEGRACAO_API = :ID_INTEGRACAO_API");
}

// The token and its limit change in one update, so they cannot get out of step. They belong to the
// integration, not to an order, so later operations under the same ID_INTEGRACAO_API reuse the
// token until it expires.
QString gravaToken()
{
    // With EXPIRA_EM = 1200 at 10:00:00, the limit becomes 10:20:00.
    return QStringLiteral("UPDATE KORVA_MAT.INTEGRACAO_API\n"
                          "SET TOKEN = :TOKEN\n"
                          ",VALIDADE_TOKEN = korva.sysdate() + make_interval(secs => :EXPIRA_EM)\n"
                          "WHERE ID_INTEGRACAO_API = :ID_INTEGRACAO_API");
}

QString linkVigente()
{
    // The latest validity among the 'A' rows wins: with limits on the 10th and the 12th, the link
    // holds until the 12th, whichever row came last. If no row has a limit, the delivery date
    // takes its place; with neither, the comparison is null and CASE falls to 0.
    return QStringLiteral(
        "SELECT CASE WHEN count(*) > 0 AND coalesce(max(H.VIGENCIA_AUTORIZACAO), max(P.DATA_ENTREGA)) >= korva.sysdate()\n"
        "            THEN 1 ELSE 0 END\n"
        "  FROM KORVA_VEN.HISTORICO_TRANSACAO_CARTAO H\n"
        "  JOIN KORVA_VEN.PEDIDO P ON P.SEQUENCIAL_PEDIDO = H.SEQUENCIAL_PEDIDO\n"
        " WHERE H.SEQUENCIAL_PEDIDO = :SEQUENCIAL_PEDIDO AND H.OPERACAO = 'A'");
}

QString pedidoLink()
{
    // Null leaves SITUACAO alone, but null in ID_LINK or URL_LINK empties the column, which a link
    // deletion depends on.
    return QStringLiteral("UPDATE KORVA_VEN.PEDIDO\n"
                          "   SET ID_LINK = :ID_LINK, URL_LINK = :URL_LINK, SITUACAO = coalesce(:SITUACAO, SITUACAO),\n"
                          "       CARTAO_SITUACAO = :CARTAO_SITUACAO\n"
                          " WHERE SEQUENCIAL_PEDIDO = :SEQUENCIAL_PEDIDO");
}

// Dates of the acquirer come as UTC texts and are kept in the server's local time, the time
// of korva.sysdate(); a missing one is now.
QString historico()
{
    // The date texts need their zone, since a timestamptz cast reads one without it in the
    // session's time zone. The validity is date plus hours: 0 keeps the date, 360 adds 15 days.
    // make_interval is strict, so null hours give a null validity even though the date falls back
    // to now. Cents become a decimal amount, 12345 to 123.45. The ids come from a sequence, and
    // pedido takes the highest one as the newest row.
    return QStringLiteral(
        "INSERT INTO KORVA_VEN.HISTORICO_TRANSACAO_CARTAO\n"
        "  (ID_HISTORICO_TRANSACAO_CARTAO, SEQUENCIAL_PEDIDO, OPERACAO, DATA, DATA_EVENTO, VIGENCIA_AUTORIZACAO, VALOR,\n"
        "   STATUS, BANDEIRA, CODIGO_AUTORIZACAO, LINK_PREAUTORIZACAO)\n"
        "VALUES (nextval('korva_ven.sq_historico_transacao_cartao'), :SEQUENCIAL_PEDIDO, :OPERACAO, korva.sysdate(),\n"
        "        coalesce((CAST(:DATA_EVENTO_UTC AS timestamptz) AT TIME ZONE current_setting('TimeZone'))::timestamp(0),\n"
        "                 korva.sysdate()),\n"
        "        coalesce((CAST(:VIGENCIA_UTC AS timestamptz) AT TIME ZONE current_setting('TimeZone'))::timestamp(0),\n"
        "                 korva.sysdate()) + make_interval(hours => CAST(:VIGENCIA_HORAS AS integer)),\n"
        "        round(CAST(:VALOR_CENTAVOS AS numeric) / 100, 2), :STATUS, :BANDEIRA, :CODIGO_AUTORIZACAO, :LINK_PREAUTORIZACAO)");
}

QString notificacaoLink()
{
    // GravaRetornoLink runs it inside its transaction, so a failure here also undoes the link
    // columns and the history row.
    return QStringLiteral("SELECT korva_ven.pkg_pedido_inserir_notificacao_link_pgto(:SEQUENCIAL_PEDIDO)");
}

QString pedidoPagamentoLink()
{
    // SITUACAO has no coalesce here, unlike in pedidoLink, so the caller has to bind a value.
    return QStringLiteral("UPDATE KORVA_VEN.PEDIDO\n"
                          "   SET ORDER_NUMBER_LINK = coalesce(:ORDER_NUMBER_LINK, ORDER_NUMBER_LINK), SITUACAO = :SITUACAO,\n"
                          "       CARTAO_SITUACAO = :CARTAO_SITUACAO, DATA_ALTERACAO = korva.sysdate()\n"
                          " WHERE SEQUENCIAL_PEDIDO = :SEQUENCIAL_PEDIDO");
}

QString pedidoCartaoSituacao()
{
    // IS DISTINCT FROM treats null as a comparable value. With <>, a row whose state is null would
    // not match and would stay null.
    return QStringLiteral("UPDATE KORVA_VEN.PEDIDO SET CARTAO_SITUACAO = :CARTAO_SITUACAO\n"
                          " WHERE SEQUENCIAL_PEDIDO = :SEQUENCIAL_PEDIDO AND CARTAO_SITUACAO IS DISTINCT FROM :CARTAO_SITUACAO");
}

QString pedidoCartaoTransacao()
{
    return QStringLiteral("UPDATE KORVA_VEN.PEDIDO SET CARTAO_SITUACAO = :CARTAO_SITUACAO WHERE SEQUENCIAL_PEDIDO = :SEQUENCIAL_PEDIDO");
}

// GravaRetornoPagamentoLink runs one statement before its transaction and the other after it, on
// failure too.
QString replicacao(bool ligar)
{
    return ligar ? QStringLiteral("SELECT KORVA.PKG_RPL_ENABLE_REPLICATION_MODE()")
                 : QStringLiteral("SELECT KORVA.PKG_RPL_DISABLE_REPLICATION_MODE()");
}

} // namespace korva::payments::sql
