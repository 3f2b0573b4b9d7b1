/*
 * Cuts an UPDATE statement down to the assignments an edit touched. planOf splits the text by its
 * tokens into head, assignments and tail, cachedPlan keeps that split per statement text, and
 * changedAssignments asks the caller about each parameter and joins what remains. The split
 * depends on the text alone, so one plan serves every edit made through the same statement.
 */
#include "platform/db/changed_write.h"
#include "platform/db/sql_lexer.h"
#include <QHash>
#include <QStringList>
#include <vector>

namespace korva::db {

namespace {

bool isWord(QStringView sql, const SqlToken& t, const char* word)
{
    return t.kind == SqlTokenKind::Word && sql.mid(t.begin, t.length).compare(QLatin1String(word), Qt::CaseInsensitive) == 0;
}

// A modify statement taken apart once: the text up to its SET, each assignment of the list
// with the new-value parameters it names, and the text after the list.
struct ModifyPlan {
    struct Assignment {
        QString text;
        QStringList parameters;   // ":FIELD" names, not ":OLD_FIELD"
    };
    bool hasSet = false;
    QString head, tail;
    std::vector<Assignment> list;
};

ModifyPlan planOf(const QString& modifySql)
{
    struct Span {
        int begin = 0, end = 0;
    };
    const QStringView sql(modifySql);
    const std::vector<SqlToken> tokens = lexSql(sql);
    int depth = 0;
    int setEnd = -1, listEnd = int(sql.size());
    std::vector<Span> spans;
    for (const SqlToken& t : tokens) {
        const QStringView text = sql.mid(t.begin, t.length);
        if (t.kind == SqlTokenKind::Punctuation && text == u"(")
            ++depth;
        else if (t.kind == SqlTokenKind::Punctuation && text == u")")
            --depth;
        // Inside parentheses nothing separates: the comma of COALESCE(:A, 0) does not split an
        // assignment, and a subquery's FROM or WHERE does not end the list.
        if (depth != 0)
            continue;
        if (setEnd < 0) {
            if (isWord(sql, t, "SET")) {
                // The first span opens right after SET; each top-level comma closes one span and
                // opens the next, and the last is closed at listEnd once the loop is over.
                setEnd = t.begin + t.length;
                spans.push_back({setEnd, setEnd});
            }
            continue;
        }
        if (isWord(sql, t, "WHERE") || isWord(sql, t, "RETURNING") || isWord(sql, t, "FROM")) {
            listEnd = t.begin;
            break;
        }
        if (t.kind == SqlTokenKind::Punctuation && text == u",") {
            spans.back().end = t.begin;
            spans.push_back({t.begin + 1, t.begin + 1});
        }
    }
    ModifyPlan plan;
    if (setEnd < 0)
        return plan;
    plan.hasSet = true;
    spans.back().end = listEnd;
    plan.head = sql.left(setEnd).toString();
    plan.tail = sql.mid(listEnd).toString();
    for (const Span& a : spans)
        plan.list.push_back({sql.mid(a.begin, a.end - a.begin).trimmed().toString(), {}});
    // The parameters each assignment names.
    for (const SqlToken& t : tokens) {
        // This pass ignores depth, so parameters within function calls count too. Those in the
        // tail are left out, as they belong to no assignment.
        if (t.kind != SqlTokenKind::Parameter || t.begin < setEnd || t.begin >= listEnd)
            continue;
        // The name is stored without its colon, and that is the form the changed callback
        // receives.
        const QString name = sql.mid(t.begin + 1, t.length - 1).toString();
        if (name.startsWith(QLatin1String("OLD_"), Qt::CaseInsensitive))
            continue;
        for (size_t i = 0; i < spans.size(); ++i)
            if (t.begin >= spans[i].begin && t.begin < spans[i].end)
                plan.list[i].parameters << name;
    }
    return plan;
}

// Screens save through the same few statements again and again: each is taken apart once.
const ModifyPlan& cachedPlan(const QString& modifySql)
{
    // One cache per thread, so no lock is needed. The returned reference lasts only until the next
    // insert or clear on that thread, so the changed callback must not call changedAssignments
    // itself.
    thread_local QHash<QString, ModifyPlan> plans;
    auto it = plans.constFind(modifySql);
    if (it != plans.constEnd())
        return *it;
    if (plans.size() >= 512)
        plans.clear();
    return *plans.insert(modifySql, planOf(modifySql));
}

} // namespace

QString changedAssignments(const QString& modifySql, const std::function<bool(const QString& parameter)>& changed)
{
    const ModifyPlan& plan = cachedPlan(modifySql);
    if (!plan.hasSet)
        return modifySql;
    QStringList kept;
    bool any = false;
    for (const ModifyPlan::Assignment& a : plan.list) {
        bool touched = false;
        for (const QString& p : a.parameters)
            touched = touched || changed(p);
        // Only a touched assignment justifies a write. For "A = :A, B = :B, N = N + 1" with B
        // changed, the list becomes "B = :B, N = N + 1"; with nothing changed the result is empty,
        // although N names no parameter.
        any = any || touched;
        if (touched || a.parameters.isEmpty())
            kept << a.text;
    }
    if (!any)
        return {};
    return plan.head + QLatin1Char(' ') + kept.join(QStringLiteral(", ")) + QLatin1Char('\n') + plan.tail;
}

} // namespace korva::db
