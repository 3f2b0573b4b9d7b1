// Rewriting of named parameters (":NAME") into the server's positional form ("$n").
#include "platform/db/query.h"
#include "platform/db/sql_lexer.h"
#include <QHash>

namespace korva::db {

namespace {

QString rewrite(const QString& sql, QStringList& found)
{
    found.clear();
    QString out;
    out.reserve(sql.size() + 16);
    const QStringView text(sql);
    for (const SqlToken& t : lexSql(text)) {
        if (t.kind != SqlTokenKind::Parameter) {
            out += text.mid(t.begin, t.length);
            continue;
        }
        const QString name = text.mid(t.begin + 1, t.length - 1).toString().toUpper();
        qsizetype idx = found.indexOf(name);
        if (idx < 0) {
            found.append(name);
            idx = found.size() - 1;
        }
        out += QLatin1Char('$') + QString::number(idx + 1);
    }
    return out;
}

struct Rewritten {
    QString text;
    QStringList names;
};

} // namespace

QString rewriteParameters(const QString& sql, QStringList* names)
{
    // Screens build the same statements again and again (a new query object for each
    // check): each text is read once. Texts with values written into them never repeat,
    // so the store is emptied when it grows large.
    static thread_local QHash<QString, Rewritten> done;
    auto it = done.constFind(sql);
    if (it == done.constEnd()) {
        if (done.size() >= 2000)
            done.clear();
        Rewritten r;
        r.text = rewrite(sql, r.names);
        it = done.insert(sql, std::move(r));
    }
    if (names)
        *names = it->names;
    return it->text;
}

QStringList parameterNames(const QString& sql)
{
    QStringList names;
    rewriteParameters(sql, &names);
    return names;
}

} // namespace korva::db
