#include "platform/db/changed_write.h"
#include "platform/db/sql_lexer.h"
#include <QStringList>
#include <vector>

namespace korva::db {

namespace {

bool isWord(QStringView sql, const SqlToken& t, const char* word)
{
    return t.kind == SqlTokenKind::Word && sql.mid(t.begin, t.length).compare(QLatin1String(word), Qt::CaseInsensitive) == 0;
}

struct Assignment {
    int begin = 0, end = 0;
    bool anyParameter = false;   // names a new value
    bool changed = false;
};

} // namespace

QString changedAssignments(const QString& modifySql, const std::function<bool(const QString& parameter)>& changed)
{
    const QStringView sql(modifySql);
    const std::vector<SqlToken> tokens = lexSql(sql);
    int depth = 0;
    int setEnd = -1, listEnd = int(sql.size());
    std::vector<Assignment> list;
    for (const SqlToken& t : tokens) {
        const QStringView text = sql.mid(t.begin, t.length);
        if (t.kind == SqlTokenKind::Punctuation && text == u"(")
            ++depth;
        else if (t.kind == SqlTokenKind::Punctuation && text == u")")
            --depth;
        if (depth != 0)
            continue;
        if (setEnd < 0) {
            if (isWord(sql, t, "SET")) {
                setEnd = t.begin + t.length;
                list.push_back({setEnd, setEnd});
            }
            continue;
        }
        if (isWord(sql, t, "WHERE") || isWord(sql, t, "RETURNING") || isWord(sql, t, "FROM")) {
            listEnd = t.begin;
            break;
        }
        if (t.kind == SqlTokenKind::Punctuation && text == u",") {
            list.back().end = t.begin;
            list.push_back({t.begin + 1, t.begin + 1});
        }
    }
    if (setEnd < 0)
        return modifySql;
    list.back().end = listEnd;
    // The parameters each assignment names.
    for (const SqlToken& t : tokens) {
        if (t.kind != SqlTokenKind::Parameter || t.begin < setEnd || t.begin >= listEnd)
            continue;
        const QString name = sql.mid(t.begin + 1, t.length - 1).toString();
        if (name.startsWith(QLatin1String("OLD_"), Qt::CaseInsensitive))
            continue;
        for (Assignment& a : list)
            if (t.begin >= a.begin && t.begin < a.end) {
                a.anyParameter = true;
                a.changed = a.changed || changed(name);
            }
    }
    QStringList kept;
    bool any = false;
    for (const Assignment& a : list) {
        any = any || a.changed;
        if (a.changed || !a.anyParameter)
            kept << sql.mid(a.begin, a.end - a.begin).trimmed().toString();
    }
    if (!any)
        return {};
    return sql.left(setEnd).toString() + QLatin1Char(' ') + kept.join(QStringLiteral(", ")) + QLatin1Char('\n') +
           sql.mid(listEnd).toString();
}

} // namespace korva::db
