// The server's token rules (standard strings on), on QString text.
#include "platform/db/sql_lexer.h"

namespace korva::db {

namespace {

// Splits an SQL statement into tokens that follow one another without gaps, and gives back the
// inner text of a string or quoted identifier. run() looks at the character under its cursor,
// picks a token kind and asks a helper where that token stops. The helpers take and return offsets
// without changing any state, and those that search for a closing mark answer -1 when it is
// missing; run() then makes one Invalid token of the rest of the statement. sqlTokenContent needs
// the same statement its token came from, since a token holds offsets and no text.
bool isAsciiLetter(QChar c)
{
    return (c >= QLatin1Char('a') && c <= QLatin1Char('z')) || (c >= QLatin1Char('A') && c <= QLatin1Char('Z'));
}
bool isDigit(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }
// Every character above 0x7f belongs to identifiers, as every byte of its UTF-8 form does for the server.
bool isIdentStart(QChar c) { return isAsciiLetter(c) || c == QLatin1Char('_') || c.unicode() >= 0x80; }
// Digits and "$" can continue a name but not start one, so run() tests isIdentStart first and uses
// this for the rest.
bool isIdentChar(QChar c) { return isIdentStart(c) || isDigit(c) || c == QLatin1Char('$'); }
// Leaves "$" out, unlike isIdentChar: the "$" has to stop the scan because it closes the
// delimiter.
bool isDollarTagChar(QChar c) { return isIdentStart(c) || isDigit(c); }
// Unicode letters and digits count here, and a digit may come first, so :1 is a Parameter too.
bool isParamChar(QChar c) { return c.isLetterOrNumber() || c == QLatin1Char('_'); }
bool isNewline(QChar c) { return c == QLatin1Char('\n') || c == QLatin1Char('\r'); }
bool isBlank(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\t') || isNewline(c) || c == QLatin1Char('\f') ||
           c == QLatin1Char('\v');
}
bool isOperatorChar(QChar c) { return QStringView(u"+-*/<>=~!@#%^&|`?").contains(c); }

class Lexer {
public:
    explicit Lexer(QStringView s) : s_(s), n_(int(s.size())) {}
    std::vector<SqlToken> run();

private:
    // Past the end this gives a null character, which equals no quote, sign or digit, so callers
    // can look one or two characters ahead without a length test.
    QChar at(int i) const { return i < n_ ? s_[i] : QChar(); }
    bool startsAt(int i, char a, char b) const { return at(i) == QLatin1Char(a) && at(i + 1) == QLatin1Char(b); }
    int lineCommentEnd(int i) const;
    int blockCommentEnd(int i) const;
    int quotedEnd(int i, QChar quote, bool doubled, bool backslashes) const;
    int continuation(int i) const;
    int literalEnd(int i, bool doubled, bool backslashes) const;
    int dollarTagLength(int i) const;
    int numberEnd(int i) const;
    int operatorEnd(int i) const;
    // Takes the end offset, exclusive, and stores the length.
    void push(SqlTokenKind k, int from, int to) { out_.push_back(SqlToken{k, from, to - from}); }

