#pragma once
// The one SQL lexer of the program: splits a statement into tokens as the server reads
// it, with standard strings on (a backslash is an ordinary character in '...'), which
// the data layer makes sure of on every connection. Parameter rewriting and the checks
// of typed criteria and literals both read statements through it, so they can never
// disagree on where a literal or a comment ends.
#include <QString>
#include <QStringView>
#include <vector>

namespace korva::db {

enum class SqlTokenKind {
    Space,             // blanks: space, tab, line feed, carriage return, form feed
    Comment,           // "-- ..." to the end of the line, or a closed (nesting) "/* ... */"
    Word,              // keyword or plain identifier (letters, digits, "_", "$")
    QuotedIdentifier,  // "..." with "" for a quote; never empty
    String,            // '...' with '' for a quote (also N'...'), continued over line breaks
    EscapeString,      // E'...' (backslash escapes)
    UnicodeString,     // U&'...' or U&"..." (escapes of their own)
    BitString,         // B'...' or X'...'
    DollarString,      // $$...$$ or $tag$...$tag$
    Number,            // 12, 1.5, .5, 1e-3
    Parameter,         // :NAME, our named parameter (letters, digits, "_")
    Positional,        // $1, the server's parameter
    Operator,          // operators, and "::", ":=", "=>"
    Punctuation,       // ( ) [ ] , ; . :
    Invalid            // an unterminated string, identifier or comment; a lone "$", "\\", NUL...
};

struct SqlToken {
    SqlTokenKind kind;
    int begin;    // offset in the statement
    int length;
};

// The tokens of a statement, covering it whole and in order.
std::vector<SqlToken> lexSql(QStringView sql);

// The text of a String token without its quotes ('' read as one quote; the segments of
// a continued literal joined), or of a QuotedIdentifier ("" read as one quote).
QString sqlTokenContent(QStringView sql, const SqlToken& token);

} // namespace korva::db
