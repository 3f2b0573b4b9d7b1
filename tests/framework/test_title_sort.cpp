/*
 * Checks how a sort order is written into an SQL statement held as a list of lines, with no
 * database involved. The functions take the old lines and return new ones, so one result can be
 * fed into the next call, which is how the change of direction is tested. Marker comments in the
 * text steer the work: what follows the last ORDER BY marker is replaced, and what precedes it is
 * kept. One family toggles a direction and wraps statements without a marker; the other puts in a
 * ready ORDER BY line and adds a WHERE marker by a chosen rule.
 */
#include "core/framework/title_sort.h"
#include <gtest/gtest.h>

using namespace korva::framework::sort;

static QStringList L(std::initializer_list<const char*> lines)
{
    QStringList out;
    for (const char* l : lines)
        out << QString::fromUtf8(l);
    return out;
}

TEST(TitleSort, QuotedIdentifierDoublesQuotes)
{
    EXPECT_EQ(quoteIdentifier(QStringLiteral("codigo")), QStringLiteral("\"codigo\""));
    // An inner quote is doubled, so a"b becomes "a""b" and cannot end the identifier.
    EXPECT_EQ(quoteIdentifier(QStringLiteral("a\"b")), QStringLiteral("\"a\"\"b\""));
}

TEST(TitleSort, ToggleWrapsThenAlternatesDirection)
{
    const QStringList base = L({"SELECT codigo, nome", "  FROM korva.teste_cadastro"});
    // Without a marker the whole statement becomes a subquery named X, so the outer ORDER BY
    // refers to its result columns. Two lines become five.
    QStringList first = toggleSortSql(base, QStringLiteral("\"nome\""));
    EXPECT_EQ(first, L({"SELECT * FROM (SELECT codigo, nome", "  FROM korva.teste_cadastro", ") X", "/* Clausula ORDER BY */",
                        "ORDER BY \"nome\" ASC /* ORDER ASC */"}));
    // The marker written by the first call is found now, so nothing is wrapped again; only the
    // last line changes, from ASC to DESC.
    QStringList second = toggleSortSql(first, QStringLiteral("\"nome\""));
    EXPECT_EQ(second, L({"SELECT * FROM (SELECT codigo, nome", "  FROM korva.teste_cadastro", ") X", "/* Clausula ORDER BY */",
                         "ORDER BY \"nome\" DESC /* ORDER DESC */"}));
    QStringList third = toggleSortSql(second, QStringLiteral("\"nome\""));
    EXPECT_EQ(third.last(), QStringLiteral("ORDER BY \"nome\" ASC /* ORDER ASC */"));
    // Direction is remembered together with the column: another column starts at ASC even though
    // the previous sort was DESC.
    QStringList other = toggleSortSql(second, QStringLiteral("\"codigo\""));
    EXPECT_EQ(other.last(), QStringLiteral("ORDER BY \"codigo\" ASC /* ORDER ASC */"));
    EXPECT_EQ(other.size(), 5);
}

TEST(TitleSort, ToggleCutsAtAnExistingMarker)
{
    const QStringList base = L({"SELECT codigo FROM t", "/* Clausula WHERE */", "WHERE codigo > 0", "/* Clausula ORDER BY */",
                                "ORDER BY 1"});
    // A marker already in the statement prevents the wrapping. Lines up to it stay, the WHERE part
    // included, and ORDER BY 1 gives way to the new order.
    EXPECT_EQ(toggleSortSql(base, QStringLiteral("\"codigo\"")),
              L({"SELECT codigo FROM t", "/* Clausula WHERE */", "WHERE codigo > 0", "/* Clausula ORDER BY */",
                 "ORDER BY \"codigo\" ASC /* ORDER ASC */"}));
    // OrdenaPorColuna: always ascending, without direction text.
    EXPECT_EQ(toggleSortSql(base, QStringLiteral("\"codigo\""), true).last(), QStringLiteral("ORDER BY \"codigo\""));
}

TEST(TitleSort, LineVariantsAddTheWhereMarkerByTheirRule)
{
    const QStringList noMarkers = L({"SELECT codigo FROM t"});
    // The added WHERE marker stands before the ORDER BY marker with no condition after it, which
    // is still valid SQL because it is a comment.
    EXPECT_EQ(lineSortSql(noMarkers, QStringLiteral("ORDER BY \"codigo\""), WhereMarker::WhenNoWhereMarker),
              L({"SELECT codigo FROM t", "/* Clausula WHERE */", "/* Clausula ORDER BY */", "ORDER BY \"codigo\""}));
    EXPECT_EQ(lineSortSql(noMarkers, QStringLiteral("ORDER BY \"codigo\""), WhereMarker::Never),
              L({"SELECT codigo FROM t", "/* Clausula ORDER BY */", "ORDER BY \"codigo\""}));

    // Only an ORDER BY marker: the newer list form adds the WHERE marker, the record and
    // consultation forms do not (they found an ORDER BY marker).
    const QStringList orderOnly = L({"SELECT codigo FROM t", "/* Clausula ORDER BY */", "ORDER BY 1", "-- tail"});
    // Everything behind the marker goes, so "-- tail" disappears along with the old ORDER BY 1.
    EXPECT_EQ(lineSortSql(orderOnly, QStringLiteral("ORDER BY \"x\""), WhereMarker::WhenNoWhereMarker),
              L({"SELECT codigo FROM t", "/* Clausula WHERE */", "/* Clausula ORDER BY */", "ORDER BY \"x\""}));
    EXPECT_EQ(lineSortSql(orderOnly, QStringLiteral("ORDER BY \"x\""), WhereMarker::WhenNoOrderByMarker),
              L({"SELECT codigo FROM t", "/* Clausula ORDER BY */", "ORDER BY \"x\""}));
    // With neither marker present this rule adds the WHERE marker too, so it differs from
    // WhenNoWhereMarker only when an ORDER BY marker stands alone.
    EXPECT_EQ(lineSortSql(noMarkers, QStringLiteral("ORDER BY \"x\""), WhereMarker::WhenNoOrderByMarker),
              L({"SELECT codigo FROM t", "/* Clausula WHERE */", "/* Clausula ORDER BY */", "ORDER BY \"x\""}));

    // The last marker line counts; a marker on the first line is never cut.
    const QStringList twice = L({"/* Clausula ORDER BY */ SELECT 1", "/* Clausula WHERE */", "/* Clausula ORDER BY */", "ORDER BY a",
                                 "/* Clausula ORDER BY */", "ORDER BY b"});
    // Markers stand at indexes 0, 2 and 4. The cut falls at 4, so "ORDER BY a" survives as
    // ordinary text, and the WHERE marker at index 1 keeps a second one from being added.
    EXPECT_EQ(lineSortSql(twice, QStringLiteral("ORDER BY c"), WhereMarker::WhenNoWhereMarker),
              L({"/* Clausula ORDER BY */ SELECT 1", "/* Clausula WHERE */", "/* Clausula ORDER BY */", "ORDER BY a",
                 "/* Clausula ORDER BY */", "ORDER BY c"}));
}