    // A view, not a copy: the statement's text must outlive the lexer.
    QStringView s_;
    int n_;
    std::vector<SqlToken> out_;
};

int Lexer::lineCommentEnd(int i) const
{
    // Stops on the line break without taking it. continuation() relies on that to see the break
    // after a comment, and run() makes it part of the next Space token.
    while (i < n_ && !isNewline(s_[i]))
        ++i;
    return i;
}

// End of a "/* */" comment at i (comments nest), or -1 when it is never closed.
int Lexer::blockCommentEnd(int i) const
{
    int depth = 0;
    while (i < n_) {
        if (startsAt(i, '/', '*')) {
            ++depth;
            i += 2;
        } else if (startsAt(i, '*', '/')) {
            i += 2;
            if (--depth == 0)
                return i;
        } else {
            ++i;
        }
    }
    return -1;
}

// Just past the closing quote of a quoted text whose opening quote is at i; -1 when unclosed.
int Lexer::quotedEnd(int i, QChar quote, bool doubled, bool backslashes) const
{
    for (++i; i < n_; ++i) {
        const QChar c = s_[i];
        // Tested before the quote, so that \' in an escape string does not close it. A backslash
        // as the last character moves i past the end, and the text counts as unclosed.
        if (backslashes && c == QLatin1Char('\\')) {
            ++i;   // the escaped character, a quote included
        } else if (c == quote) {
            // In 'it''s' the quote at 3 has a twin at 4: both are skipped and the result is 7.
            // With doubled off, the first quote found closes the text.
            if (doubled && at(i + 1) == quote) {
                ++i;
                continue;
            }
            return i + 1;
        }
    }
    return -1;
}

// A literal goes on in the next quote when only blanks with a line break (and line
// comments) stand between: 'a'<newline>'b' is 'ab'. Returns the next quote's index or -1.
int Lexer::continuation(int i) const
{
    // Up to the line break only blanks and a line comment may stand. For 'a' 'b' on one line this
    // loop stops at the second quote, the test below fails, and the two stay separate tokens.
    while (i < n_) {
        if (s_[i] == QLatin1Char(' ') || s_[i] == QLatin1Char('\t') || s_[i] == QLatin1Char('\f'))
            ++i;
        else if (startsAt(i, '-', '-'))
            i = lineCommentEnd(i);
        else
            break;
    }
    if (i >= n_ || !isNewline(s_[i]))
        return -1;
    ++i;
    while (i < n_) {
        if (isBlank(s_[i]) && s_[i] != QLatin1Char('\v')) {
            ++i;
        } else if (startsAt(i, '-', '-')) {
            const int end = lineCommentEnd(i);
            // A comment that runs to the end of the statement leaves no room for another quote.
            if (end >= n_)
                return -1;
            i = end + 1;
        } else {
            break;
        }
    }
    return at(i) == QLatin1Char('\'') ? i : -1;
}

// End of a literal (with its continuations) whose first quote is at i; -1 when unclosed.
int Lexer::literalEnd(int i, bool doubled, bool backslashes) const
{
    for (;;) {
        // A later segment that is never closed makes the whole literal unclosed, even though the
        // earlier ones ended properly.
        const int end = quotedEnd(i, QLatin1Char('\''), doubled, backslashes);
        if (end < 0)
            return -1;
        const int next = continuation(end);
        // The end returned is that of the last segment, so blanks and comments that lead to no
        // further quote stay outside and become tokens of their own.
        if (next < 0)
            return end;
        i = next;
    }
}

// Length of the dollar-quote delimiter ("$$", "$tag$") at i, or 0.
int Lexer::dollarTagLength(int i) const
{
    // For "$$" j stays at 1 and the result is 2; for "$ab$" it reaches 3 and the result is 4. In
    // "$1" the digit cannot start a tag, so the result is 0 and run() can read a positional
    // parameter.
    int j = i + 1;
    if (j < n_ && isIdentStart(s_[j]))
        while (j < n_ && isDollarTagChar(s_[j]))
            ++j;
    return at(j) == QLatin1Char('$') ? j - i + 1 : 0;
}

int Lexer::numberEnd(int i) const
{
    // May match nothing: run() also sends ".5" here, where the digits come after the point.
    while (i < n_ && isDigit(s_[i]))
        ++i;
    // "1..2" is 1 followed by "..": no decimal point there.
    if (at(i) == QLatin1Char('.') && at(i + 1) != QLatin1Char('.')) {
        ++i;
        while (i < n_ && isDigit(s_[i]))
            ++i;
    }
    if (at(i) == QLatin1Char('e') || at(i) == QLatin1Char('E')) {
        int j = i + 1;
        if (at(j) == QLatin1Char('+') || at(j) == QLatin1Char('-'))
            ++j;
        // The exponent is taken only when a digit follows. In "1e-3" i moves to the end; in "1e"
        // it stays at 1, and the "e" becomes the next Word.
        if (isDigit(at(j))) {
            while (j < n_ && isDigit(s_[j]))
                ++j;
            i = j;
        }
    }
    return i;
}

// An operator stops before a comment's start; a trailing + or - belongs to the next
// token unless the operator holds one of ~ ! @ # % ^ & | ` ?.
int Lexer::operatorEnd(int i) const
{
    const int start = i;
    while (i < n_ && isOperatorChar(s_[i])) {
        // The test skips the first character, since run() has already ruled out a comment at
        // start. In "<--x" the operator is "<" and the comment follows.
        if (i > start && (startsAt(i, '-', '-') || startsAt(i, '/', '*')))
            break;
        ++i;
    }
    bool special = false;
    for (int k = start; k < i; ++k)
        special = special || QStringView(u"~!@#%^&|`?").contains(s_[k]);
    // ">=-" gives back the minus and becomes ">=", while "@-" keeps it because of the "@". One
    // character is kept in any case, so run() moves forward.
    while (!special && i - start > 1 && (s_[i - 1] == QLatin1Char('+') || s_[i - 1] == QLatin1Char('-')))
        --i;
    return i;
}

// Each pass of the loop takes at least one character and pushes one token from start to the new i,
// which is why the tokens cover the statement. The order of the tests matters: comments come
// before operators, since "-" and "/" are operator characters too, and literal prefixes before
// plain words.
std::vector<SqlToken> Lexer::run()
{
    int i = 0;
    // start is where the token begins, prefix included, and quoteAt is its first quote: for E'x'
    // at 0 these are 0 and 1.
    auto literal = [&](SqlTokenKind kind, int start, int quoteAt, bool doubled, bool backslashes) {
        const int end = literalEnd(quoteAt, doubled, backslashes);
        if (end < 0) {
            push(SqlTokenKind::Invalid, start, n_);
            i = n_;
        } else {
            push(kind, start, end);
            i = end;
        }
    };
    // Unlike literal, this does not look for a continuation: a quoted identifier ends at its
    // closing quote.
    auto identifier = [&](SqlTokenKind kind, int start, int quoteAt) {
        const int end = quotedEnd(quoteAt, QLatin1Char('"'), true, false);
        if (end < 0) {
            push(SqlTokenKind::Invalid, start, n_);
            i = n_;
        } else {
            push(end - quoteAt == 2 ? SqlTokenKind::Invalid : kind, start, end);   // "" names nothing
            i = end;
        }
    };
    while (i < n_) {
        const int start = i;
        const QChar c = s_[i];
        if (isBlank(c)) {
            while (i < n_ && isBlank(s_[i]))
                ++i;
            push(SqlTokenKind::Space, start, i);
        } else if (startsAt(i, '-', '-')) {
            i = lineCommentEnd(i);
            push(SqlTokenKind::Comment, start, i);
        } else if (startsAt(i, '/', '*')) {
            const int end = blockCommentEnd(i);
            i = end < 0 ? n_ : end;
            push(end < 0 ? SqlTokenKind::Invalid : SqlTokenKind::Comment, start, i);
        } else if (c == QLatin1Char('\'')) {
            literal(SqlTokenKind::String, start, i, true, false);
        } else if (c == QLatin1Char('"')) {
            identifier(SqlTokenKind::QuotedIdentifier, start, i);
        } else if (isIdentStart(c)) {
            // A prefix counts only when the quote follows directly: "e 'x'" gives a Word, a Space
            // and a String.
            const QChar lower = c.toLower();
            const QChar next = at(i + 1);
            if (next == QLatin1Char('\'') && lower == QLatin1Char('e')) {
                literal(SqlTokenKind::EscapeString, start, i + 1, true, true);
            } else if (next == QLatin1Char('\'') && (lower == QLatin1Char('b') || lower == QLatin1Char('x'))) {
                // Doubled quotes are not joined here: B'1''0' ends after B'1', and '0' becomes a
                // String.
                literal(SqlTokenKind::BitString, start, i + 1, false, false);
            } else if (next == QLatin1Char('\'') && lower == QLatin1Char('n')) {
                literal(SqlTokenKind::String, start, i + 1, true, false);
            } else if (lower == QLatin1Char('u') && next == QLatin1Char('&') && at(i + 2) == QLatin1Char('\'')) {
                literal(SqlTokenKind::UnicodeString, start, i + 2, true, false);
            } else if (lower == QLatin1Char('u') && next == QLatin1Char('&') && at(i + 2) == QLatin1Char('"')) {
                identifier(SqlTokenKind::UnicodeString, start, i + 2);
            } else {
                // "$" is taken as part of the word, so "a$b$" is one Word and opens no dollar
                // quote.
                while (i < n_ && isIdentChar(s_[i]))
                    ++i;
                push(SqlTokenKind::Word, start, i);
            }
        } else if (c == QLatin1Char('$')) {
            const int tag = dollarTagLength(i);
            if (tag) {
                // The search starts after the opening delimiter so it cannot find itself. Only the
                // same delimiter closes: in "$a$x$$y$a$" the inner "$$" is content.
                const int close = int(s_.indexOf(s_.mid(i, tag), i + tag));
                i = close < 0 ? n_ : close + tag;
                push(close < 0 ? SqlTokenKind::Invalid : SqlTokenKind::DollarString, start, i);
            } else if (isDigit(at(i + 1))) {
                for (++i; i < n_ && isDigit(s_[i]);)
                    ++i;
                push(SqlTokenKind::Positional, start, i);
            } else {
                push(SqlTokenKind::Invalid, start, ++i);
            }
        } else if (isDigit(c) || (c == QLatin1Char('.') && isDigit(at(i + 1)))) {
            i = numberEnd(i);
            push(SqlTokenKind::Number, start, i);
        } else if (c == QLatin1Char(':')) {
            // Tested before parameters, so in "x::int" the second colon does not start a parameter
            // named int.
            if (at(i + 1) == QLatin1Char(':') || at(i + 1) == QLatin1Char('=')) {
                i += 2;
                push(SqlTokenKind::Operator, start, i);
            } else if (isParamChar(at(i + 1))) {
                for (++i; i < n_ && isParamChar(s_[i]);)
                    ++i;
                push(SqlTokenKind::Parameter, start, i);
            } else {
                push(SqlTokenKind::Punctuation, start, ++i);
            }
        } else if (QStringView(u"(),;[].").contains(c)) {
            // A "." followed by a digit was already taken as a Number above.
            push(SqlTokenKind::Punctuation, start, ++i);
        } else if (isOperatorChar(c)) {
            i = operatorEnd(i);
            push(SqlTokenKind::Operator, start, i);
        } else {
            push(SqlTokenKind::Invalid, start, ++i);   // backslash, NUL, braces and the like
        }
    }
    // Hands over the vector itself, so a Lexer is meant for one run; lexSql makes a new one for
    // each statement.
    return std::move(out_);
}

} // namespace

std::vector<SqlToken> lexSql(QStringView sql)
{
    return Lexer(sql).run();
}

QString sqlTokenContent(QStringView sql, const SqlToken& token)
{
    const QStringView text = sql.mid(token.begin, token.length);
    QString out;
    if (token.kind == SqlTokenKind::QuotedIdentifier) {
        // Starts after the opening quote and stops before the closing one. From "a""b" it copies a
        // and the first inner quote, skips the second, then copies b.
        for (int i = 1; i + 1 < text.size(); ++i) {
            out += text[i];
            if (text[i] == QLatin1Char('"'))
                ++i;
        }
        return out;
    }
    // A string: segments between quotes, '' read as one quote, blanks between segments dropped.
    bool inside = false;
    // Starts outside the quotes, so a leading N is dropped like the blanks between segments.
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        // Comments are skipped before quotes are looked at, because an apostrophe in one, as in
        // "-- it's", would otherwise flip inside.
        if (!inside && c == QLatin1Char('-') && i + 1 < text.size() && text[i + 1] == QLatin1Char('-')) {
            while (i + 1 < text.size() && !isNewline(text[i + 1]))
                ++i;   // a line comment between the segments
        } else if (c != QLatin1Char('\'')) {
            if (inside)
                out += c;
        } else if (inside && i + 1 < text.size() && text[i + 1] == QLatin1Char('\'')) {
            out += c;
            ++i;
        } else {
            inside = !inside;
        }
    }
    return out;
}

} // namespace korva::db
