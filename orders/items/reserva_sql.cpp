/*
 * Lists and writes the box and pallet reservations of an order item. One fragment, kCaixasLivres,
 * defines a free box and serves both the dialogs' lists and the writers, so a reservation is
 * judged by the rule that offered it. A list can be stale by the time the user confirms; the
 * writers therefore lock the rows, test again what is free, insert what passes and report the rest
 * as taken. Locks come before the test, in ascending key order, and the work runs inside
 * runAsOneUnit.
 */
#include "orders/items/reserva_sql.h"
#include "platform/db/database.h"
#include "platform/db/one_unit.h"
#include "platform/db/query.h"
#include <QHash>
#include <algorithm>

namespace korva::orders::items::sql {

// Both selection statements carry this as a separate line, which a search swaps for its condition.
// Left in place it is a SQL comment and changes nothing.
const QString kFiltroReserva = QStringLiteral("/*FILTRO_RESERVA*/");

namespace {

// The boxes of a product that the dialogs offer (LE the box, PA its pallet, EA the pallet's
// address (else the box's), CA its cold room): old enough for the product's incubation, of a main
// product, on a pallet in stock at an address of a cold room for sale, in a warehouse of a company
// with parameters and outside its separation cold room, neither shipped nor cancelled, on a pallet
// without an open separation occurrence and without a reservation, and not reserved as a box (a
// cancelled reservation counts too). The product (one row, by its key) gives the latest production
// date as one value, and the warehouse with its company's parameters (one row each, by their keys)
// is a condition on the address: the statement is planned at every opening, and these keep the
// joins the server weighs few (a third of the planning time).
const char* kCaixasLivres =
    "  FROM KORVA_PCP.LOTE_ENTRADA LE\n"
    "  JOIN KORVA_PCP.PALLET PA ON PA.ID_PALLET = LE.ID_PALLET\n"
    "  JOIN KORVA_MAT.ENDERECO_ALMOXARIFADO EA\n"
    "    ON EA.ID_ENDERECO_ALMOXARIFADO = COALESCE(PA.ID_ENDERECO_ALMOXARIFADO, LE.ID_ENDERECO_ALMOXARIFADO)\n"
    "  JOIN KORVA_MAT.CAMARA CA ON CA.CODIGO_CAMARA = EA.ID_CAMARA\n"
    " WHERE LE.SEQUENCIAL_PRODUTO = :SEQUENCIAL_PRODUTO\n"
    "   AND COALESCE(LE.DATA_IMPRESSA, LE.DATA_ETIQUETA, LE.DATA_PRODUCAO)\n"
    "       <= (SELECT KORVA.SYSDATE() - COALESCE(PR.TEMPO_INCUBACAO, 0) * INTERVAL '1 hour'\n"
    "             FROM KORVA_VEN.PRODUTO PR WHERE PR.SEQUENCIAL_PRODUTO = :SEQUENCIAL_PRODUTO AND PR.PRINCIPAL = 1)\n"
    "   AND PA.SITUACAO IN ('C', 'I')\n"
    "   AND CA.NAO_DISPONIVEL_VENDA = 0\n"
    "   AND EXISTS (SELECT 1 FROM KORVA_MAT.ALMOXARIFADO AL\n"
    "                 JOIN KORVA_VEN.PARAMETROS PM ON PM.CODIGO_EMPRESA = AL.CODIGO_EMPRESA\n"
    "                WHERE AL.CODIGO_ALMOXARIFADO = EA.CODIGO_ALMOXARIFADO\n"
    "                  AND CA.CODIGO_CAMARA IS DISTINCT FROM PM.ID_CAMARA_SEPARACAO)\n"
    "   AND LE.EXPEDIDO = 0 AND LE.CANCELADO = 0\n"
    "   AND NOT EXISTS (SELECT 1 FROM KORVA_VEN.LOTE_SEPARACAO_OCORRENCIA SO\n"
    "                    WHERE SO.ID_PALLET = LE.ID_PALLET AND SO.DATA_ESTORNO IS NULL)\n"
    "   AND NOT EXISTS (SELECT 1 FROM KORVA_VEN.ITEM_RESERVA_PALLET RP WHERE RP.ID_PALLET = LE.ID_PALLET)\n"
    "   AND NOT EXISTS (SELECT 1 FROM KORVA_VEN.ITEM_RESERVA_CAIXA RC WHERE RC.ID_LOTE_ENTRADA = LE.ID_LOTE_ENTRADA)\n";

// A box's count: 1, or its QUANTIDADE for a product moved by lot.
const char* kQtdeCaixas = "CASE WHEN (SELECT PR.FORMA_MOVIMENTACAO FROM KORVA_VEN.PRODUTO PR"
                          " WHERE PR.SEQUENCIAL_PRODUTO = :SEQUENCIAL_PRODUTO) = 'L'"
                          " THEN COALESCE(LE.QUANTIDADE, 0) ELSE 1 END";

// Skipping empty parts drops the blank entry that the fragments' final line break would leave.
QStringList linhas(const QString& texto) { return texto.split(QLatin1Char('\n'), Qt::SkipEmptyParts); }

// The free boxes with the box count of each, for the pallet dialog and the pallet writer.
QString caixasLivresContadas()
{
    // The text ends inside the WHERE clause, so a caller can append more AND conditions before
    // closing the subquery, as reservaPallets does with its pallets. Its parameter
    // SEQUENCIAL_PRODUTO occurs several times and is bound by name.
    return QStringLiteral("SELECT LE.ID_PALLET, CA.DESCRICAO CAMARA, EA.DESCRICAO ENDERECO,\n"
                          "       COALESCE(LE.DATA_IMPRESSA, LE.DATA_ETIQUETA, LE.DATA_PRODUCAO) DATA_PRODUCAO,\n"
                          "       LE.DATA_VALIDADE, %1 QTDE_CAIXAS\n")
               .arg(QLatin1String(kQtdeCaixas)) +
           QLatin1String(kCaixasLivres);
}

// Writes a PostgreSQL array literal, so one text parameter carries a list of whatever length: 3
// and 7 give {3,7}. Order and duplicates are kept, which the inserts rely on.
QString arrayTexto(const std::vector<qint64>& v)
{
    QStringList s;
    for (qint64 n : v)
        s << QString::number(n);
    return QLatin1Char('{') + s.join(QLatin1Char(',')) + QLatin1Char('}');
}

std::vector<qint64> ascendentes(std::vector<qint64> v)
{
    // std::unique removes only neighbouring duplicates, so the sort has to come first: 7, 3, 7
    // becomes 3, 7.
    std::sort(v.begin(), v.end());
    v.erase(std::unique(v.begin(), v.end()), v.end());
    return v;
}

// The first column of every row of a statement run on `d`.
std::vector<qint64> coluna(db::Database& d, const QString& sql, const db::Params& params)
{
    db::Query q(nullptr, d.alias());
    q.setSqlText(sql);
    for (int i = 0; i < params.count(); ++i)
        q.paramByName(params.at(i).name()).setValue(params.at(i).value());
    // Opened as a query even for an INSERT, because the rows of its RETURNING clause are the
    // result.
    q.open();
    std::vector<qint64> r;
    for (int i = 0; i < q.recordCount(); ++i)
        r.push_back(q.valueAt(i, 0).toInt64());
    return r;
}

// Both writers call this before they test what is free, so two reservations touching the same
// pallet take turns. Locking in ascending order keeps two overlapping choices, such as 3, 7 and 7,
// 3, from each holding the pallet the other waits for. The row locks last until the transaction
// ends, so call it inside runAsOneUnit.
void travaPallets(db::Database& d, const std::vector<qint64>& pallets)
{
    d.exec(QStringLiteral("SELECT /*PRG#270*/ PA.ID_PALLET FROM KORVA_PCP.PALLET PA\n"
                          " WHERE PA.ID_PALLET = ANY (:PALLETS::numeric[])\n"
                          " ORDER BY PA.ID_PALLET FOR UPDATE"),
           {{QStringLiteral("PALLETS"), db::Value(arrayTexto(ascendentes(pallets)))}});
}

} // namespace

QStringList reservasPallet()
{
    // The left joins keep a reservation listed even when its pallet has no address. QTDE counts
    // the boxes of the item's product on the pallet without testing whether they are free, so it
    // may differ from QUANTIDADE_RESERVADA.
    return {
        QStringLiteral("SELECT /*PRG#270*/ RP.ID_ITEM_RESERVA_PALLET, RP.SEQUENCIAL_ITEM_PEDIDO, RP.ID_PALLET,"),
        QStringLiteral("       CA.DESCRICAO CAMARA, EA.DESCRICAO ENDERECO, RP.QUANTIDADE_RESERVADA,"),
        QStringLiteral("       (SELECT SUM(CASE WHEN PR.FORMA_MOVIMENTACAO = 'L' THEN COALESCE(LE.QUANTIDADE, 0) ELSE 1 END)"),
        QStringLiteral("          FROM KORVA_PCP.LOTE_ENTRADA LE"),
        QStringLiteral("          JOIN KORVA_VEN.PRODUTO PR ON PR.SEQUENCIAL_PRODUTO = LE.SEQUENCIAL_PRODUTO"),
        QStringLiteral("         WHERE LE.ID_PALLET = RP.ID_PALLET AND LE.SEQUENCIAL_PRODUTO = IT.SEQUENCIAL_PRODUTO) QTDE"),
        QStringLiteral("  FROM KORVA_VEN.ITEM_RESERVA_PALLET RP"),
        QStringLiteral("  LEFT JOIN KORVA_VEN.ITEM_PEDIDO IT ON IT.SEQUENCIAL_ITEM_PEDIDO = RP.SEQUENCIAL_ITEM_PEDIDO"),
        QStringLiteral("  LEFT JOIN KORVA_PCP.PALLET PA ON PA.ID_PALLET = RP.ID_PALLET"),
        QStringLiteral("  LEFT JOIN KORVA_MAT.ENDERECO_ALMOXARIFADO EA ON EA.ID_ENDERECO_ALMOXARIFADO = PA.ID_ENDERECO_ALMOXARIFADO"),
        QStringLiteral("  LEFT JOIN KORVA_MAT.CAMARA CA ON CA.CODIGO_CAMARA = EA.ID_CAMARA"),
        QStringLiteral(" WHERE RP.SEQUENCIAL_ITEM_PEDIDO = :SEQUENCIAL_ITEM_PEDIDO"),
        QStringLiteral(" ORDER BY RP.ID_ITEM_RESERVA_PALLET"),
    };
}

QStringList reservasCaixa()
{
    // Here the address falls back to the box's own when the pallet has none, as in the list of
    // free boxes. The left joins keep the reservation visible without a pallet or address.
    return {
        QStringLiteral("SELECT /*PRG#270*/ RC.ID_ITEM_RESERVA_CAIXA, RC.SEQUENCIAL_ITEM_PEDIDO, RC.ID_LOTE_ENTRADA,"),
        QStringLiteral("       LE.NUMERO_CAIXA, LE.ID_PALLET, CA.DESCRICAO CAMARA, EA.DESCRICAO ENDERECO"),
        QStringLiteral("  FROM KORVA_VEN.ITEM_RESERVA_CAIXA RC"),
        QStringLiteral("  LEFT JOIN KORVA_PCP.LOTE_ENTRADA LE ON LE.ID_LOTE_ENTRADA = RC.ID_LOTE_ENTRADA"),
        QStringLiteral("  LEFT JOIN KORVA_PCP.PALLET PA ON PA.ID_PALLET = LE.ID_PALLET"),
        QStringLiteral("  LEFT JOIN KORVA_MAT.ENDERECO_ALMOXARIFADO EA"),
        QStringLiteral("    ON EA.ID_ENDERECO_ALMOXARIFADO = COALESCE(PA.ID_ENDERECO_ALMOXARIFADO, LE.ID_ENDERECO_ALMOXARIFADO)"),
        QStringLiteral("  LEFT JOIN KORVA_MAT.CAMARA CA ON CA.CODIGO_CAMARA = EA.ID_CAMARA"),
        QStringLiteral(" WHERE RC.SEQUENCIAL_ITEM_PEDIDO = :SEQUENCIAL_ITEM_PEDIDO"),
        QStringLiteral(" ORDER BY RC.ID_ITEM_RESERVA_CAIXA"),
    };
}

QStringList totalReserva()
{
    // SUM over no rows is null, hence its COALESCE, while COUNT gives 0 by itself. Pallet
    // reservations of 30 and 12 plus 3 single boxes make 45; a single box counts as 1 whatever its
    // QUANTIDADE.
    return {
        QStringLiteral("SELECT /*PRG#270*/ COALESCE((SELECT SUM(RP.QUANTIDADE_RESERVADA) FROM KORVA_VEN.ITEM_RESERVA_PALLET RP"),
        QStringLiteral("                     WHERE RP.SEQUENCIAL_ITEM_PEDIDO = :SEQUENCIAL_ITEM_PEDIDO), 0)"),
        QStringLiteral("     + (SELECT COUNT(*) FROM KORVA_VEN.ITEM_RESERVA_CAIXA RC"),
        QStringLiteral("         WHERE RC.SEQUENCIAL_ITEM_PEDIDO = :SEQUENCIAL_ITEM_PEDIDO) TOTAL_RESERVA"),
    };
}

QStringList caixasLivres()
{
    // SELECIONADO starts as '0', so a reopened list comes up unticked. ORDER BY 5 means the fifth
    // column, the production date, so a column added before it shifts the sort. The row comparison
    // with box APOS must use the same keys in the same order as ORDER BY, or pages would skip or
    // repeat boxes; ID_LOTE_ENTRADA comes last to separate boxes with equal date and address.
    QStringList l{QStringLiteral("SELECT /*PRG#270*/ '0' SELECIONADO, LE.ID_LOTE_ENTRADA, LE.NUMERO_CAIXA, LE.SEQUENCIAL_PRODUTO,"),
                  QStringLiteral("       COALESCE(LE.DATA_IMPRESSA, LE.DATA_ETIQUETA, LE.DATA_PRODUCAO) DATA_PRODUCAO, LE.DATA_VALIDADE,"),
                  QStringLiteral("       CA.DESCRICAO CAMARA, EA.DESCRICAO ENDERECO, LE.ID_PALLET, EA.ID_ENDERECO_ALMOXARIFADO")};
    // A page: the boxes after box APOS in this order (null: from the first), LIMITE of them (null:
    // all). A null address sorts last, as in ORDER BY.
    l << linhas(QLatin1String(kCaixasLivres)) << kFiltroReserva
      << QStringLiteral("   AND (CAST(:APOS AS NUMERIC) IS NULL")
      << QStringLiteral("        OR (COALESCE(LE.DATA_IMPRESSA, LE.DATA_ETIQUETA, LE.DATA_PRODUCAO), EA.DESCRICAO IS NULL,")
      << QStringLiteral("            COALESCE(EA.DESCRICAO, ''), LE.ID_LOTE_ENTRADA)")
      << QStringLiteral("           > (SELECT COALESCE(L.DATA_IMPRESSA, L.DATA_ETIQUETA, L.DATA_PRODUCAO), E.DESCRICAO IS NULL,")
      << QStringLiteral("                     COALESCE(E.DESCRICAO, ''), L.ID_LOTE_ENTRADA")
      << QStringLiteral("                FROM KORVA_PCP.LOTE_ENTRADA L")
      << QStringLiteral("                LEFT JOIN KORVA_PCP.PALLET P ON P.ID_PALLET = L.ID_PALLET")
      << QStringLiteral("                LEFT JOIN KORVA_MAT.ENDERECO_ALMOXARIFADO E")
      << QStringLiteral("                  ON E.ID_ENDERECO_ALMOXARIFADO = COALESCE(P.ID_ENDERECO_ALMOXARIFADO, L.ID_ENDERECO_ALMOXARIFADO)")
      << QStringLiteral("               WHERE L.ID_LOTE_ENTRADA = :APOS))")
      << QStringLiteral(" ORDER BY 5, EA.DESCRICAO, LE.ID_LOTE_ENTRADA")
      << QStringLiteral(" LIMIT :LIMITE");
    return l;
}

QStringList palletsLivres()
{
    // Groups the free boxes by pallet, so DISPONIVEL leaves out boxes that fail the free test.
    // Here too ORDER BY 5 depends on the column order: it is the oldest production date.
    QStringList l{QStringLiteral("SELECT /*PRG#270*/ '0' SELECIONADO, LV.ID_PALLET, LV.CAMARA, LV.ENDERECO,"),
                  QStringLiteral("       MIN(LV.DATA_PRODUCAO) MENOR_DATA_PRODUCAO, MIN(LV.DATA_VALIDADE) MENOR_DATA_VALIDADE,"),
                  QStringLiteral("       SUM(LV.QTDE_CAIXAS) DISPONIVEL"),
                  QStringLiteral("  FROM (")};
    // WHERE 1 = 1 gives the search condition, which starts with AND, something to follow. The
    // marker stands before GROUP BY, so the filter picks rows before they are summed.
    l << linhas(caixasLivresContadas()) << QStringLiteral("       ) LV") << QStringLiteral(" WHERE 1 = 1") << kFiltroReserva
      << QStringLiteral(" GROUP BY LV.ID_PALLET, LV.CAMARA, LV.ENDERECO")
      << QStringLiteral(" ORDER BY 5, LV.ENDERECO, LV.ID_PALLET");
    return l;
}

// The alias has to match the statement the condition goes into: LE for boxes, LV for the pallet
// subquery.
QString filtroCaixa() { return QStringLiteral("   AND LE.NUMERO_CAIXA LIKE :PESQUISA"); }
// LIKE needs text, hence the cast; searching 12 finds pallets 12, 120 and 3125.
QString filtroPallet() { return QStringLiteral("   AND CAST(LV.ID_PALLET AS VARCHAR) LIKE :PESQUISA"); }

// Takes the reservation's own key, not the pallet's. Totals are summed from the remaining rows, so
// no counter needs adjusting.
void excluiReservaPallet(const db::Value& id)
{
    db::Database::find(QStringLiteral("Data_Base"))
        ->exec(QStringLiteral("DELETE FROM KORVA_VEN.ITEM_RESERVA_PALLET WHERE ID_ITEM_RESERVA_PALLET = :ID"),
               {{QStringLiteral("ID"), id}});
}

// The free-box test looks for a reservation row, so deleting the row lifts that bar and the box
// can be offered again if it passes the other conditions.
void excluiReservaCaixa(const db::Value& id)
{
    db::Database::find(QStringLiteral("Data_Base"))
        ->exec(QStringLiteral("DELETE FROM KORVA_VEN.ITEM_RESERVA_CAIXA WHERE ID_ITEM_RESERVA_CAIXA = :ID"),
               {{QStringLiteral("ID"), id}});
}

ResultadoCaixas reservaCaixas(db::Database& d, const db::Value& item, const db::Value& produto,
                              const std::vector<CaixaEscolhida>& caixas)
{
    ResultadoCaixas r;
    // Nothing chosen: return before opening a transaction.
    if (caixas.empty())
        return r;
    // The keys stay in the dialog's order here; sorted copies are made where rows are locked.
    std::vector<qint64> chaves, pallets;
    for (const CaixaEscolhida& c : caixas) {
        chaves.push_back(c.caixa);
        pallets.push_back(c.pallet);
    }
    db::runAsOneUnit(d, [&] {
        // Pallets are locked first because a pallet reservation also bars its boxes; a concurrent
        // reservaPallets on them must finish before the free test runs.
        travaPallets(d, pallets);
        // Locking in a statement of its own matters: under PostgreSQL's default isolation the
        // INSERT that follows sees what others committed while this one waited. The INSERT also
        // requires the box to be on one of the locked pallets, so a box moved elsewhere since the
        // list was read is refused.
        d.exec(QStringLiteral("SELECT /*PRG#270*/ LE.ID_LOTE_ENTRADA FROM KORVA_PCP.LOTE_ENTRADA LE\n"
                              " WHERE LE.ID_LOTE_ENTRADA = ANY (:CAIXAS::numeric[])\n"
                              " ORDER BY LE.ID_LOTE_ENTRADA FOR UPDATE OF LE"),
               {{QStringLiteral("CAIXAS"), db::Value(arrayTexto(ascendentes(chaves)))}});
        // in the dialog's order, so that the keys follow it
        r.reservadas = coluna(
            d,
            QStringLiteral("INSERT INTO KORVA_VEN.ITEM_RESERVA_CAIXA (SEQUENCIAL_ITEM_PEDIDO, ID_LOTE_ENTRADA, DATA_RESERVA,"
                           " USUARIO_RESERVA)\n"
                           "SELECT /*PRG#270*/ :SEQUENCIAL_ITEM_PEDIDO, LE.ID_LOTE_ENTRADA, KORVA.SYSDATE(), KORVA.USUARIO()\n") +
                QLatin1String(kCaixasLivres) +
                QStringLiteral("   AND LE.ID_LOTE_ENTRADA = ANY (:CAIXAS::numeric[])\n"
                               "   AND LE.ID_PALLET = ANY (:PALLETS::numeric[])\n"
                               " ORDER BY array_position(:CAIXAS::numeric[], LE.ID_LOTE_ENTRADA)\n"
                               "RETURNING ID_LOTE_ENTRADA"),
            {{QStringLiteral("SEQUENCIAL_ITEM_PEDIDO"), item},
             {QStringLiteral("SEQUENCIAL_PRODUTO"), produto},
             {QStringLiteral("CAIXAS"), db::Value(arrayTexto(chaves))},
             {QStringLiteral("PALLETS"), db::Value(arrayTexto(ascendentes(pallets)))}});
    });
    // What was asked for but not returned by the INSERT was refused. Asking for keys 11, 12 and 13
    // and getting back 11 and 13 reports box 12, by the number the user knows rather than its key.
    for (const CaixaEscolhida& c : caixas)
        if (std::find(r.reservadas.begin(), r.reservadas.end(), c.caixa) == r.reservadas.end())
            r.tomadas << c.numero;
    return r;
}

ResultadoPallets reservaPallets(db::Database& d, const db::Value& item, const db::Value& produto, double quantidade,
                                const std::vector<qint64>& pallets)
{
    ResultadoPallets r;
    if (pallets.empty())
        return r;
    const db::Params doItem{{QStringLiteral("SEQUENCIAL_ITEM_PEDIDO"), item}};
    db::runAsOneUnit(d, [&] {
        // Locking the item makes two pallet reservations for it run in turn, so the later one
        // counts what the earlier one reserved.
        d.exec(QStringLiteral("SELECT /*PRG#270*/ 1 FROM KORVA_VEN.ITEM_PEDIDO IT\n"
                              " WHERE IT.SEQUENCIAL_ITEM_PEDIDO = :SEQUENCIAL_ITEM_PEDIDO FOR UPDATE"),
               doItem);
        travaPallets(d, pallets);
        // Read only after the item lock; read earlier, two sessions could both see the same
        // shortage and reserve it twice.
        const db::Value reservado = d.scalar(totalReserva().join(QLatin1Char('\n')), doItem);
        db::Query livres(nullptr, d.alias());
        // Counts the free boxes afresh under the locks instead of relying on the figures the
        // dialog showed. A pallet with none left yields no row.
        livres.setSqlText(QStringLiteral("SELECT /*PRG#270*/ LV.ID_PALLET, SUM(LV.QTDE_CAIXAS) DISPONIVEL FROM (\n") +
                          caixasLivresContadas() +
                          QStringLiteral("   AND LE.ID_PALLET = ANY (:PALLETS::numeric[])\n"
                                         "       ) LV GROUP BY LV.ID_PALLET"));
        livres.paramByName(QStringLiteral("SEQUENCIAL_PRODUTO")).setValue(produto);
        livres.paramByName(QStringLiteral("PALLETS")).setValue(db::Value(arrayTexto(ascendentes(pallets))));
        livres.open();
        QHash<qint64, qint64> disponivel;
        for (int i = 0; i < livres.recordCount(); ++i)
            disponivel.insert(livres.valueAt(i, 0).toInt64(), inteiroReserva(livres.valueAt(i, 1).toDouble()));
        std::vector<PalletEscolhido> escolhidos;
        // Goes through the caller's list because the grouped query promises no order. A pallet
        // missing from the hash gets an empty optional, which caminhaPallets reports as taken.
        for (qint64 p : pallets)
            escolhidos.push_back({p, disponivel.contains(p) ? std::optional<qint64>(disponivel.value(p)) : std::nullopt});
        // For a quantity of 50 with 20 reserved, 30 are missing; chosen pallets with 24 and 40
        // free are then reserved for 24 and 6.
        const CaminhoPallets c =
            caminhaPallets(faltaReservar(quantidade, reservado.isNull() ? 0.0 : reservado.toDouble()), escolhidos);
        r.reservas = c.reservas;
        r.tomados = c.tomados;
        // Leaves only the lambda: the caller still gets the taken pallets, and nothing is
        // inserted.
        if (c.reservas.empty())
            return;
        // Two parallel arrays that unnest pairs by position, so they must not be sorted or
        // stripped of duplicates: {7,9} with {24,6} gives pallet 7 with 24 and pallet 9 with 6.
        std::vector<qint64> ps, qs;
        for (const ReservaPallet& rp : c.reservas) {
            ps.push_back(rp.pallet);
            qs.push_back(rp.quantidade);
        }
        // ORDEM inserts the rows in the walk's order. A pallet reserved for only part of its boxes
        // still leaves the free lists entirely, since the free test looks for a reservation row
        // and not for its quantity.
        d.exec(QStringLiteral("INSERT INTO KORVA_VEN.ITEM_RESERVA_PALLET (SEQUENCIAL_ITEM_PEDIDO, ID_PALLET, DATA_RESERVA,"
                              " USUARIO_RESERVA, QUANTIDADE_RESERVADA)\n"
                              "SELECT /*PRG#270*/ :SEQUENCIAL_ITEM_PEDIDO, R.ID_PALLET, KORVA.SYSDATE(), KORVA.USUARIO(), R.QUANTIDADE\n"
                              "  FROM unnest(:PALLETS::numeric[], :QUANTIDADES::numeric[]) WITH ORDINALITY R (ID_PALLET, QUANTIDADE, ORDEM)\n"
                              " ORDER BY R.ORDEM"),
               {{QStringLiteral("SEQUENCIAL_ITEM_PEDIDO"), item},
                {QStringLiteral("PALLETS"), db::Value(arrayTexto(ps))},
                {QStringLiteral("QUANTIDADES"), db::Value(arrayTexto(qs))}});
    });
    return r;
}

} // namespace korva::orders::items::sql
