// Rewriting of named parameters (":NAME") into the server's positional form ("$n").
#include "platform/db/query.h"
#include "platform/db/sql_lexer.h"

namespace korva::db {

QString rewriteParameters(const QString& sql, QStringList* names)
{
    QStringList local;
    QStringList& found = names ? *names : local;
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

QStringList parameterNames(const QString& sql)
{
    QStringList names;
    rewriteParameters(sql, &names);
    return names;
}

} // namespace korva::db
