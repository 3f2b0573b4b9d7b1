// libFuzzer target: whatever a user types, the literal and identifier builders must
// produce text that the server reads as exactly one literal (or one identifier)
// holding that value, inside a complete statement. Checked with the server's token
// rules (standard strings, nested comments, escape and dollar strings refused).
#include "core/framework/sql_text.h"

#include <cstdio>
#include <cstdlib>

using namespace korva::sqltext;

namespace {

[[noreturn]] void failure(const char* what, const QString& statement)
{
    std::fprintf(stderr, "%s:\n%s\n", what, statement.toUtf8().constData());
    std::abort();
}

std::vector<Token> significant(const QString& sql)
{
    std::vector<Token> out;
    for (auto& t : tokenize(sql)) {
        if (t.kind == TokenKind::Invalid || t.kind == TokenKind::Comment)
            failure("unexpected token", sql);
        if (t.kind != TokenKind::Space)
            out.push_back(t);
    }
    return out;
}

// Tokens of one literal as the builders write it: a string, a number (maybe
// negative), or TO_DATE('dd/mm/yyyy', 'DD-MM-YYYY'). Returns the tokens used.
size_t literalAt(const std::vector<Token>& t, size_t i, const QString& statement)
{
    if (i < t.size() && t[i].kind == TokenKind::String)
        return 1;
    if (i < t.size() && t[i].kind == TokenKind::Number)
        return 1;
    if (i + 1 < t.size() && t[i].text == QLatin1String("-") && t[i + 1].kind == TokenKind::Number)
        return 2;
    if (i + 5 < t.size() && t[i].value == QLatin1String("to_date") && t[i + 1].text == QLatin1String("(") &&
        t[i + 2].kind == TokenKind::String && t[i + 3].text == QLatin1String(",") &&
        t[i + 4].kind == TokenKind::String && t[i + 4].value == QLatin1String("DD-MM-YYYY") &&
        t[i + 5].text == QLatin1String(")")) {
        QDate d;
        if (!parseUserDate(t[i + 2].value, &d))
            failure("date literal without a date", statement);
        return 6;
    }
    failure("not a literal", statement);
}

// "SELECT 1 FROM t WHERE x = <literal>" is exactly the prefix and one literal.
void checkValueStatement(const QString& literal, const QString* expectedText)
{
    const QString stmt = QStringLiteral("SELECT 1 FROM t WHERE x = ") + literal;
    const auto t = significant(stmt);
    if (t.size() < 8)
        failure("statement lost its shape", stmt);
    const size_t used = literalAt(t, 7, stmt);
    if (7 + used != t.size())
        failure("something follows the literal", stmt);
    if (expectedText && (t[7].kind != TokenKind::String || t[7].value != *expectedText))
        failure("literal does not hold the value", stmt);
}

void checkInList(const QString& list)
{
    const QString stmt = QStringLiteral("SELECT 1 FROM t WHERE x IN ") + list;
    const auto t = significant(stmt);
    size_t i = 7;
    if (t.size() <= i || t[i].text != QLatin1String("("))
        failure("list does not open", stmt);
    ++i;
    for (;;) {
        i += literalAt(t, i, stmt);
        if (i >= t.size())
            failure("list does not close", stmt);
        if (t[i].text == QLatin1String(")"))
            break;
        if (t[i].text != QLatin1String(","))
            failure("list item is not one literal", stmt);
        ++i;
    }
    if (i + 1 != t.size())
        failure("something follows the list", stmt);
}

const ColumnKind kinds[] = {ColumnKind::Text, ColumnKind::Number, ColumnKind::Date, ColumnKind::DateTime,
                            ColumnKind::Other};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const uint8_t selector = data[0];
    const QString value = QString::fromUtf8(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
    const bool hasNul = value.contains(QChar(0));

    // Text literal and identifier.
    try {
        const QString lit = quoteLiteral(value);
        if (hasNul)
            failure("NUL accepted in a literal", lit);
        checkValueStatement(lit, &value);
    } catch (const SqlTextError&) {
        if (!hasNul)
            failure("literal refused", value);
    }
    try {
        const QString id = quoteIdentifier(value);
        const QString stmt = QStringLiteral("SELECT ") + id + QStringLiteral(" FROM t");
        const auto t = significant(stmt);
        if (t.size() != 4 || t[1].kind != TokenKind::QuotedIdentifier || t[1].value != value)
            failure("identifier is not one identifier", stmt);
    } catch (const SqlTextError&) {
        if (!hasNul && !value.isEmpty())
            failure("identifier refused", value);
    }

    // Typed values for each column kind, and IN lists.
    const ColumnKind kind = kinds[selector % 5];
    try {
        const QString lit = valueLiteral(kind, value);
        const bool textual = kind == ColumnKind::Text || kind == ColumnKind::Other;
        checkValueStatement(lit, textual ? &value : nullptr);
    } catch (const SqlTextError&) {
    }
    try {
        checkInList(inList(kind, value));
    } catch (const SqlTextError&) {
    }

    // Word search: the line holds one string literal, the word as the case option leaves it.
    static const char* ops[] = {"Contendo", "Iniciado", "Finalizado", "=", "<", "<=", ">", ">=", "<>"};
    const char* op = ops[(selector >> 3) % 9];
    const CaseOption opt = CaseOption((selector >> 6) % 3);
    try {
        const QString line = wordSearchLine(QStringLiteral("nome"), ColumnKind::Text, opt, QLatin1String(op), value);
        const auto t = significant(QStringLiteral("SELECT * FROM t ") + line);
        int strings = 0;
        for (const auto& tok : t)
            strings += tok.kind == TokenKind::String;
        if (strings != 1 || t.back().kind != TokenKind::String)
            failure("word search is not one literal", line);
    } catch (const SqlTextError&) {
        if (!hasNul)
            failure("word search refused", value);
    }

    // Criteria text: whatever it accepts keeps the parentheses balanced and has no
    // statement separator outside literals.
    try {
        checkCriteria(value);
        const auto cmd = filterCommand(QStringLiteral("select * from t"), value, {}, {});
        int depth = 0;
        for (const auto& tok : significant(cmd.test)) {
            if (tok.text == QLatin1String(";"))
                failure("criteria with a second statement", cmd.test);
            depth += tok.text == QLatin1String("(") ? 1 : tok.text == QLatin1String(")") ? -1 : 0;
            if (depth < 0)
                failure("criteria leave their parentheses", cmd.test);
        }
    } catch (const SqlTextError&) {
    }
    return 0;
}
