/*
 * Builds and rewrites SQL text for searches, filters and sorting; nothing here runs it. Typed
 * values pass through the literal builders, which throw SqlTextError when a value does not fit its
 * column kind. Many of the rewriting functions find their place by two marker comments: the WHERE
 * marker starts the condition and the ORDER BY marker starts the sort, which comes last. Free
 * criteria text takes another path: checkCriteria judges its tokens, and filterCommand wraps it in
 * parentheses without checking it, so the check has to come first.
 */
#include "core/framework/sql_text.h"
#include "platform/db/sql_lexer.h"

#include <QHash>
#include <QRegularExpression>
#include <QSet>

namespace korva::sqltext {

const QString kWhereMarker = QStringLiteral("/* Clausula WHERE */");
const QString kOrderMarker = QStringLiteral("/* Clausula ORDER BY */");

namespace {

void refuseNul(const QString& text)
{
    if (text.contains(QChar(0)))
        throw SqlTextError(SqlTextError::InvalidCharacter, QStringLiteral("Caractere inválido no valor."));
}

QString trimmedRight(const QString& s)
{
    int n = s.size();
    while (n > 0 && s.at(n - 1).isSpace())
        --n;
    return s.left(n);
}

const QRegularExpression& plainNameRe()
{
    static const QRegularExpression re(QStringLiteral("^[A-Za-z_][A-Za-z0-9_$]*$"));
    return re;
}

} // namespace

// --- identifiers and literals -----------------------------------------------------

QString quoteIdentifier(const QString& name)
{
    // The name must have the exact case the server stores, because a quoted identifier is not
    // folded. Inner double quotes are doubled: a"b becomes "a""b".
    refuseNul(name);
    if (name.isEmpty())
        throw SqlTextError(SqlTextError::InvalidCharacter, QStringLiteral("Nome de coluna vazio."));
    QString s = name;
    s.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + s + QLatin1Char('"');
}

QString literalContent(const QString& text)
{
    refuseNul(text);
    QString s = text;
    s.replace(QLatin1Char('\''), QStringLiteral("''"));
    return s;
}

QString quoteLiteral(const QString& text)
{
    return QLatin1Char('\'') + literalContent(text) + QLatin1Char('\'');
}

// Takes points between groups of three digits and a comma before the decimals, and gives the SQL
// form: "1.234,5" becomes 1234.5 and "-,5" becomes -0.5. A point must be followed by a full group,
// so "1.5" is refused and not read as 15. sqlNumber may be null for a plain check and is left
// alone on failure.
bool parseUserNumber(const QString& typed, QString* sqlNumber)
{
    static const QRegularExpression re(
        QStringLiteral("^([+-])?([0-9]{1,3}(?:\\.[0-9]{3})+|[0-9]*)(?:,([0-9]+))?$"));
    const auto m = re.match(typed.trimmed());
    if (!m.hasMatch())
        return false;
    QString intPart = m.captured(2);
    const QString decimals = m.captured(3);
    // The pattern lets both parts be missing, so an empty text or a lone sign gets this far and is
    // refused here.
    if (intPart.isEmpty() && decimals.isEmpty())
        return false;
    intPart.remove(QLatin1Char('.'));
    if (intPart.isEmpty())
        intPart = QStringLiteral("0");
    if (sqlNumber) {
        QString out = m.captured(1) == QLatin1String("-") ? QStringLiteral("-") : QString();
        out += intPart;
        if (!decimals.isEmpty())
            out += QLatin1Char('.') + decimals;
        *sqlNumber = out;
    }
    return true;
}

bool parseUserDate(const QString& typed, QDate* date)
{
    static const QRegularExpression re(QStringLiteral("^([0-9]{1,2})/([0-9]{1,2})/([0-9]{4})$"));
    const auto m = re.match(typed.trimmed());
    if (!m.hasMatch())
        return false;
    // The pattern checks just the shape, with the day first; QDate decides whether the day exists,
    // so 31/02/2024 matches and still fails.
    const QDate d(m.captured(3).toInt(), m.captured(2).toInt(), m.captured(1).toInt());
    if (!d.isValid())
        return false;
    if (date)
        *date = d;
    return true;
}

QString dateLiteral(const QDate& d)
{
    return QStringLiteral("TO_DATE('") + d.toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral("', 'DD-MM-YYYY')");
}

static QString numberLiteral(const QString& typed)
{
    QString n;
    if (!parseUserNumber(typed, &n))
        throw SqlTextError(SqlTextError::InvalidNumber, QStringLiteral("Valor numérico inválido: ") + typed.trimmed());
    return n;
}

static QString dateValueLiteral(const QString& typed)
{
    QDate d;
    if (!parseUserDate(typed, &d))
        throw SqlTextError(SqlTextError::InvalidDate, QStringLiteral("Data inválida: ") + typed.trimmed());
    return dateLiteral(d);
}

// Numbers and dates are parsed and written anew, while the other kinds become a quoted text with
// its spaces kept. A DateTime column takes just a day: "01/02/2024 10:00" does not match the date
// pattern and throws InvalidDate.
QString valueLiteral(ColumnKind kind, const QString& typed)
{
    switch (kind) {
    case ColumnKind::Number:
        return numberLiteral(typed);
    case ColumnKind::Date:
    case ColumnKind::DateTime:
        return dateValueLiteral(typed);
    case ColumnKind::Text:
    case ColumnKind::Other:
        break;
    }
    return quoteLiteral(typed);
}

// Works in two passes: split at the commas outside quotes, then check and rewrite each item for
// its kind. For Text, the input 10, 'a,b' gives ('10','a,b'). Numbers have a decimal point here,
// unlike in valueLiteral, because the comma separates items: 1,5 is the two items 1 and 5. A comma
// at the end leaves an empty item, which throws.
QString inList(ColumnKind kind, const QString& typed)
{
    refuseNul(typed);
    // Split on commas outside single quotes.
    QStringList items;
    QString cur;
    bool inQuote = false;
    for (int i = 0; i < typed.size(); ++i) {
        const QChar c = typed.at(i);
        if (c == QLatin1Char('\'')) {
            // A doubled quote stays doubled in cur and leaves inQuote alone, so the second pass
            // still sees the item as it was typed.
            if (inQuote && i + 1 < typed.size() && typed.at(i + 1) == QLatin1Char('\'')) {
                cur += QStringLiteral("''");
                ++i;
                continue;
            }
            inQuote = !inQuote;
        } else if (c == QLatin1Char(',') && !inQuote) {
            items << cur;
            cur.clear();
            continue;
        }
        cur += c;
    }
    if (inQuote)
        throw SqlTextError(SqlTextError::InvalidList, QStringLiteral("Lista com aspas não fechadas."));
    items << cur;
    if (items.size() == 1 && items.front().trimmed().isEmpty())
        throw SqlTextError(SqlTextError::InvalidList, QStringLiteral("Lista vazia."));

    static const QRegularExpression sqlNumber(QStringLiteral("^([+-])?([0-9]+(?:\\.[0-9]+)?)$"));
    QStringList out;
    for (const QString& raw : items) {
        QString item = raw.trimmed();
        if (item.isEmpty())
            throw SqlTextError(SqlTextError::InvalidList, QStringLiteral("Item vazio na lista."));
        bool quoted = false;
        if (item.startsWith(QLatin1Char('\''))) {
            // A complete literal: 'a''b' and nothing after it.
            if (item.size() < 2 || !item.endsWith(QLatin1Char('\'')))
                throw SqlTextError(SqlTextError::InvalidList, QStringLiteral("Item inválido na lista: ") + item);
            const QString inner = item.mid(1, item.size() - 2);
            // Finds a run with an odd number of quotes, which would end the literal early. 'a''b'
            // has a run of two and passes; 'a' 'b' has a' 'b inside, with two lone quotes, and is
            // refused.
            if (inner.contains(QRegularExpression(QStringLiteral("(^|[^'])'('')*([^']|$)"))))
                throw SqlTextError(SqlTextError::InvalidList, QStringLiteral("Item inválido na lista: ") + item);
            // The item is reduced to its plain value because quoteLiteral doubles the quotes
            // again: 'O''Neil' becomes O'Neil here and 'O''Neil' in the result.
            item = inner;
            item.replace(QStringLiteral("''"), QStringLiteral("'"));
            quoted = true;
        }
        switch (kind) {
        case ColumnKind::Number: {
            const auto m = sqlNumber.match(item);
            if (quoted || !m.hasMatch())
                throw SqlTextError(SqlTextError::InvalidNumber, QStringLiteral("Valor numérico inválido: ") + item);
            out << (m.captured(1) == QLatin1String("-") ? QStringLiteral("-") : QString()) + m.captured(2);
            break;
        }
        case ColumnKind::Date:
        case ColumnKind::DateTime:
            out << dateValueLiteral(item);
            break;
        case ColumnKind::Text:
        case ColumnKind::Other:
            out << quoteLiteral(item);
            break;
        }
    }
    return QLatin1Char('(') + out.join(QLatin1Char(',')) + QLatin1Char(')');
}

// Gives a column the form in which a user types its values, so that LIKE can compare them: the
// number 12.5 becomes 12,5 and a date becomes 01/02/2024. The column is inserted as given, so it
// must already be quoted.
QString textExpression(const QString& column, ColumnKind kind)
{
    switch (kind) {
    case ColumnKind::Text:
        return column;
    case ColumnKind::Number:
        return QStringLiteral("replace(CAST(") + column + QStringLiteral(" AS text), '.', ',')");
    case ColumnKind::Date:
    case ColumnKind::DateTime:
        return QStringLiteral("to_char(") + column + QStringLiteral(", 'DD/MM/YYYY')");
    case ColumnKind::Other:
        break;
    }
    return QStringLiteral("CAST(") + column + QStringLiteral(" AS text)");
}

// --- lines and markers -----------------------------------------------------------------

int lastLineContaining(const QStringList& lines, const QString& needle, int fromLine)
{
    // Searching from the end makes the last marker win when the SQL inside the query holds one
    // too. A caller that passes 1 leaves the first line out.
    for (int i = int(lines.size()) - 1; i >= fromLine && i >= 0; --i)
        if (lines.at(i).contains(needle))
            return i;
    return -1;
}

// --- search dialogs -------------------------------------------------------------------

QString likeText(const QString& typed)
{
    // LIKE takes the backslash as its escape character by default, so it is doubled to stand for
    // itself. The signs % and _ pass unchanged and work as wildcards.
    QString s = typed;
    s.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    return s;
}

// Returns the operator and the quoted value, to be placed after a column: Contendo with O'Neil
// gives LIKE '%O''Neil%'. An empty value gives '%%', which matches every non-null text. The
// operator is written into the SQL as it stands, so one outside the known set throws.
QString predicado(const QString& operador, const QString& valor)
{
    const QString v = literalContent(valor.trimmed());
    const QString op = operador.trimmed();
    const QString pattern = likeText(v);
    if (op == QLatin1String("Contendo"))
        return QStringLiteral("LIKE '%") + pattern + QStringLiteral("%' ");
    if (op == QLatin1String("Iniciado"))
        return QStringLiteral("LIKE '") + pattern + QStringLiteral("%' ");
    if (op == QLatin1String("Finalizado"))
        return QStringLiteral("LIKE '%") + pattern + QStringLiteral("' ");
    static const QSet<QString> comparisons{QStringLiteral("="), QStringLiteral("<"), QStringLiteral("<="),
                                           QStringLiteral(">"), QStringLiteral(">="), QStringLiteral("<>")};
    if (!comparisons.contains(op))
        throw SqlTextError(SqlTextError::ForbiddenCriteria, QStringLiteral("Operador inválido: ") + op);
    // Uses v and not pattern: outside LIKE a backslash is an ordinary character, and doubling it
    // would compare with another value.
    return op + QStringLiteral(" '") + v + QStringLiteral("' ");
}

// Upper and Lower change both the column expression and the word, so that case does not matter;
// Identical changes neither. Column NOME of kind Text with Upper, Iniciado and "ana" gives WHERE
// Upper("NOME") LIKE 'ANA%'.
QString wordSearchLine(const QString& column, ColumnKind kind, CaseOption caseOption, const QString& operador,
                       const QString& word)
{
    const QString base = textExpression(quoteIdentifier(column), kind);
    QString expr, value;
    switch (caseOption) {
    case CaseOption::Upper:
        expr = QStringLiteral("Upper(") + base + QLatin1Char(')');
        value = word.toUpper();
        break;
    case CaseOption::Lower:
        expr = QStringLiteral("Lower(") + base + QLatin1Char(')');
        value = word.toLower();
        break;
    case CaseOption::Identical:
        expr = base;
        value = word;
        break;
    }
    return QStringLiteral("WHERE ") + expr + QLatin1Char(' ') + predicado(operador, value);
}

void putWordSearch(QStringList& sql, const QString& whereLine)
{
    int w = lastLineContaining(sql, kWhereMarker);
    const int o = lastLineContaining(sql, kOrderMarker);
    if (w < 0) {
        // No WHERE marker: the condition goes before the ORDER BY marker, or last.
        w = o >= 0 ? o : int(sql.size());
    } else if (o > w) {
        for (int i = 0; i < o - w; ++i)
            sql.removeAt(w);
    }
    sql.insert(w, kWhereMarker);
    sql.insert(w + 1, whereLine);
}

// The sort is the tail of the text, so everything from the last ORDER BY marker on is dropped
// before the new one is appended. Without a marker nothing is dropped.
void putOrderBy(QStringList& sql, const QString& column)
{
    const int o = lastLineContaining(sql, kOrderMarker);
    if (o >= 0)
        while (sql.size() > o)
            sql.removeLast();
    sql << kOrderMarker << QStringLiteral("ORDER BY ") + quoteIdentifier(column);
}

static QStringList textToLines(QString text)
{
    if (text.endsWith(QLatin1Char('\n')))
        text.chop(1);
    return text.split(QLatin1Char('\n'));
}

// A repeated call turns the direction: the first on "NOME" writes ASC, the next finds that clause
// in the text and writes DESC, and a third writes ASC again. Another field starts with ASC. The
// search needs the exact text written at the end of this function, comment included, so the two
// must change together. With ascendingOnly no direction is written, which SQL takes as ascending.
QStringList toggleSortSql(const QStringList& sql, const QString& quotedField, bool ascendingOnly)
{
    static const QString asc = QStringLiteral(" ASC /* ORDER ASC */");
    static const QString desc = QStringLiteral(" DESC /* ORDER DESC */");
    const QString t = sql.join(QLatin1Char('\n'));
    QString direction;
    if (!ascendingOnly)
        direction = t.contains(QStringLiteral("ORDER BY ") + quotedField + asc) ? desc : asc;
    const int p = int(t.indexOf(kOrderMarker));
    QStringList out;
    // With a marker the old sort is cut off there; without one the whole query becomes a subquery,
    // so an ORDER BY of its own cannot clash with the new one.
    if (p > 0)
        out = textToLines(t.left(p));
    else if (p < 0)
        out = textToLines(QStringLiteral("SELECT * FROM (") + t + QStringLiteral("\n) X"));   // the text may end in a comment
    out << kOrderMarker << QStringLiteral("ORDER BY ") + quotedField + direction;
    return out;
}

// Cuts the text at its last ORDER BY marker and appends orderLine as given, so the caller has to
// quote the column. The rule decides whether a WHERE marker goes in before it, either when the
// text has none or when it had no ORDER BY marker; putWordSearch and applyCriteria can then place
// a condition there.
QStringList lineSortSql(const QStringList& sql, const QString& orderLine, WhereMarkerRule rule)
{
    QStringList out = sql;
    const bool hasWhere = sql.join(QLatin1Char('\n')).contains(kWhereMarker);
    const int last = lastLineContaining(out, kOrderMarker, 1);
    if (last > 0)
        out = out.mid(0, last);
    if ((rule == WhereMarkerRule::WhenNoWhereMarker && !hasWhere) ||
        (rule == WhereMarkerRule::WhenNoOrderByMarker && last < 0))
        out << kWhereMarker;
    out << kOrderMarker << orderLine;
    return out;
}

// Each part is an element of its own, so once they are joined as lines a "--" comment at the end
// of sql does not swallow the closing parenthesis. The WHERE marker stands right before the ORDER
// BY marker, with nothing between them until putWordSearch adds a condition.
QStringList searchQuery(const QString& sql, const QString& orderField)
{
    QStringList lines{QStringLiteral("SELECT * FROM ("), sql, QStringLiteral(") X"), kWhereMarker, kOrderMarker};
    if (!orderField.trimmed().isEmpty())
        lines << QStringLiteral("ORDER BY ") + quoteIdentifier(orderField.trimmed());
    return lines;
}

QStringList reportSearchQuery(const QString& sql)
{
    return {QStringLiteral("SELECT T.*  FROM ("), sql, QStringLiteral(") T "), kWhereMarker, kOrderMarker};
}

// The column goes in unquoted, so its name must match the plain pattern. Both flags set means the
// same as neither: no filter and an empty result. The line starts with AND, so it needs a
// condition before it.
QString activeFilterLine(const QString& column, bool active, bool inactive)
{
    if (!plainNameRe().match(column).hasMatch())
        throw SqlTextError(SqlTextError::InvalidCharacter, QStringLiteral("Nome de coluna inválido: ") + column);
    if (active && !inactive)
        return QStringLiteral(" AND ") + column + QStringLiteral(" = 1 ");
    if (inactive && !active)
        return QStringLiteral(" AND ") + column + QStringLiteral(" = 0 ");
    return {};
}

// Returns a bare pattern, without quotes and with apostrophes as typed: "ana" gives ANA% in mode
// 1, %ANA in mode 2 and %ANA% in any other. The word is in upper case, so the text it is compared
// with should be too.
QString wordSearchParameter(const QString& word, int mode)
{
    const QString w = likeText(word.trimmed().toUpper());
    switch (mode) {
    case 1:
        return w + QLatin1Char('%');
    case 2:
        return QLatin1Char('%') + w;
    default:
        return QLatin1Char('%') + w + QLatin1Char('%');
    }
}

// Works on a query without markers, by the first "where" and the first "order by" in its text. For
// select * from t where a = 1 and column b, the first call appends order by "b" ASC with its
// comment, the next finds that clause and writes DESC, and a third writes ASC again.
QString parameterSearchTitleSort(const QString& text, const QString& column)
{
    // The text as the query holds it, with its final line break.
    const QString t = text + QLatin1Char('\n');
    const QString lower = t.toLower();
    const int w = lower.indexOf(QLatin1String("where"));
    const int o = lower.indexOf(QLatin1String("order by"));
    const int end = int(t.size()) - 1;   // without the final line break

    QString head = w >= 0 ? t.left(w) : (o >= 0 ? t.left(o) : t.left(end));
    QString condition;
    if (w >= 0) {
        // w + 6 skips "where" and the one character after it. The condition ends at an "order by"
        // that follows it, else at the end of the text.
        const int from = w + 6;
        const int to = (o > w) ? o : end;
        condition = t.mid(from, std::max(0, to - from));
    }
    const QString quoted = quoteIdentifier(column);
    const QString direction = t.contains(QStringLiteral(" order by ") + quoted + QStringLiteral(" ASC /* ORDER ASC */"))
                                  ? QStringLiteral(" DESC /* ORDER DESC */")
                                  : QStringLiteral(" ASC /* ORDER ASC */");
    // The order part: what follows "order by " up to the end.
    const QString orderPart = o >= 0 ? t.mid(o + 9, std::max(0, end - (o + 9))) : QString();
    QString out = trimmedRight(head);
    if (!condition.trimmed().isEmpty())
        out += QStringLiteral(" where ") + condition.trimmed();
    // A text sorted by exactly that column (as the caller wrote it) loses its sort.
    if (orderPart != quoted)
        out += QStringLiteral(" order by ") + quoted + direction;
    return out;
}

// --- criteria text filter --------------------------------------------------------------

QString filterOperatorText(FilterOperator op, const QString& column, ColumnKind kind, const QString& value1,
                           const QString& value2)
{
    // The comparisons use the column itself and a value written for its kind, while the three LIKE
    // forms compare the column's text form with the trimmed value. value2 is read just by Between,
    // which does not reorder its bounds: with a larger value1 no row matches.
    const QString col = quoteIdentifier(column);
    auto cmp = [&](const char* sqlOp) {
        return QLatin1Char(' ') + col + QLatin1Char(' ') + QLatin1String(sqlOp) + QLatin1Char(' ') +
               valueLiteral(kind, value1);
    };
    auto like = [&](const QString& pattern) {
        return QLatin1Char(' ') + textExpression(col, kind) + QStringLiteral(" like ") + quoteLiteral(pattern);
    };
    switch (op) {
    case FilterOperator::Equal: return cmp("=");
    case FilterOperator::NotEqual: return cmp("<>");
    case FilterOperator::Less: return cmp("<");
    case FilterOperator::Greater: return cmp(">");
    case FilterOperator::LessEqual: return cmp("<=");
    case FilterOperator::GreaterEqual: return cmp(">=");
    case FilterOperator::StartsWith: return like(likeText(value1.trimmed()) + QLatin1Char('%'));
    case FilterOperator::Contains: return like(QLatin1Char('%') + likeText(value1.trimmed()) + QLatin1Char('%'));
    case FilterOperator::EndsWith: return like(QLatin1Char('%') + likeText(value1.trimmed()));
    case FilterOperator::Between:
        return QLatin1Char(' ') + col + QStringLiteral(" BETWEEN ") + valueLiteral(kind, value1) +
               QStringLiteral(" AND ") + valueLiteral(kind, value2);
    }
    return {};
}

namespace {

// Words that start or change a statement, lock rows, leave the condition or loop.
const QSet<QString>& forbiddenWords()
{
    // Compared with the lower-cased value of a Word token, so an entry must be in lower case. A
    // column with one of these names has to be quoted in a criterion: comment is refused,
    // "comment" passes.
    static const QSet<QString> s{
        "insert", "update", "delete", "merge", "truncate", "drop", "alter", "create", "grant", "revoke",
        "copy", "call", "do", "execute", "exec", "lock", "vacuum", "analyze", "commit", "rollback", "begin",
        "savepoint", "release", "set", "reset", "into", "listen", "notify", "unlisten", "prepare",
        "deallocate", "refresh", "reindex", "cluster", "comment", "security", "returning", "share",
        "nowait", "discard", "load", "import", "declare", "fetch", "move", "close", "checkpoint",
        // a recursive query can run without end
        "recursive"};
    return s;
}

// Plain read-only functions a condition may call, and keywords that take "(".
const QSet<QString>& allowedCalls()
{
    // Asked just for a word right before "(". Keywords have to be here too, since in (1, 2) looks
    // like a call at token level. A word not listed, such as count, is refused before a
    // parenthesis but can still be a column name.
    static const QSet<QString> s{
        // functions
        "upper", "lower", "initcap", "trim", "ltrim", "rtrim", "btrim", "substr", "substring", "length",
        "char_length", "octet_length", "coalesce", "nullif", "greatest", "least", "to_date", "to_char",
        "to_number", "to_timestamp", "trunc", "date_trunc", "date_part", "extract", "round", "abs", "floor",
        "ceil", "ceiling", "mod", "sign", "power", "sqrt", "cast", "replace", "translate", "concat",
        "position", "strpos", "lpad", "rpad", "left", "right", "age", "make_date", "unaccent", "overlay",
        // type names with a modifier after a cast
        "varchar", "char", "character", "numeric", "decimal", "timestamp", "time", "interval", "float",
        // keywords followed by a parenthesis
        "in", "exists", "any", "all", "some", "and", "or", "not", "between", "like", "ilike", "similar",
        "is", "as", "case", "when", "then", "else", "select", "from", "where", "on", "using", "by",
        "distinct", "values", "row", "array", "escape"};
    return s;
}

} // namespace

// Goes through the tokens once and throws ForbiddenCriteria at the first one not allowed; a normal
// return means acceptance. Spaces are skipped both ways, by previous and by nextSignificant, so
// upper (x) is judged like upper(x). The grammar is not checked: a syntax error can pass here and
// shows when the server reads the statement.
void checkCriteria(const QString& criteria)
{
    const auto tokens = tokenize(criteria);
    int depth = 0;
    auto fail = [](const QString& what) {
        throw SqlTextError(SqlTextError::ForbiddenCriteria, QStringLiteral("Não permitido no critério: ") + what);
    };
    auto nextSignificant = [&](size_t i) -> const Token* {
        for (size_t j = i + 1; j < tokens.size(); ++j)
            if (tokens[j].kind != TokenKind::Space)
                return &tokens[j];
        return nullptr;
    };
    const Token* previous = nullptr;
    for (size_t i = 0; i < tokens.size(); ++i) {
        const Token& t = tokens[i];
        switch (t.kind) {
        case TokenKind::Invalid:
        case TokenKind::Comment:
            // A comment is refused because "--" would hide the closing parenthesis that
            // filterCommand writes after the criterion.
            fail(t.text);
            break;
        case TokenKind::Punctuation:
            if (t.text == QLatin1String(";"))
                fail(t.text);
            // "(expr).name" and "x[1].name" call the function name(expr) when expr has
            // no such field: ('seq'::regclass).nextval runs nextval.
            if (t.text == QLatin1String(".") && previous &&
                (previous->text == QLatin1String(")") || previous->text == QLatin1String("]") ||
                 previous->kind == TokenKind::Parameter)) {
                const Token* next = nextSignificant(i);
                if (next && (next->kind == TokenKind::Word || next->kind == TokenKind::QuotedIdentifier))
                    fail(previous->text + t.text + next->text);
            }
            if (t.text == QLatin1String("("))
                ++depth;
            // The count may not fall below zero even if it balances in the end: a = 1) or (b = 2
            // ends at 0 but would close the parenthesis put around the criterion.
            if (t.text == QLatin1String(")") && --depth < 0)
                fail(t.text);
            break;
        case TokenKind::Word: {
            if (forbiddenWords().contains(t.value))
                fail(t.text);
            const Token* next = nextSignificant(i);
            if (next && next->text == QLatin1String("(")) {
                // The list holds unqualified functions, so a name after a point is refused even
                // when its last part is listed: upper( passes, x.upper( does not.
                const bool qualified = previous && previous->text == QLatin1String(".");
                if (qualified || !allowedCalls().contains(t.value))
                    fail(t.text + QLatin1Char('('));
            }
            break;
        }
        case TokenKind::QuotedIdentifier: {
            const Token* next = nextSignificant(i);
            if (next && next->text == QLatin1String("("))
                fail(t.text + QLatin1Char('('));
            break;
        }
        default:
            break;
        }
        if (t.kind != TokenKind::Space)
            previous = &t;
    }
    if (depth != 0)
        fail(QStringLiteral("("));
}

// A trailing desc in any case becomes the direction, and a quoted name is unquoted first so that
// it is not quoted twice: "NOME" DESC gives "NOME" desc. columnName, when set, maps the bare name
// before quoting. Blank items are skipped, and with none left the result is empty.
QString orderByList(const QStringList& items, const std::function<QString(const QString&)>& columnName)
{
    QStringList out;
    for (const QString& raw : items) {
        QString item = raw.trimmed();
        if (item.isEmpty())
            continue;
        bool desc = false;
        if (item.endsWith(QLatin1String(" desc"), Qt::CaseInsensitive)) {
            desc = true;
            item = item.left(item.size() - 5).trimmed();
        }
        if (item.size() >= 2 && item.startsWith(QLatin1Char('"')) && item.endsWith(QLatin1Char('"'))) {
            item = item.mid(1, item.size() - 2);
            item.replace(QStringLiteral("\"\""), QStringLiteral("\""));
        }
        const QString name = columnName ? columnName(item) : item;
        out << quoteIdentifier(name) + (desc ? QStringLiteral(" desc") : QString());
    }
    return out.join(QLatin1Char(','));
}

// Builds the statement to run and a test of it, whose 1 = 0 lets the server check the text without
// returning a row. The parentheses keep the parts whole: for criteria a or b and extra c, (a or b)
// AND (c) applies c to both sides of the or, and the 1 = 0 then holds for everything.
FilterCommand filterCommand(const QString& baseSql, const QString& criteria, const QString& extra,
                            const QString& orderBy)
{
    QString c;
    const bool hasCriteria = !criteria.trimmed().isEmpty();
    const bool hasExtra = !extra.trimmed().isEmpty();
    if (hasCriteria && hasExtra)
        c = QLatin1Char('(') + criteria + QStringLiteral(") AND (") + extra + QLatin1Char(')');
    else if (hasCriteria)
        c = QLatin1Char('(') + criteria + QLatin1Char(')');
    else if (hasExtra)
        c = QLatin1Char('(') + extra + QLatin1Char(')');

    // ") X" on a line of its own: the base query may end in a "--" comment.
    const QString base = QStringLiteral("SELECT * FROM ( ") + baseSql + QStringLiteral("\n) X");
    // The marker is a comment and separates words by itself, so no space is needed before it.
    const QString order =
        orderBy.trimmed().isEmpty() ? QString() : kOrderMarker + QStringLiteral(" order by ") + orderBy.trimmed();
    FilterCommand r;
    if (!c.isEmpty()) {
        r.test = base + QStringLiteral(" where ") + c.trimmed() + QStringLiteral(" and 1 = 0") + order;
        r.result = base + QStringLiteral(" where ") + c.trimmed() + order;
    } else {
        r.test = base + QStringLiteral(" where 1 = 0") + order;
        r.result = base + order;
    }
    return r;
}

// Writes a list that fromCommaText reads back unchanged. An item is quoted when it is empty or
// holds a blank, a control character, a comma or a double quote: the items a, b c and an empty one
// give a,"b c","".
QString toCommaText(const QStringList& items)
{
    QStringList out;
    for (const QString& item : items) {
        bool quote = item.isEmpty();
        for (const QChar c : item)
            if (c.unicode() <= ' ' || c == QLatin1Char(',') || c == QLatin1Char('"'))
                quote = true;
        if (quote) {
            QString s = item;
            s.replace(QLatin1Char('"'), QStringLiteral("\"\""));
            out << QLatin1Char('"') + s + QLatin1Char('"');
        } else {
            out << item;
        }
    }
    return out.join(QLatin1Char(','));
}

// Blanks separate items as commas do, so a b gives two items, and a,,b gives a, an empty item and
// b. A comma at the very end adds nothing, which is why toCommaText has to quote an empty last
// item. A quote left open takes the rest of the text.
QStringList fromCommaText(const QString& text)
{
    QStringList out;
    int i = 0;
    const int n = int(text.size());
    auto skipBlanks = [&] {
        while (i < n && text.at(i).unicode() <= ' ')
            ++i;
    };
    skipBlanks();
    while (i < n) {
        QString item;
        if (text.at(i) == QLatin1Char('"')) {
            ++i;
            while (i < n) {
                if (text.at(i) == QLatin1Char('"')) {
                    if (i + 1 < n && text.at(i + 1) == QLatin1Char('"')) {
                        item += QLatin1Char('"');
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                item += text.at(i++);
            }
        } else {
            // At a comma the item stays empty and the comma is taken below, so the loop moves on
            // in every round.
            while (i < n && text.at(i).unicode() > ' ' && text.at(i) != QLatin1Char(','))
                item += text.at(i++);
        }
        out << item;
        skipBlanks();
        if (i < n && text.at(i) == QLatin1Char(',')) {
            ++i;
            skipBlanks();
        }
    }
    return out;
}

// --- criteria grid filter -----------------------------------------------------------------

QString criterionLine(const Criterion& c, bool first)
{
    // Writes one line of the condition: column VALOR of kind Number, operator maior, value
    // "1.234,5" and connector ou give OR  "VALOR" > 1234.5. DENTRO reads its numbers through
    // inList, with a decimal point, while IGUAL and ENTRE use valueLiteral, with a decimal comma.
    const QString op = c.operador.trimmed().toUpper();
    const QString col = quoteIdentifier(c.column.trimmed());
    QString sqlOp, value, expr = col;
    auto likeValue = [&](const QString& pattern) {
        sqlOp = QStringLiteral("LIKE");
        expr = textExpression(col, c.kind);
        value = quoteLiteral(pattern);
    };
    if (op == QLatin1String("IGUAL") || op == QLatin1String("DIFERENTE") || op == QLatin1String("MAIOR") ||
        op == QLatin1String("MAIOR IGUAL") || op == QLatin1String("MENOR") || op == QLatin1String("MENOR IGUAL")) {
        static const QHash<QString, QString> ops{{"IGUAL", "="},  {"DIFERENTE", "<>"},   {"MAIOR", ">"},
                                                 {"MAIOR IGUAL", ">="}, {"MENOR", "<"}, {"MENOR IGUAL", "<="}};
        sqlOp = ops.value(op);
        value = valueLiteral(c.kind, c.value1);
    } else if (op == QLatin1String("INICIADO")) {
        likeValue(likeText(c.value1.trimmed()) + QLatin1Char('%'));
    } else if (op == QLatin1String("FINALIZADO")) {
        likeValue(QLatin1Char('%') + likeText(c.value1.trimmed()));
    } else if (op == QLatin1String("CONTENDO")) {
        likeValue(QLatin1Char('%') + likeText(c.value1.trimmed()) + QLatin1Char('%'));
    } else if (op == QLatin1String("ENTRE")) {
        sqlOp = QStringLiteral("BETWEEN");
        value = valueLiteral(c.kind, c.value1.trimmed()) + QStringLiteral(" AND ") +
                valueLiteral(c.kind, c.value2.trimmed());
    } else if (op == QLatin1String("DENTRO")) {
        sqlOp = QStringLiteral("IN");
        value = inList(c.kind, c.value1.trimmed());
    } else if (op == QLatin1String("NULO")) {
        sqlOp = QStringLiteral("IS NULL");
    } else {
        throw SqlTextError(SqlTextError::ForbiddenCriteria, QStringLiteral("Operador inválido: ") + op);
    }
    QString connector;
    // Any connector but OU, a blank one included, means AND. The first line has none because it
    // follows WHERE.
    if (!first)
        connector = c.connector.trimmed().toUpper() == QLatin1String("OU") ? QStringLiteral("OR") : QStringLiteral("AND");
    return connector + QStringLiteral("  ") + expr + QLatin1Char(' ') + sqlOp + QLatin1Char(' ') + value;
}

// Takes the text apart at its markers: o keeps the sort, and l loses the old condition, so new
// criteria replace earlier ones. The sort is split off first, because the cut at the WHERE marker
// drops all that follows it. With no criteria the query comes back without a condition, and the
// test gets WHERE 1 = 0 alone. The test is built without the sort.
CriteriaSql applyCriteria(const QStringList& sql, const std::vector<Criterion>& criteria)
{
    QStringList l = sql, o;
    const int orderAt = lastLineContaining(l, kOrderMarker, 1);
    if (orderAt >= 0) {
        o = l.mid(orderAt);
        l = l.mid(0, orderAt);
    }
    const int whereAt = lastLineContaining(l, kWhereMarker, 1);
    if (whereAt >= 0)
        l = l.mid(0, whereAt);
    CriteriaSql r;
    r.test = l;
    QStringList lines;
    for (size_t i = 0; i < criteria.size(); ++i)
        lines << criterionLine(criteria[i], i == 0);
    if (criteria.empty()) {
        r.test << QStringLiteral("WHERE 1 = 0");
    } else {
        l << kWhereMarker << QStringLiteral("WHERE ") << lines;
        // The test's criteria in parentheses: "a OR b AND 1 = 0" would still fetch the rows of a.
        r.test << kWhereMarker << QStringLiteral("WHERE (") << lines << QStringLiteral(")")
               << QStringLiteral("AND 1 = 0");
    }
    r.sql = l + o;
    return r;
}

// --- lexer ------------------------------------------------------------------------------

std::vector<Token> tokenize(const QString& sql)
{
    using db::SqlTokenKind;
    // Keeps the lexer's order and the text of each token, spaces and comments included. The value
    // is the form to compare: words in lower case, as the lists of checkCriteria need them, quoted
    // names and strings by their content, and parameters in upper case without their first
    // character.
    std::vector<Token> out;
    const auto tokens = db::lexSql(sql);
    out.reserve(tokens.size());
    for (const db::SqlToken& t : tokens) {
        const QString text = sql.mid(t.begin, t.length);
        switch (t.kind) {
        case SqlTokenKind::Space: out.push_back(Token{TokenKind::Space, text, {}}); break;
        case SqlTokenKind::Comment: out.push_back(Token{TokenKind::Comment, text, {}}); break;
        case SqlTokenKind::Word: out.push_back(Token{TokenKind::Word, text, text.toLower()}); break;
        case SqlTokenKind::QuotedIdentifier:
            out.push_back(Token{TokenKind::QuotedIdentifier, text, db::sqlTokenContent(sql, t)});
            break;
        case SqlTokenKind::String:
            out.push_back(Token{TokenKind::String, text, db::sqlTokenContent(sql, t)});
            break;
        case SqlTokenKind::Number: out.push_back(Token{TokenKind::Number, text, {}}); break;
        case SqlTokenKind::Parameter: out.push_back(Token{TokenKind::Parameter, text, text.mid(1).toUpper()}); break;
        case SqlTokenKind::Operator: out.push_back(Token{TokenKind::Operator, text, {}}); break;
        case SqlTokenKind::Punctuation: out.push_back(Token{TokenKind::Punctuation, text, {}}); break;
        case SqlTokenKind::EscapeString:   // backslash escapes, escapes of their own, bits,
        case SqlTokenKind::UnicodeString:  // dollar bodies and the server's $n: none of them
        case SqlTokenKind::BitString:      // comes from our builders, and a criterion needs none
        case SqlTokenKind::DollarString:
        case SqlTokenKind::Positional:
        case SqlTokenKind::Invalid: out.push_back(Token{TokenKind::Invalid, text, {}}); break;
        }
    }
    return out;
}

} // namespace korva::sqltext
