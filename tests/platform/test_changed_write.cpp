// The modify statement of a guarded update cut down to the assignments an edit changed.
#include "platform/db/changed_write.h"
#include <gtest/gtest.h>
#include <QSet>

using korva::db::changedAssignments;

TEST(ChangedWrite, KeepsOnlyTheAssignmentsOfChangedFields)
{
    const QString sql = QStringLiteral("/*PRG*/ UPDATE T SET A = :A, B = COALESCE(:B, 0), C = CONCAT(:C, ',', :D),\n"
                                       "  E = (SELECT MAX(X) FROM Y WHERE Y.K = :E), F = LOCALTIMESTAMP, G = 'WHERE, x'\n"
                                       " WHERE K = :OLD_K AND L = ','");
    struct Case {
        QSet<QString> changed;
        const char* expected;   // empty: nothing to write
    } cases[] = {
        {{}, ""},
        {{"A"}, "/*PRG*/ UPDATE T SET A = :A, F = LOCALTIMESTAMP, G = 'WHERE, x'\nWHERE K = :OLD_K AND L = ','"},
        {{"B"}, "/*PRG*/ UPDATE T SET B = COALESCE(:B, 0), F = LOCALTIMESTAMP, G = 'WHERE, x'\nWHERE K = :OLD_K AND L = ','"},
        {{"D"}, "/*PRG*/ UPDATE T SET C = CONCAT(:C, ',', :D), F = LOCALTIMESTAMP, G = 'WHERE, x'\nWHERE K = :OLD_K AND L = ','"},
        {{"E", "A"}, "/*PRG*/ UPDATE T SET A = :A, E = (SELECT MAX(X) FROM Y WHERE Y.K = :E), F = LOCALTIMESTAMP, "
                     "G = 'WHERE, x'\nWHERE K = :OLD_K AND L = ','"},
        {{"K"}, ""},   // the key's old value is no assignment
    };
    for (const Case& c : cases)
        EXPECT_EQ(changedAssignments(sql, [&](const QString& p) { return c.changed.contains(p.toUpper()); }).toStdString(),
                  c.expected)
            << c.expected;
    // A text without a SET list (a call, a no-op) is written whole.
    const QString call = QStringLiteral("SELECT 1 WHERE FALSE");
    EXPECT_EQ(changedAssignments(call, [](const QString&) { return false; }).toStdString(), call.toStdString());
}
