// Rewriting of named parameters (":NAME") into the server's positional form ("$n").
#include "platform/db/query.h"

namespace korva::db {

static inline bool isIdentStart(QChar c) { return c.isLetter() || c == QLatin1Char('_'); }
static inline bool isIdentChar(QChar c) { return c.isLetterOrNumber() || c == QLatin1Char('_'); }
static inline bool isParamChar(QChar c) { return c.isLetterOrNumber() || c == QLatin1Char('_'); }

// Length of a dollar-quote tag ("$$" or "$tag$") starting at i, or 0 when there is none.
static int dollarTag(const QString& s, int i)
{
    const int n = int(s.size());
    if (i > 0 && (isIdentChar(s[i - 1]) || s[i - 1] == QLatin1Char('$')))
        return 0;   // part of an identifier such as a$b
    int j = i + 1;
    if (j < n && s[j] == QLatin1Char('$'))
        return 2;
    if (j >= n || !isIdentStart(s[j]))
        return 0;   // $1 and the like
    while (j < n && (isIdentChar(s[j])))
        ++j;
    if (j < n && s[j] == QLatin1Char('$'))
        return j - i + 1;
    return 0;
}

QString rewriteParameters(const QString& sql, QStringList* names)
{
    QStringList local;
    QStringList& found = names ? *names : local;
    found.clear();
    QString out;
    out.reserve(sql.size() + 16);
    const int n = int(sql.size());
    int i = 0;
    while (i < n) {
        const QChar c = sql[i];
        if (c == QLatin1Char('\'')) {
            // String literal; '' stands for a quote; E'...' also escapes with backslashes.
            const bool escapes = i > 0 && (sql[i - 1] == QLatin1Char('E') || sql[i - 1] == QLatin1Char('e'))
                                 && (i == 1 || !isIdentChar(sql[i - 2]));
            int j = i + 1;
            while (j < n) {
                if (escapes && sql[j] == QLatin1Char('\\') && j + 1 < n) {
                    j += 2;
                    continue;
                }
                if (sql[j] == QLatin1Char('\'')) {
                    if (j + 1 < n && sql[j + 1] == QLatin1Char('\'')) {
                        j += 2;
                        continue;
                    }
                    break;
                }
                ++j;
            }
            j = qMin(j + 1, n);
            out += QStringView(sql).mid(i, j - i);
            i = j;
        } else if (c == QLatin1Char('"')) {
            int j = i + 1;
            while (j < n) {
                if (sql[j] == QLatin1Char('"')) {
                    if (j + 1 < n && sql[j + 1] == QLatin1Char('"')) {
                        j += 2;
                        continue;
                    }
                    break;
                }
                ++j;
            }
            j = qMin(j + 1, n);
            out += QStringView(sql).mid(i, j - i);
            i = j;
        } else if (c == QLatin1Char('-') && i + 1 < n && sql[i + 1] == QLatin1Char('-')) {
            int j = i + 2;
            while (j < n && sql[j] != QLatin1Char('\n'))
                ++j;
            out += QStringView(sql).mid(i, j - i);
            i = j;
        } else if (c == QLatin1Char('/') && i + 1 < n && sql[i + 1] == QLatin1Char('*')) {
            int depth = 1, j = i + 2;
            while (j < n && depth > 0) {
                if (sql[j] == QLatin1Char('/') && j + 1 < n && sql[j + 1] == QLatin1Char('*')) {
                    ++depth;
                    j += 2;
                } else if (sql[j] == QLatin1Char('*') && j + 1 < n && sql[j + 1] == QLatin1Char('/')) {
                    --depth;
                    j += 2;
                } else {
                    ++j;
                }
            }
            out += QStringView(sql).mid(i, j - i);
            i = j;
        } else if (c == QLatin1Char('$')) {
            const int tagLen = dollarTag(sql, i);
            if (!tagLen) {
                out += c;
                ++i;
                continue;
            }
            const QString tag = sql.mid(i, tagLen);
            const int end = int(sql.indexOf(tag, i + tagLen));
            const int j = end < 0 ? n : end + tagLen;
            out += QStringView(sql).mid(i, j - i);
            i = j;
        } else if (c == QLatin1Char(':')) {
            if (i + 1 < n && (sql[i + 1] == QLatin1Char(':') || sql[i + 1] == QLatin1Char('='))) {
                out += QStringView(sql).mid(i, 2);   // a cast or an assignment
                i += 2;
                continue;
            }
            int j = i + 1;
            while (j < n && isParamChar(sql[j]))
                ++j;
            if (j == i + 1) {
                out += c;
                ++i;
                continue;
            }
            const QString name = sql.mid(i + 1, j - i - 1).toUpper();
            int idx = int(found.indexOf(name));
            if (idx < 0) {
                found.append(name);
                idx = int(found.size()) - 1;
            }
            out += QLatin1Char('$') + QString::number(idx + 1);
            i = j;
        } else if (isIdentChar(c)) {
            // A whole word at once, so that "a:b" inside names is not split oddly and E'' is seen.
            int j = i + 1;
            while (j < n && (isIdentChar(sql[j]) || sql[j] == QLatin1Char('$')))
                ++j;
            out += QStringView(sql).mid(i, j - i);
            i = j;
        } else {
            out += c;
            ++i;
        }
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
