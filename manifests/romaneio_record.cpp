/*
 * Holds the statements behind the cached manifest row and the rules for its starting values and
 * displayed state. One column list generates the update, the insert and the locking read, so the
 * three stay in step with each other and with what the list query selects. A query is first set up
 * with these statements, then bound to the filter, and only then opened by the caller. The invoice
 * and release flags and the situation that the list returns are the kind of values from which the
 * state, and through it the colour and caption, is derived.
 */
#include "manifests/romaneio_record.h"
#include "core/shared_routines.h"

namespace korva::manifests {

namespace {

// Columns that the update object writes, in the order of the modify statement.
const QStringList& writtenColumns()
{
    // A column added here enters the update, the insert and the locking read at once, and must
    // also be selected under the same name by romaneioListSql, since the statements take
    // parameters named after the columns. SEQUENCIAL_ROMANEIO is absent because it is the key: the
    // insert adds it separately and the update never changes it. Columns that are only read, such
    // as KM_INICIAL or DATA_BAIXA, stay out so that a save leaves them alone.
    static const QStringList cols{
        "CODIGO_EMPRESA", "SEQUENCIAL_TRANSPORTADORA", "DATA", "OBSERVACOES", "EXPORTACAO", "DATA_SAIDA", "FRETE",
        "EMBARCACAO", "DATA_REMESSA", "PLACA_VEICULO", "UF_PLACA", "PLACA_CARRETA", "PLACA_CARRETA2", "NUMERO_LACRE",
        "TIPO_TRANSPORTE", "CODIGO_VEICULO", "CODIGO_MOTORISTA", "CODIGO_ENTREGADOR", "CODIGO_ENTREGADOR2",
        "SEQUENCIAL_REGIAO_VENDA", "LIBERADO", "SEQUENCIAL_ROMANEIO_MESTRE", "OBSERVACAO_NOTA_GERAL", "EXPEDIDO",
        "VALOR_FRETE", "CARREGAMENTO", "ID_PESAGEM", "ID_CTE_PEDIDO", "SELO_FISCAL_NUMERO", "SELO_FISCAL_DIGITO",
        "SELO_FISCAL_SERIE", "LOCAL_EXPEDICAO", "ID_ARMAZEM_EXPORTACAO", "POSSUI_ROMANEIO_TRANSBORDO",
        "ID_SETOR_ENTREGA", "STATUS_MONITORAMENTO", "DATA_ENVIO_MONITORAMENTO", "USUARIO_ENVIO_MONITORAMENTO",
        "DATA_CANCELAMENTO_MONI", "USUARIO_CANCELAMENTO_MONI", "PROTOCOLO_ENVIO_MONI", "CODIGO_MODALIDADE_FRETE",
        "SITUACAO", "NUMERO_CONTAINER", "NUMERO_LACRE_AGENCIA", "HORARIO_SAIDA", "HORARIO_SAIDA_REMESSA",
        "ID_TIPO_OPERACAO_TRANSP"};
    return cols;
}

QString written(const QString& col)
{
    // These two flags are stored as 0 when the record holds null, so LIBERADO becomes
    // COALESCE(:LIBERADO, 0) while DATA stays :DATA. Update and insert both go through here and
    // therefore store the same value.
    if (col == QLatin1String("LIBERADO") || col == QLatin1String("EXPEDIDO"))
        return QStringLiteral("COALESCE(:") + col + QStringLiteral(", 0)");
    return QLatin1Char(':') + col;
}

} // namespace

// The parameters are those bindRomaneioFilter sets. Manifests flagged TRANSBORDO_CARGA = 1 are
// left out as rows of their own; their invoices show through the manifest named as their master.
QStringList romaneioListSql()
{
    // An invoice counts unless its order is a re-delivery order of that manifest.
    static const QString notaValida = QStringLiteral(
        "AND NOT EXISTS (SELECT 1 FROM KORVA_VEN.CONTROLE_PEDIDO_ENTREGAS CR"
        " JOIN KORVA_VEN.PEDIDO PR ON PR.SEQUENCIAL_PEDIDO = CR.SEQUENCIAL_PEDIDO"
        " WHERE CR.SEQUENCIAL_PEDIDO = NS.SEQUENCIAL_PEDIDO"
        " AND CR.SEQUENCIAL_ROMANEIO_REENTREGA = NS.SEQUENCIAL_ROMANEIO"
        " AND PR.SEQUENCIAL_ROMANEIO = NS.SEQUENCIAL_ROMANEIO AND COALESCE(PR.REENTREGA, 0) = 1)");
    // SEQUENCIAL_NOTASAIDA, ALTERA_TRANSBORDO and SEQUENCIAL_NOTA_REENTREGA are 0/1 flags despite
    // their names, while CONSULTA_SEFAZ and POSSUI_PEDIDO_SEM_FATURAR are counts. OFFSET 0 keeps
    // PostgreSQL from merging the NF subquery into the outer query, where each use of a flag could
    // repeat its existence tests. SITUACAO_INTEGRACAO looks at the sent and cancelled statuses
    // before the carrier's setting, so a manifest already sent still reads 'Enviado' when the
    // carrier does not use monitoring. The date filter ends before DATA_FINAL + 1, which keeps the
    // whole last day.
    QStringList sql{
        "SELECT /*PRG # 4232*/",
        "       R.SEQUENCIAL_ROMANEIO, R.CODIGO_EMPRESA, R.DATA, R.DATA_SAIDA, R.DATA_REMESSA, R.HORARIO_SAIDA,",
        "       R.HORARIO_SAIDA_REMESSA, R.SEQUENCIAL_TRANSPORTADORA, R.TIPO_TRANSPORTE, R.CODIGO_VEICULO,",
        "       R.PLACA_VEICULO, R.UF_PLACA, R.PLACA_CARRETA, R.PLACA_CARRETA2, R.CODIGO_MOTORISTA,",
        "       R.CODIGO_ENTREGADOR, R.CODIGO_ENTREGADOR2, R.SEQUENCIAL_REGIAO_VENDA, R.ID_SETOR_ENTREGA,",
        "       R.OBSERVACOES, R.OBSERVACAO_NOTA_GERAL, R.EXPORTACAO, R.FRETE, R.VALOR_FRETE,",
        "       R.CODIGO_MODALIDADE_FRETE, R.EMBARCACAO, R.NUMERO_LACRE, R.NUMERO_CONTAINER, R.NUMERO_LACRE_AGENCIA,",
        "       R.CARREGAMENTO, R.SELO_FISCAL_NUMERO, R.SELO_FISCAL_DIGITO, R.SELO_FISCAL_SERIE, R.LIBERADO,",
        "       R.EXPEDIDO, R.LOCAL_EXPEDICAO, R.ID_ARMAZEM_EXPORTACAO, R.ID_PESAGEM, R.ID_CTE_PEDIDO,",
        "       R.ID_TIPO_OPERACAO_TRANSP, R.SEQUENCIAL_ROMANEIO_MESTRE,",
        "       COALESCE(R.TRANSBORDO_CARGA, 0) TRANSBORDO_CARGA,",
        "       COALESCE(R.POSSUI_ROMANEIO_TRANSBORDO, 0) POSSUI_ROMANEIO_TRANSBORDO,",
        "       R.SITUACAO, R.DATA_CANCELAMENTO, R.USUARIO_CANCELAMENTO, R.ID_MOTIVO_CANCELAMENTO, R.USUARIO_VISTO,",
        "       COALESCE(R.STATUS_MONITORAMENTO, 'P') STATUS_MONITORAMENTO, R.DATA_ENVIO_MONITORAMENTO,",
        "       R.USUARIO_ENVIO_MONITORAMENTO, R.PROTOCOLO_ENVIO_MONI, R.DATA_CANCELAMENTO_MONI,",
        "       R.USUARIO_CANCELAMENTO_MONI, R.KM_INICIAL, R.KM_FINAL, R.DATA_BAIXA, R.USUARIO_BAIXA, R.DATA_VISTO,",
        "       R.VALE, R.DATA_RETORNO, R.DATA_FINANCEIRO,",
        "       NF.SEQUENCIAL_NOTASAIDA, NF.ALTERA_TRANSBORDO, NF.SEQUENCIAL_NOTA_REENTREGA,",
        "       CASE WHEN NF.SEQUENCIAL_NOTA_REENTREGA > 0 THEN NF.SEQUENCIAL_NOTA_REENTREGA",
        "            ELSE NF.SEQUENCIAL_NOTASAIDA END SEQUENCIAL_NOTA_SAIDA,",
        "       PD.CONSULTA_SEFAZ, PD.POSSUI_PEDIDO_SEM_FATURAR,",
        "       (SELECT RV.NOME FROM KORVA_FIN.REGIAO_VENDA RV WHERE RV.SEQUENCIAL_REGIAO_VENDA = R.SEQUENCIAL_REGIAO_VENDA)",
        "         NOME_REGIAO, SUBSTR(R.OBSERVACOES, 1, 100) OBS_CARGA,",
        "       CONCAT(COALESCE(M.PLACA_VEICULO, ' '), ' - ', COALESCE(MM.NOME, ' ')) DESCRICAO_ROMANEIO_MESTRE,",
        "       CASE WHEN R.EXPORTACAO = 0 THEN 'N' ELSE 'S' END DESCRICAO_EXPORTACAO,",
        "       T.RAZAO_SOCIAL RAZAO_SOCIAL_TRANSPORTADORA,",
        "       (SELECT F.NOME FROM KORVA_RH.FUNCIONARIO F WHERE F.CODIGO_FUNCIONARIO = R.CODIGO_MOTORISTA) MOTORISTA_NOME,",
        "       (SELECT F.NOME FROM KORVA_RH.FUNCIONARIO F WHERE F.CODIGO_FUNCIONARIO = R.CODIGO_ENTREGADOR) ENTREGADOR_NOME,",
        "       (SELECT F.NOME FROM KORVA_RH.FUNCIONARIO F WHERE F.CODIGO_FUNCIONARIO = R.CODIGO_ENTREGADOR2) ENTREGADOR_NOME2,",
        "       SUBSTR(KORVA_FRO.DESCRICAO_EQUIPAMENTO(R.CODIGO_VEICULO), 1, 100) VEICULO_DESCRICAO,",
        "       CONCAT(TRIM(PE.PLACA), ' - ', TO_CHAR(PE.DATA_TARA, 'DD/MM/YYYY HH24:MI:SS')) DESCRICAO_PESAGEM,",
        "       (SELECT AE.NOME FROM KORVA_VEN.ARMAZEM_EXPORTACAO AE WHERE AE.ID_ARMAZEM_EXPORTACAO = R.ID_ARMAZEM_EXPORTACAO)",
        "         NOME_ARMAZEM, SE.CODIGO_SETOR_ENTREGA, SE.DESCRICAO DESCRICAO_SETOR_ENTREGA,",
        "       CASE WHEN R.SEQUENCIAL_TRANSPORTADORA IS NULL THEN NULL",
        "            WHEN COALESCE(R.STATUS_MONITORAMENTO, 'P') = 'A' THEN 'Enviado'",
        "            WHEN COALESCE(R.STATUS_MONITORAMENTO, 'P') = 'M' THEN 'Enviado Manualmente'",
        "            WHEN COALESCE(R.STATUS_MONITORAMENTO, 'P') = 'C' THEN 'Cancelado'",
        "            WHEN COALESCE(T.UTILIZA_SISTEMA_MONITORAMENTO, 0) = 0 THEN NULL",
        "            ELSE 'Pendente' END SITUACAO_INTEGRACAO,",
        "       T.UTILIZA_SISTEMA_MONITORAMENTO,",
        "       CASE ST.SITUACAO WHEN 'P' THEN 'Pendente' WHEN 'E' THEN 'Enviado' ELSE 'N/A' END SITUACAO_SAFETRACE,",
        "       CASE R.SITUACAO WHEN 'A' THEN 'APROVADO' WHEN 'C' THEN 'CANCELADO' END DESC_SITUACAO_ROMANEIO,",
        "       (SELECT MC.DESCRICAO FROM KORVA_VEN.MOTIVO_CANCELAMENTO_ROMANEIO MC",
        "         WHERE MC.ID_MOTIVO_CANCELAMENTO = R.ID_MOTIVO_CANCELAMENTO) MOTIVO_CANCELAMENTO",
        "  FROM KORVA_VEN.ROMANEIO R",
        "  LEFT JOIN KORVA_VEN.TRANSPORTADORA T ON T.SEQUENCIAL_TRANSPORTADORA = R.SEQUENCIAL_TRANSPORTADORA",
        "  LEFT JOIN KORVA_VEN.ROMANEIO M ON M.SEQUENCIAL_ROMANEIO = R.SEQUENCIAL_ROMANEIO_MESTRE",
        "  LEFT JOIN KORVA_RH.FUNCIONARIO MM ON MM.CODIGO_FUNCIONARIO = M.CODIGO_MOTORISTA",
        "  LEFT JOIN KORVA_PEC.PESAGEM PE ON PE.ID_PESAGEM = R.ID_PESAGEM",
        "  LEFT JOIN KORVA_VEN.SETOR_ENTREGA SE ON SE.ID_SETOR_ENTREGA = R.ID_SETOR_ENTREGA",
        "  LEFT JOIN KORVA_VEN.SAFETRACE ST ON ST.SEQUENCIAL_ROMANEIO = R.SEQUENCIAL_ROMANEIO",
        // Invoices of the load and of its transshipment children, leaving out those of
        // orders delivered again on another manifest; existence tests stop at the first.
        " CROSS JOIN LATERAL (",
        "       SELECT CASE WHEN R.SEQUENCIAL_ROMANEIO_MESTRE IS NULL AND EXISTS (",
        "                          SELECT 1 FROM KORVA_MAT.NOTA_SAIDA NS",
        "                           WHERE NS.SEQUENCIAL_ROMANEIO = R.SEQUENCIAL_ROMANEIO /*NOTA_VALIDA*/)",
        "                   OR EXISTS (",
        "                          SELECT 1 FROM KORVA_VEN.ROMANEIO C",
        "                            JOIN KORVA_MAT.NOTA_SAIDA NS ON NS.SEQUENCIAL_ROMANEIO = C.SEQUENCIAL_ROMANEIO",
        "                           WHERE C.SEQUENCIAL_ROMANEIO_MESTRE = R.SEQUENCIAL_ROMANEIO /*NOTA_VALIDA*/)",
        "                   THEN 1 ELSE 0 END SEQUENCIAL_NOTASAIDA,",
        "              CASE WHEN R.SEQUENCIAL_ROMANEIO_MESTRE IS NULL AND EXISTS (",
        "                          SELECT 1 FROM KORVA_MAT.NOTA_SAIDA NS",
        "                           WHERE NS.SEQUENCIAL_ROMANEIO = R.SEQUENCIAL_ROMANEIO",
        "                             AND NS.SITUACAO = 'I' /*NOTA_VALIDA*/)",
        "                   OR EXISTS (",
        "                          SELECT 1 FROM KORVA_VEN.ROMANEIO C",
        "                            JOIN KORVA_MAT.NOTA_SAIDA NS ON NS.SEQUENCIAL_ROMANEIO = C.SEQUENCIAL_ROMANEIO",
        "                           WHERE C.SEQUENCIAL_ROMANEIO_MESTRE = R.SEQUENCIAL_ROMANEIO",
        "                             AND NS.SITUACAO = 'I' /*NOTA_VALIDA*/)",
        "                   THEN 1 ELSE 0 END ALTERA_TRANSBORDO,",
        "              CASE WHEN EXISTS (SELECT 1 FROM KORVA_VEN.CONTROLE_PEDIDO_ENTREGAS CE",
        "                                 WHERE CE.SEQUENCIAL_ROMANEIO = R.SEQUENCIAL_ROMANEIO AND CE.SITUACAO = 'F'",
        "                                   AND EXISTS (SELECT 1 FROM KORVA_MAT.NOTA_SAIDA NE",
        "                                                WHERE NE.SEQUENCIAL_PEDIDO = CE.SEQUENCIAL_PEDIDO))",
        "                     OR EXISTS (SELECT 1 FROM KORVA_VEN.CONTROLE_PEDIDO_ENTREGAS CE",
        "                                 WHERE CE.SEQUENCIAL_ROMANEIO_REENTREGA = R.SEQUENCIAL_ROMANEIO AND CE.SITUACAO = 'F'",
        "                                   AND EXISTS (SELECT 1 FROM KORVA_MAT.NOTA_SAIDA NE",
        "                                                WHERE NE.SEQUENCIAL_PEDIDO = CE.SEQUENCIAL_PEDIDO))",
        "                   THEN 1 ELSE 0 END SEQUENCIAL_NOTA_REENTREGA",
        "        OFFSET 0) NF",
        // Orders of the load, and those with a live item and no invoice yet; the invoices
        // issued on this manifest answer for most orders at once, the others are probed.
        " CROSS JOIN LATERAL (",
        "       SELECT COUNT(*) CONSULTA_SEFAZ,",
        "              COUNT(*) FILTER (WHERE NM.SEQUENCIAL_PEDIDO IS NULL",
        "                                 AND NOT EXISTS (SELECT 1 FROM KORVA_MAT.NOTA_SAIDA NP",
        "                                                  WHERE NP.SEQUENCIAL_PEDIDO = P.SEQUENCIAL_PEDIDO)",
        "                                 AND EXISTS (SELECT 1 FROM KORVA_VEN.ITEM_PEDIDO I",
        "                                              WHERE I.SEQUENCIAL_PEDIDO = P.SEQUENCIAL_PEDIDO",
        "                                                AND COALESCE(I.ROTULO, ' ') <> 'CANCELADO'))",
        "              POSSUI_PEDIDO_SEM_FATURAR",
        "         FROM KORVA_VEN.PEDIDO P",
        "         LEFT JOIN (SELECT DISTINCT NR.SEQUENCIAL_PEDIDO FROM KORVA_MAT.NOTA_SAIDA NR",
        "                     WHERE NR.SEQUENCIAL_ROMANEIO = R.SEQUENCIAL_ROMANEIO) NM",
        "           ON NM.SEQUENCIAL_PEDIDO = P.SEQUENCIAL_PEDIDO",
        "        WHERE P.SEQUENCIAL_ROMANEIO = R.SEQUENCIAL_ROMANEIO) PD",
        " WHERE R.SEQUENCIAL_ROMANEIO > 0",
        "   AND R.CODIGO_EMPRESA = :CODIGO_EMPRESA",
        "   AND R.DATA >= CAST(:DATA_INICIAL AS DATE) AND R.DATA < CAST(:DATA_FINAL AS DATE) + 1",
        "   AND COALESCE(R.TRANSBORDO_CARGA, 0) <> 1",
        "   AND R.SITUACAO = :SITUACAO",
        "   AND (:SEQUENCIAL_ROMANEIO = 0 OR R.SEQUENCIAL_ROMANEIO = :SEQUENCIAL_ROMANEIO)",
        "/* Clausula ORDER BY */",
        " ORDER BY R.SEQUENCIAL_ROMANEIO DESC",
    };
    // The marker stands in for a condition that begins with AND and refers to the alias NS, so it
    // may only follow another condition in a subquery that reads NOTA_SAIDA as NS. In the tests
    // over transshipment children, NS.SEQUENCIAL_ROMANEIO is the child's number, so the
    // re-delivery check applies to the child and not to its master.
    sql.replaceInStrings(QStringLiteral("/*NOTA_VALIDA*/"), notaValida);
    return sql;
}

db::UpdateSql romaneioUpdateSql()
{
    // Update, lock and delete find their row through :OLD_SEQUENCIAL_ROMANEIO, the insert through
    // the new number. The update's WHERE tests nothing but the key, so detecting a change made by
    // somebody else depends entirely on the locking read below.
    db::UpdateSql u;
    const QStringList& cols = writtenColumns();

    u.modifySql << QStringLiteral("UPDATE /*PRG # 4232*/ KORVA_VEN.ROMANEIO SET");
    // One assignment per line, with a comma after each but the last; a trailing comma before WHERE
    // would be a syntax error.
    for (int i = 0; i < cols.size(); ++i)
        u.modifySql << QStringLiteral("       %1 = %2%3").arg(cols[i], written(cols[i]), i + 1 < cols.size() ? "," : "");
    u.modifySql << QStringLiteral(" WHERE SEQUENCIAL_ROMANEIO = :OLD_SEQUENCIAL_ROMANEIO");

    // The key goes first in both lists, which then grow in pairs so that the nth value belongs to
    // the nth column. Its number must already be in the record, where applyNewRomaneioDefaults
    // puts it; the statement does not draw one.
    QStringList insCols{QStringLiteral("SEQUENCIAL_ROMANEIO")};
    QStringList insValues{QStringLiteral(":SEQUENCIAL_ROMANEIO")};
    for (const QString& c : cols) {
        // Skipped in names and values together, which keeps the two lists aligned. These two
        // columns are written by the update statement only.
        if (c == QLatin1String("NUMERO_CONTAINER") || c == QLatin1String("NUMERO_LACRE_AGENCIA"))
            continue;
        insCols << c;
        insValues << written(c);
    }
    u.insertSql << QStringLiteral("INSERT /*PRG # 4232*/ INTO KORVA_VEN.ROMANEIO (") << ("  " + insCols.join(", "))
                << QStringLiteral(") VALUES (") << ("  " + insValues.join(", ")) << QStringLiteral(")");

    // A save writes only over the row as it was read: the written columns, read as the list
    // reads them, must still hold what was read (or already what is written).
    QStringList stored;
    // The two COALESCE expressions must match those in romaneioListSql. A stored null in
    // STATUS_MONITORAMENTO was read by the list as 'P'; read here as a bare null, it would look
    // like a change by another user although nobody touched the row. The alias keeps the column
    // name, so the value can be matched to its field.
    for (const QString& c : cols) {
        if (c == QLatin1String("STATUS_MONITORAMENTO"))
            stored << QStringLiteral("COALESCE(R.STATUS_MONITORAMENTO, 'P') STATUS_MONITORAMENTO");
        else if (c == QLatin1String("POSSUI_ROMANEIO_TRANSBORDO"))
            stored << QStringLiteral("COALESCE(R.POSSUI_ROMANEIO_TRANSBORDO, 0) POSSUI_ROMANEIO_TRANSBORDO");
        else
            stored << QStringLiteral("R.") + c;
    }
    // FOR UPDATE holds the row until the transaction ends, so what was compared cannot change
    // before the write. That requires the lock and the write to run in the same transaction. An
    // empty result means that the row no longer exists.
    u.lockSql << QStringLiteral("SELECT /*PRG # 4232*/ ") + stored.join(QStringLiteral(", "))
              << QStringLiteral("  FROM KORVA_VEN.ROMANEIO R")
              << QStringLiteral(" WHERE R.SEQUENCIAL_ROMANEIO = :OLD_SEQUENCIAL_ROMANEIO")
              << QStringLiteral("   FOR UPDATE");

    // Removes the manifest row alone, by its key. Orders or child manifests that point to it are
    // not touched by this statement.
    u.deleteSql << QStringLiteral("DELETE /*PRG # 4232*/ FROM KORVA_VEN.ROMANEIO")
                << QStringLiteral(" WHERE SEQUENCIAL_ROMANEIO = :OLD_SEQUENCIAL_ROMANEIO");
    return u;
}

// Leaves the query closed and unbound: bindRomaneioFilter has to follow before it is opened.
void setupRomaneioQuery(db::Query& q, db::UpdateSql& upd)
{
    // The statements are stored in the caller's `upd`, and the query receives its address. Keep
    // that object alive, and at the same place, for as long as the query may save.
    q.setSql(romaneioListSql());
    upd = romaneioUpdateSql();
    q.setCachedUpdates(true);
    q.setUpdateObject(&upd);
}

void bindRomaneioFilter(db::Query& q, const db::Value& empresa, const QDate& dataInicial, const QDate& dataFinal,
                        qint64 numero, const QString& situacao)
{
    // A missing company is bound as 0 instead of null, so the filter remains an ordinary
    // comparison with a number.
    q.paramByName(QStringLiteral("CODIGO_EMPRESA")).setValue(empresa.isNull() ? db::Value(0) : db::Value(empresa.toInt64()));
    q.paramByName(QStringLiteral("DATA_INICIAL")).setAsDate(dataInicial);
    q.paramByName(QStringLiteral("DATA_FINAL")).setAsDate(dataFinal);
    // 0 switches the number filter off. Any other number narrows the list but does not replace the
    // remaining filters: a manifest outside the dates, or of another company or situation, is
    // still not found.
    q.paramByName(QStringLiteral("SEQUENCIAL_ROMANEIO")).setAsLargeInt(numero);
    // Compared for equality, so one situation is listed at a time, 'A' for approved or 'C' for
    // cancelled; there is no value that means both.
    q.paramByName(QStringLiteral("SITUACAO")).setAsString(situacao);
}

// Runs a query of its own on each call, which is why applyNewRomaneioDefaults accepts a value the
// caller has already read.
qint64 freteModalidadePadrao(const db::Value& empresa)
{
    db::Query q;
    q.setSql({QStringLiteral("SELECT FRETE_PADRAO FROM KORVA_VEN.PARAMETROS WHERE CODIGO_EMPRESA = :CODIGO_EMPRESA")});
    // A null company stays null here, unlike in bindRomaneioFilter. An SQL comparison with null
    // matches no row, so the result is then 0.
    q.paramByName(QStringLiteral("CODIGO_EMPRESA")).setValue(empresa.isNull() ? db::Value() : db::Value(empresa.toInt64()));
    q.open();
    // 0 stands for a company without a PARAMETROS row, and the caller cannot tell it from a stored
    // 0.
    return q.isEmpty() ? 0 : q.field(0).asLargeInt();
}

// Writes into the record the query currently stands on, so the caller must have started the new
// record first. DATA, the carrier and the vehicle are not set here. With LIBERADO 0 and SITUACAO
// 'A', a manifest without invoices gets the state EmMontagem.
void applyNewRomaneioDefaults(db::Query& q, const db::Value& empresa, std::optional<qint64> modalidadeFrete)
{
    // The freight default is looked up only when `modalidadeFrete` is empty; a supplied 0 counts
    // as a value and is kept. The manifest number is drawn last, so if an earlier step throws, no
    // number has been taken from the sequence.
    auto set = [&q](const char* name, const db::Value& v) { q.fieldByName(QString::fromLatin1(name)).setValue(v); };
    set("CODIGO_EMPRESA", empresa.isNull() ? db::Value() : db::Value(empresa.toInt64()));
    set("EXPORTACAO", 0);
    set("TIPO_TRANSPORTE", "PR");
    set("EXPEDIDO", 0);
    set("LIBERADO", 0);
    set("VALOR_FRETE", 0);
    set("LOCAL_EXPEDICAO", "L");
    set("POSSUI_ROMANEIO_TRANSBORDO", 0);
    set("SITUACAO", "A");
    set("CODIGO_MODALIDADE_FRETE", modalidadeFrete ? *modalidadeFrete : freteModalidadePadrao(empresa));
    set("SEQUENCIAL_ROMANEIO", qint64(core::ProximoValorSequencia(QStringLiteral("KORVA_VEN.SQ_ROMANEIO"))));
}

// The order of the tests is the precedence: cancelled beats invoiced, and invoiced beats released.
// A manifest with both the invoice flag and LIBERADO at 1 is Faturado, and with SITUACAO 'C' as
// well it is Cancelado.
RomaneioState romaneioState(const db::Value& sequencialNotaSaida, const db::Value& liberado, const db::Value& situacao)
{
    if (situacao.toString() == QLatin1String("C"))
        return RomaneioState::Cancelado;
    // Expects the 0/1 flag that the list computes, compared as text. A real invoice number such as
    // 5321 would not match and would fall through to the release test.
    if (sequencialNotaSaida.toString() == QLatin1String("1"))
        return RomaneioState::Faturado;
    if (liberado.toString() == QLatin1String("1"))
        return RomaneioState::Liberado;
    // Whatever none of the tests recognises ends up here, including a LIBERADO of 0.
    return RomaneioState::EmMontagem;
}

QColor romaneioStateColor(RomaneioState s)
{
    // No default branch, so compilers that check enum switches can report a state added without a
    // colour. The return after the switch serves values outside the enum and gives the same black
    // as Faturado.
    switch (s) {
    case RomaneioState::Faturado: return QColor(Qt::black);
    case RomaneioState::Liberado: return QColor(0, 128, 0);     // clGreen
    case RomaneioState::EmMontagem: return QColor(0, 0, 255);   // clBlue
    case RomaneioState::Cancelado: return QColor(255, 0, 0);    // clRed
    }
    return QColor(Qt::black);
}

QString romaneioStateCaption(RomaneioState s)
{
    // Has the same states as romaneioStateColor and must be extended together with it. A value
    // outside the enum yields an empty caption.
    switch (s) {
    case RomaneioState::Faturado: return QStringLiteral("Faturado");
    case RomaneioState::Liberado: return QStringLiteral("Liberado para Faturamento");
    case RomaneioState::EmMontagem: return QStringLiteral("Em Montagem");
    case RomaneioState::Cancelado: return QStringLiteral("Cancelado");
    }
    return {};
}

QColor romaneioSelectionColor()
{
    // Windows colour 6956042 is stored as BGR: 0x6A240A -> red 0x0A, green 0x24, blue 0x6A.
    return QColor(0x0A, 0x24, 0x6A);
}

} // namespace korva::manifests
