#pragma once
// Rewriting of SQL texts: identifiers, literals, marker lines, word searches,
// filter criteria and sorts. Pure functions over texts, no database access: every
// value a user typed goes through the literal builders here, so that it can only
// ever be one literal of the statement.
#include <QDate>
#include <QString>
#include <QStringList>
#include <functional>
#include <stdexcept>
#include <vector>

namespace korva::sqltext {

// Marker lines of the base queries; searches, filters and sorts rewrite from them on.
extern const QString kWhereMarker;   // "/* Clausula WHERE */"
extern const QString kOrderMarker;   // "/* Clausula ORDER BY */"

// How a value typed for a column is written into SQL.
enum class ColumnKind { Text, Number, Date, DateTime, Other };

class SqlTextError : public std::runtime_error {
public:
    enum Reason { InvalidDate, InvalidNumber, InvalidList, InvalidCharacter, ForbiddenCriteria };
    SqlTextError(Reason r, const QString& detail)
        : std::runtime_error(detail.toStdString()), reason_(r), detail_(detail) {}
    Reason reason() const { return reason_; }
    const QString& detail() const { return detail_; }

private:
    Reason reason_;
    QString detail_;
};

// --- identifiers and literals -------------------------------------------------

// "name" with every double quote doubled. A NUL character raises InvalidCharacter.
QString quoteIdentifier(const QString& name);
// 'text' with every single quote doubled (the server runs with standard strings, so
// a backslash is an ordinary character). A NUL character raises InvalidCharacter.
QString quoteLiteral(const QString& text);
// Content of a literal without the enclosing quotes (quotes doubled).
QString literalContent(const QString& text);

// A number typed in the users' notation: optional sign, digits with "." thousands
// groups of three, "," decimals ("-1.234,5", "0,25", "42"). Returns the SQL form
// ("-1234.5") in sqlNumber; false for anything else.
bool parseUserNumber(const QString& typed, QString* sqlNumber);
// A date typed as d/m/yyyy (blanks around allowed); false when it is none.
bool parseUserDate(const QString& typed, QDate* date);
// TO_DATE('05/03/2024', 'DD-MM-YYYY')
QString dateLiteral(const QDate& d);

// The literal of a value typed for a column of this kind: text and other kinds
// quoted, numbers strictly parsed (InvalidNumber), dates as TO_DATE (InvalidDate).
QString valueLiteral(ColumnKind kind, const QString& typed);
// The parenthesised list of an IN test: items separated by commas outside quotes;
// each item checked for the column's kind (numbers in SQL notation, as the comma
// separates the items; texts bare or single-quoted; dates bare or quoted).
// An empty list or an empty item raises InvalidList.
QString inList(ColumnKind kind, const QString& typed);
// The column (a quoted identifier or expression) as text, so that Upper, Lower
// and LIKE work on any kind: numbers with the users' decimal comma, dates and
// date-times as dd/mm/yyyy.
QString textExpression(const QString& column, ColumnKind kind);

// A typed text as part of a LIKE pattern: "%" and "_" stay wildcards; a backslash is
// matched as itself (the server's LIKE takes it as its escape character).
QString likeText(const QString& typed);

// --- lines and markers -------------------------------------------------------------

// Index of the last line at or after fromLine that contains needle; -1 when none.
int lastLineContaining(const QStringList& lines, const QString& needle, int fromLine = 0);

// --- search dialogs -----------------------------------------------------------------

enum class CaseOption { Upper, Lower, Identical };

// Comparison text of the word search: "LIKE '%v%' ", "LIKE 'v%' ", "LIKE '%v' " for
// "Contendo", "Iniciado", "Finalizado"; otherwise operador + " 'v' ".
QString predicado(const QString& operador, const QString& valor);
// "WHERE " + column expression + " " + predicado; column is the server's column name.
QString wordSearchLine(const QString& column, ColumnKind kind, CaseOption caseOption,
                       const QString& operador, const QString& word);
// Replaces the previous word condition (from the last WHERE marker to the last ORDER
// BY marker) by the WHERE marker and whereLine.
void putWordSearch(QStringList& sql, const QString& whereLine);
// Replaces everything from the last ORDER BY marker on by the marker and
// "ORDER BY " + the quoted column.
void putOrderBy(QStringList& sql, const QString& column);
// Title sorts of the list, record and consultation forms.
// Toggle variant: "ORDER BY " + quotedField + " ASC /* ORDER ASC */", or DESC when the
// text already sorts by that field ascending (no direction with ascendingOnly); the
// text is cut at the ORDER BY marker, or wrapped in "SELECT * FROM (" ... ") X".
QStringList toggleSortSql(const QStringList& sql, const QString& quotedField, bool ascendingOnly = false);
enum class WhereMarkerRule { WhenNoWhereMarker, WhenNoOrderByMarker, Never };
// Line variant: the last ORDER BY marker line (not the first line) and every line
// after it go; the WHERE marker line is added by rule; then the marker and orderLine.
QStringList lineSortSql(const QStringList& sql, const QString& orderLine, WhereMarkerRule rule);
// The query of the single-pick dialogs around the caller's text.
QStringList searchQuery(const QString& sql, const QString& orderField = {});
// The query of the multi-selection dialog around the caller's text.
QStringList reportSearchQuery(const QString& sql);
// The active/inactive condition line of the multi-selection dialog.
QString activeFilterLine(const QString& column, bool active, bool inactive);

// Parameter search: the bound value of the word parameter. mode 0 contains,
// 1 starts with, 2 ends with.
QString wordSearchParameter(const QString& word, int mode);
// Title sort of the parameter search: text is the query's text (lines joined by line
// breaks, as the query holds it); returns the new text sorted by the quoted column,
// descending when it was sorted ascending by it, unsorted when the text's order part
// is exactly the quoted column.
QString parameterSearchTitleSort(const QString& text, const QString& column);

// --- criteria text filter --------------------------------------------------------------

enum class FilterOperator { Equal, NotEqual, Less, Greater, LessEqual, GreaterEqual,
                            StartsWith, Contains, EndsWith, Between };
// The text an operator button appends: " \"F\" = literal", " \"F\" like 'v%'", ...
QString filterOperatorText(FilterOperator op, const QString& column, ColumnKind kind,
                           const QString& value1, const QString& value2 = {});
// Checks a criteria text a user wrote: one condition, read-only. Refuses a second
// statement, comments, escape and dollar strings, unbalanced parentheses, words of
// statements that change data or the session, and calls of functions outside a
// list of plain read-only ones. Raises ForbiddenCriteria with the offending part.
void checkCriteria(const QString& criteria);
// The sort list as SQL: every item a column name, optionally followed by " desc";
// columnName maps a listed name to the server's name.
QString orderByList(const QStringList& items,
                    const std::function<QString(const QString&)>& columnName = {});
struct FilterCommand {
    QString result;   // the filtered command
    QString test;     // the same, never true
};
FilterCommand filterCommand(const QString& baseSql, const QString& criteria, const QString& extra,
                            const QString& orderBy);

// Comma text of a list (items with blanks, commas or double quotes between double quotes).
QString toCommaText(const QStringList& items);
QStringList fromCommaText(const QString& text);

// --- criteria grid filter ------------------------------------------------------------

struct Criterion {
    QString connector;   // "E" or "OU"
    QString column;      // the server's column name
    ColumnKind kind = ColumnKind::Text;
    QString operador;    // "IGUAL", "DIFERENTE", ..., "DENTRO", "NULO"
    QString value1, value2;
};
// One criteria line; raises SqlTextError for a value that does not fit the column.
QString criterionLine(const Criterion& c, bool first);
struct CriteriaSql {
    QStringList sql;    // the query with its criteria and its order lines
    QStringList test;   // the criteria part, never true
};
CriteriaSql applyCriteria(const QStringList& sql, const std::vector<Criterion>& criteria);

// --- lexer -----------------------------------------------------------------------

enum class TokenKind { Word, QuotedIdentifier, String, Number, Operator, Punctuation, Parameter,
                       Space, Comment, Invalid };
struct Token {
    TokenKind kind;
    QString text;    // as written
    QString value;   // content of a string or quoted identifier; lower-case word
};
// Splits a statement into tokens as the server reads it (standard strings), through
// the data layer's lexer. Escape, Unicode, bit and dollar-quoted strings, the server's
// own $n, and unterminated strings, identifiers or comments come out as Invalid.
std::vector<Token> tokenize(const QString& sql);

} // namespace korva::sqltext
