// Table tests of the SQL text builders: the exact lines each builder writes, and
// that a typed value never becomes anything but one literal.
#include "core/framework/sql_text.h"

#include <gtest/gtest.h>

using namespace korva::sqltext;

namespace {

// Drops blanks only. Comments and Invalid tokens stay, so the callers' counts and indexes notice
// them.
std::vector<Token> significant(const QString& sql)
{
    std::vector<Token> out;
    for (auto& t : tokenize(sql))
        if (t.kind != TokenKind::Space)
            out.push_back(t);
    return out;
}

// The statement "SELECT 1 WHERE x = <literal>" reads as exactly that: the literal is
// one token (string, number, or the TO_DATE call) and nothing follows it.
void expectSingleLiteral(const QString& literal)
{
    // The fixed part reads as five tokens, SELECT, 1, WHERE, x and =, so the literal starts at
    // index 5 and the list must hold at least six.
    const auto toks = significant(QStringLiteral("SELECT 1 WHERE x = ") + literal);
    ASSERT_GE(toks.size(), 6u) << literal.toStdString();
    std::vector<Token> rest(toks.begin() + 5, toks.end());
    // A sign is a token of its own: 1234.5 leaves one token here, -3 leaves the operator and the
    // number.
    if (rest.size() == 1)
        EXPECT_TRUE(rest[0].kind == TokenKind::String || rest[0].kind == TokenKind::Number) << literal.toStdString();
    else if (rest.size() == 2)
        EXPECT_TRUE(rest[0].text == "-" && rest[1].kind == TokenKind::Number) << literal.toStdString();
    else {
        // Name, parenthesis, string, comma, string, parenthesis. The name is compared through
        // value, which holds an unquoted word in lower case.
        ASSERT_EQ(rest.size(), 6u) << literal.toStdString();
        EXPECT_EQ(rest[0].value, "to_date");
        EXPECT_EQ(rest[2].kind, TokenKind::String);
        EXPECT_EQ(rest[4].kind, TokenKind::String);
        EXPECT_EQ(rest[5].text, ")");
    }
}

} // namespace

// Each function doubles its own quote character and leaves the other alone: d'agua becomes
// 'd''agua' as a literal but keeps its single apostrophe as an identifier. A backslash stays
// single in both.
TEST(SqlTextLiterals, QuotingTable)
{
    struct Case { QString in, identifier, literal; } cases[] = {
        {"NOME", "\"NOME\"", "'NOME'"},
        {"a\"b", "\"a\"\"b\"", "'a\"b'"},
        {"d'agua", "\"d'agua\"", "'d''agua'"},
        {"'; DROP TABLE x; --", "\"'; DROP TABLE x; --\"", "'''; DROP TABLE x; --'"},
        {"back\\slash", "\"back\\slash\"", "'back\\slash'"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(quoteIdentifier(c.in), c.identifier) << c.in.toStdString();
        EXPECT_EQ(quoteLiteral(c.in), c.literal) << c.in.toStdString();
        // Reads the literal back: one token whose value equals the input shows that no quote in
        // the input ended the string early.
        const auto toks = significant(c.literal);
        ASSERT_EQ(toks.size(), 1u);
        EXPECT_EQ(toks[0].value, c.in);
    }
    EXPECT_THROW(quoteLiteral(QString("a") + QChar(0)), SqlTextError);
    EXPECT_THROW(quoteIdentifier(""), SqlTextError);
}

// The comma is the decimal sign and the dot groups thousands, so 1.234,56 becomes 1234.56. A dot
// needs three digits after it, so 1.5 is refused rather than read as 15 or as one and a half.
TEST(SqlTextLiterals, NumbersInTheUsersNotation)
{
    struct Case { QString typed; bool ok; QString sql; } cases[] = {
        {"42", true, "42"},           {"-3", true, "-3"},          {"+7", true, "7"},
        {"0,25", true, "0.25"},       {",5", true, "0.5"},         {"1.234,56", true, "1234.56"},
        {"1.234.567", true, "1234567"}, {" 12 ", true, "12"},      {"1.5", false, {}},
        {"1,2,3", false, {}},         {"", false, {}},             {"-", false, {}},
        {"1e5", false, {}},           {"12a", false, {}},          {"1 OR 1=1", false, {}},
        {"1;DELETE", false, {}},      {QString::fromUtf8("١٢"), false, {}},
    };
    for (const auto& c : cases) {
        QString out;
        EXPECT_EQ(parseUserNumber(c.typed, &out), c.ok) << c.typed.toStdString();
        // Compared only after success; the table promises nothing about out when a text is
        // refused.
        if (c.ok) {
            EXPECT_EQ(out, c.sql) << c.typed.toStdString();
        }
    }
}

// Day comes before month: 5/3/2024 is 5 March, and dateLiteral pads both to two digits.
TEST(SqlTextLiterals, DatesAreParsedAsDates)
{
    QDate d;
    EXPECT_TRUE(parseUserDate("5/3/2024", &d));
    EXPECT_EQ(d, QDate(2024, 3, 5));
    EXPECT_EQ(dateLiteral(d), "TO_DATE('05/03/2024', 'DD-MM-YYYY')");
    for (const char* bad : {"31/02/2024", "2024-03-05", "5/3/24", "05/03/2024 10:00", "05/03/2024') OR (1=1", ""})
        EXPECT_FALSE(parseUserDate(bad, &d)) << bad;
}

// The column kind decides what the same text means: 1 OR 1=1 is a quoted string for a Text column
// and an InvalidNumber error for a Number column. Other is quoted like Text.
TEST(SqlTextLiterals, ValueLiteralByColumnKind)
{
    // error is read only in rows with fails set; {} in the other rows is a filler.
    struct Case { ColumnKind kind; QString typed; QString literal; SqlTextError::Reason error; bool fails; } cases[] = {
        {ColumnKind::Text, "O'Brien", "'O''Brien'", {}, false},
        {ColumnKind::Text, "1 OR 1=1", "'1 OR 1=1'", {}, false},
        {ColumnKind::Other, "S", "'S'", {}, false},
        {ColumnKind::Number, "1.234,5", "1234.5", {}, false},
        {ColumnKind::Number, "1 OR 1=1", {}, SqlTextError::InvalidNumber, true},
        {ColumnKind::Number, "0) OR (1=1", {}, SqlTextError::InvalidNumber, true},
        {ColumnKind::Date, "5/3/2024", "TO_DATE('05/03/2024', 'DD-MM-YYYY')", {}, false},
        {ColumnKind::DateTime, "31/12/2026", "TO_DATE('31/12/2026', 'DD-MM-YYYY')", {}, false},
        {ColumnKind::Date, "05/03/2024' OR '1'='1", {}, SqlTextError::InvalidDate, true},
    };
    for (const auto& c : cases) {
        if (c.fails) {
            try {
                valueLiteral(c.kind, c.typed);
                ADD_FAILURE() << "accepted " << c.typed.toStdString();
            } catch (const SqlTextError& e) {
                EXPECT_EQ(e.reason(), c.error);
            }
        } else {
            EXPECT_EQ(valueLiteral(c.kind, c.typed), c.literal);
            expectSingleLiteral(c.literal);
        }
    }
}

// A list splits at commas, so numbers take a decimal point here: -2.5 is accepted although
// parseUserNumber refuses 1.5. Quotes keep a comma inside an item, so 'SP', 'R,J' is two items. An
// empty list, an empty item as in 1,,2, or text after a closing quote fails the whole list.
TEST(SqlTextLiterals, InListsCheckEveryItem)
{
    struct Case { ColumnKind kind; QString typed; QString out; bool ok; } cases[] = {
        {ColumnKind::Number, "1,2,3", "(1,2,3)", true},
        {ColumnKind::Number, " 1 , -2.5 ", "(1,-2.5)", true},
        {ColumnKind::Number, "1,2) OR (1=1", {}, false},
        {ColumnKind::Number, "1,,2", {}, false},
        {ColumnKind::Number, "1,'2'", {}, false},
        {ColumnKind::Number, "", {}, false},
        {ColumnKind::Text, "SP,RJ", "('SP','RJ')", true},
        {ColumnKind::Text, "'SP', 'R,J'", "('SP','R,J')", true},
        {ColumnKind::Text, "'D''AGUA',X", "('D''AGUA','X')", true},
        {ColumnKind::Text, "'A') OR ('1'='1", {}, false},
        {ColumnKind::Text, "'A' || 'B'", {}, false},
        {ColumnKind::Text, "'open", {}, false},
        {ColumnKind::Date, "1/2/2024,'03/04/2024'",
         "(TO_DATE('01/02/2024', 'DD-MM-YYYY'),TO_DATE('03/04/2024', 'DD-MM-YYYY'))", true},
        {ColumnKind::Date, "1/2/2024,now()", {}, false},
    };
    for (const auto& c : cases) {
        if (!c.ok) {
            EXPECT_THROW(inList(c.kind, c.typed), SqlTextError) << c.typed.toStdString();
            continue;
        }
        const QString out = inList(c.kind, c.typed);
        EXPECT_EQ(out, c.out) << c.typed.toStdString();
        // Every item is one literal, separated by commas.
        const auto toks = significant(out);
        // Looks between the outer parentheses. The bound i + 1 < size() avoids size() - 1, which
        // would wrap to a huge unsigned value on an empty list. Inner parentheses come from
        // TO_DATE.
        for (size_t i = 1; i + 1 < toks.size(); ++i)
            if (toks[i].text != ",") {
                EXPECT_TRUE(toks[i].kind == TokenKind::String || toks[i].kind == TokenKind::Number ||
                            toks[i].value == "to_date" || toks[i].text == "(" || toks[i].text == ")" ||
                            toks[i].text == "-")
                    << toks[i].text.toStdString();
            }
    }
}

// The first argument is already quoted SQL. Other kinds are brought to the form a user types, a
// comma in numbers and day/month/year in dates, so a text search can match them.
TEST(SqlTextLiterals, TextExpressionCastsNonTextColumns)
{
    EXPECT_EQ(textExpression("\"nome\"", ColumnKind::Text), "\"nome\"");
    EXPECT_EQ(textExpression("\"valor\"", ColumnKind::Number), "replace(CAST(\"valor\" AS text), '.', ',')");
    EXPECT_EQ(textExpression("\"data\"", ColumnKind::Date), "to_char(\"data\", 'DD/MM/YYYY')");
    EXPECT_EQ(textExpression("\"data\"", ColumnKind::DateTime), "to_char(\"data\", 'DD/MM/YYYY')");
    EXPECT_EQ(textExpression("\"ok\"", ColumnKind::Other), "CAST(\"ok\" AS text)");
}

TEST(SqlTextSearch, PredicadoTable)
{
    struct Case { QString op, value, out; } cases[] = {
        {"Contendo", " ab ", "LIKE '%ab%' "},
        {"Iniciado", "ab", "LIKE 'ab%' "},
        {"Finalizado", "ab", "LIKE '%ab' "},
        {"=", "d'agua", "= 'd''agua' "},
        {"<>", "x", "<> 'x' "},
        {">=", "10", ">= '10' "},
        {"Contendo", "%' OR 1=1 --", "LIKE '%%'' OR 1=1 --%' "},
        {"Finalizado", "c:\\", "LIKE '%c:\\\\' "},       // the backslash matched as itself
        {"=", "c:\\", "= 'c:\\' "},
    };
    for (const auto& c : cases)
        EXPECT_EQ(predicado(c.op, c.value), c.out) << c.op.toStdString();
    // The operator enters the SQL outside any quotes, so text that is not a known operator throws.
    EXPECT_THROW(predicado("= 1 OR 1 =", "x"), SqlTextError);
}

// Upper and Lower must change both sides: São is folded to SÃO because the column is wrapped in
// Upper(). Identical changes neither. A column that is not text is cast first and folded
// afterwards.
TEST(SqlTextSearch, WordSearchLineByCaseOptionAndKind)
{
    struct Case { QString col; ColumnKind kind; CaseOption opt; QString op, word, out; } cases[] = {
        {"nome", ColumnKind::Text, CaseOption::Upper, "Contendo", "São", "WHERE Upper(\"nome\") LIKE '%SÃO%' "},
        {"nome", ColumnKind::Text, CaseOption::Lower, "Iniciado", "AB", "WHERE Lower(\"nome\") LIKE 'ab%' "},
        {"nome", ColumnKind::Text, CaseOption::Identical, "=", "Ab", "WHERE \"nome\" = 'Ab' "},
        {"codigo", ColumnKind::Number, CaseOption::Upper, "Iniciado", "12",
         "WHERE Upper(replace(CAST(\"codigo\" AS text), '.', ',')) LIKE '12%' "},
        {"codigo", ColumnKind::Number, CaseOption::Identical, "=", "5",
         "WHERE replace(CAST(\"codigo\" AS text), '.', ',') = '5' "},
        {"data", ColumnKind::DateTime, CaseOption::Lower, "Finalizado", "2024",
         "WHERE Lower(to_char(\"data\", 'DD/MM/YYYY')) LIKE '%2024' "},
    };
    for (const auto& c : cases)
        EXPECT_EQ(wordSearchLine(c.col, c.kind, c.opt, c.op, c.word), c.out) << c.out.toStdString();
}

TEST(SqlTextSearch, SearchThenSortThenSearchKeepsOneConditionAndTheSort)
{
    // The marker lines split the list into slots: the condition stands between the where and order
    // markers, the sort after the order marker. The put functions change the list in place.
    QStringList sql = searchQuery("select codigo, nome from t", "NOME");
    EXPECT_EQ(sql, QStringList({"SELECT * FROM (", "select codigo, nome from t", ") X", kWhereMarker, kOrderMarker,
                                "ORDER BY \"NOME\""}));
    putWordSearch(sql, "WHERE \"nome\" LIKE 'A%' ");
    EXPECT_EQ(sql, QStringList({"SELECT * FROM (", "select codigo, nome from t", ") X", kWhereMarker,
                                "WHERE \"nome\" LIKE 'A%' ", kOrderMarker, "ORDER BY \"NOME\""}));
    // Changing the sort between two searches shows that the slots are independent: the B%
    // condition replaces the A% one, and the sort by codigo stays.
    putOrderBy(sql, "codigo");
    putWordSearch(sql, "WHERE \"nome\" LIKE 'B%' ");
    EXPECT_EQ(sql, QStringList({"SELECT * FROM (", "select codigo, nome from t", ") X", kWhereMarker,
                                "WHERE \"nome\" LIKE 'B%' ", kOrderMarker, "ORDER BY \"codigo\""}));
    EXPECT_EQ(reportSearchQuery("select 1"),
              QStringList({"SELECT T.*  FROM (", "select 1", ") T ", kWhereMarker, kOrderMarker}));
}

TEST(SqlTextSearch, ActiveFilterLine)
{
    // The flags ask for active and for inactive rows. With both set nothing is to be excluded, so
    // the line is empty.
    EXPECT_EQ(activeFilterLine("ATIVO", true, false), " AND ATIVO = 1 ");
    EXPECT_EQ(activeFilterLine("ATIVO", false, true), " AND ATIVO = 0 ");
    EXPECT_EQ(activeFilterLine("ATIVO", true, true), "");
    // The column name is written without quotes, so text that is not a plain name is refused.
    EXPECT_THROW(activeFilterLine("ATIVO = 1 OR 1", true, false), SqlTextError);
}

TEST(SqlTextSearch, ParameterSearchTitleSortToggles)
{
    // The number places the %: 0 on both sides, 1 behind the word, 2 in front. The result is a
    // parameter value, so it gets no quotes, but its backslash is doubled because LIKE reads it.
    // Upper case matches upper(nome) in the query below.
    EXPECT_EQ(wordSearchParameter(" ab ", 0), "%AB%");
    EXPECT_EQ(wordSearchParameter("ab", 1), "AB%");
    EXPECT_EQ(wordSearchParameter("ab", 2), "%AB");
    EXPECT_EQ(wordSearchParameter("", 0), "%%");
    EXPECT_EQ(wordSearchParameter("a\\b", 0), "%A\\\\B%");

    const QString base = "select codigo, nome from t\nwhere upper(nome) like :WordSearch";
    const QString first = parameterSearchTitleSort(base, "nome");
    EXPECT_EQ(first, "select codigo, nome from t where upper(nome) like :WordSearch order by \"nome\" ASC /* ORDER ASC */");
    // Each result is fed into the next call, so the SQL text carries the sort from click to click.
    // The same column alternates between ASC and DESC; another column starts at ASC.
    const QString second = parameterSearchTitleSort(first, "nome");
    EXPECT_EQ(second, "select codigo, nome from t where upper(nome) like :WordSearch order by \"nome\" DESC /* ORDER DESC */");
    EXPECT_EQ(parameterSearchTitleSort(second, "nome"), first);
    EXPECT_EQ(parameterSearchTitleSort(second, "codigo"),
              "select codigo, nome from t where upper(nome) like :WordSearch order by \"codigo\" ASC /* ORDER ASC */");
    EXPECT_EQ(parameterSearchTitleSort("select * from t", "a"), "select * from t order by \"a\" ASC /* ORDER ASC */");
    // The caller's own sort by exactly the quoted column: the click drops it, the next one sorts.
    EXPECT_EQ(parameterSearchTitleSort("select * from t where a > 1\norder by \"a\"", "a"), "select * from t where a > 1");
    EXPECT_EQ(parameterSearchTitleSort("select * from t order by \"a\"", "b"),
              "select * from t order by \"b\" ASC /* ORDER ASC */");
}

// Comparisons write the value by column kind, so 1.000 on a Number column becomes 1000. The LIKE
// operators work on text: a Number column is cast and its value quoted, as in '%5'.
TEST(SqlTextFilter, OperatorButtonsTable)
{
    using O = FilterOperator;
    struct Case { O op; QString col; ColumnKind kind; QString v1, v2, out; } cases[] = {
        {O::Equal, "nome", ColumnKind::Text, "O'Brien", {}, " \"nome\" = 'O''Brien'"},
        {O::NotEqual, "codigo", ColumnKind::Number, "1.000", {}, " \"codigo\" <> 1000"},
        {O::Less, "valor", ColumnKind::Number, "2,5", {}, " \"valor\" < 2.5"},
        {O::Greater, "data", ColumnKind::Date, "5/3/2024", {}, " \"data\" > TO_DATE('05/03/2024', 'DD-MM-YYYY')"},
        {O::LessEqual, "n", ColumnKind::Number, "-1", {}, " \"n\" <= -1"},
        {O::GreaterEqual, "n", ColumnKind::Other, "x", {}, " \"n\" >= 'x'"},
        {O::StartsWith, "nome", ColumnKind::Text, " ab ", {}, " \"nome\" like 'ab%'"},
        {O::Contains, "nome", ColumnKind::Text, "ab", {}, " \"nome\" like '%ab%'"},
        {O::Contains, "nome", ColumnKind::Text, "d'a", {}, " \"nome\" like '%d''a%'"},
        {O::EndsWith, "codigo", ColumnKind::Number, "5", {}, " replace(CAST(\"codigo\" AS text), '.', ',') like '%5'"},
        {O::Between, "data", ColumnKind::Date, "1/1/2024", "31/1/2024",
         " \"data\" BETWEEN TO_DATE('01/01/2024', 'DD-MM-YYYY') AND TO_DATE('31/01/2024', 'DD-MM-YYYY')"},
        {O::Between, "n", ColumnKind::Number, "1", "10", " \"n\" BETWEEN 1 AND 10"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(filterOperatorText(c.op, c.col, c.kind, c.v1, c.v2), c.out) << c.out.toStdString();
    EXPECT_THROW(filterOperatorText(O::Equal, "codigo", ColumnKind::Number, "1 OR 1=1"), SqlTextError);
    // Both ends of a range are checked: the first date is valid, the second causes the refusal.
    EXPECT_THROW(filterOperatorText(O::Between, "d", ColumnKind::Date, "1/1/2024", "x"), SqlTextError);
}

// Criteria and extra each get their own parentheses. Without them a = 1 OR a = 2 AND b = 2 would
// bind the AND first and return rows with a = 1 whatever b holds.
TEST(SqlTextFilter, CommandWithCriteriaExtraAndSort)
{
    struct Case { QString criteria, extra, order, result, test; } cases[] = {
        {"", "", "", "SELECT * FROM ( select * from t\n) X", "SELECT * FROM ( select * from t\n) X where 1 = 0"},
        {" \"a\" = 1", "", "", "SELECT * FROM ( select * from t\n) X where ( \"a\" = 1)",
         "SELECT * FROM ( select * from t\n) X where ( \"a\" = 1) and 1 = 0"},
        {"", "b = 2", "", "SELECT * FROM ( select * from t\n) X where (b = 2)",
         "SELECT * FROM ( select * from t\n) X where (b = 2) and 1 = 0"},
        {"a = 1 OR a = 2", "b = 2", "\"nome\" desc,\"codigo\"",
         "SELECT * FROM ( select * from t\n) X where (a = 1 OR a = 2) AND (b = 2)/* Clausula ORDER BY */ order by \"nome\" desc,\"codigo\"",
         "SELECT * FROM ( select * from t\n) X where (a = 1 OR a = 2) AND (b = 2) and 1 = 0/* Clausula ORDER BY */ order by \"nome\" desc,\"codigo\""},
    };
    for (const auto& c : cases) {
        const auto cmd = filterCommand("select * from t", c.criteria, c.extra, c.order);
        EXPECT_EQ(cmd.result, c.result);
        // The test command is the same statement made to return no rows. Its 1 = 0 stands before
        // the sort and is joined with where or and, depending on whether a condition precedes it.
        EXPECT_EQ(cmd.test, c.test);
    }
}

TEST(SqlTextFilter, SortListAndCommaText)
{
    const QStringList items = fromCommaText("\"NOME desc\",CODIGO");
    EXPECT_EQ(items, QStringList({"NOME desc", "CODIGO"}));
    EXPECT_EQ(toCommaText(items), "\"NOME desc\",CODIGO");
    EXPECT_EQ(fromCommaText("\"\"\"NOME\"\"\""), QStringList({"\"NOME\""}));
    // A trailing desc is split off before the name goes through the callback and is quoted. A name
    // that arrives quoted is not quoted twice.
    EXPECT_EQ(orderByList({"NOME desc", "CODIGO", "\"DATA\""}, [](const QString& n) { return n.toLower(); }),
              "\"nome\" desc,\"codigo\",\"data\"");
    // Here desc is not at the end, so the whole item is one column name and its inner quote is
    // doubled.
    EXPECT_EQ(orderByList({"x\" desc, (select 1)"}), "\"x\"\" desc, (select 1)\"");
}

TEST(SqlTextFilter, CriteriaTextMayOnlyBeOneReadOnlyCondition)
{
    // Text inside a string is not judged as SQL, so 'X;Y' passes. Subqueries, casts and qualified
    // columns such as s.codigo are allowed.
    const char* accepted[] = {
        "\"nome\" like 'A%' AND ( \"codigo\" = 1 OR \"codigo\" IN (2,3) )",
        "upper(trim(\"nome\")) = 'X;Y' and \"data\" BETWEEN TO_DATE('01/01/2024', 'DD-MM-YYYY') AND now_x",
        "coalesce(\"valor\", 0) > 10 and \"codigo\" in (select codigo from korva_ven.setor where ativo = 1)",
        "\"nome\" = 'a -- b /* c */ ; drop'",
        "\"codigo\"::numeric(10,2) >= 1.5 and \"status\" is not null",
        "case when \"a\" = 1 then 'x' else 'y' end = 'x'",
        "\"codigo\" in (select s.codigo from korva_ven.setor s where s.ativo = 1) and \"valor\" > 1.5",
    };
    for (const char* c : accepted)
        EXPECT_NO_THROW(checkCriteria(c)) << c;

    // Equal counts of parentheses are not enough: 1 = 1) OR (1 = 1 would close the pair that
    // filterCommand puts round the criteria. A function name has to be written plainly, so even
    // upper is refused with a schema prefix or in quotes. The rows with a dot after a parenthesis
    // refuse the notation that calls a function like a field.
    const char* refused[] = {
        "1 = 1; DELETE FROM korva_ven.pedido",
        "1 = 1 -- rest",
        "1 = 1 /* x */",
        "\"a\" = E'\\'' ; drop table t; --'",
        "\"a\" = $$x$$",
        "\"a\" = 'open",
        "1 = 1) OR (1 = 1",
        "(1 = 1",
        "\"a\" = nextval('korva.seq')",
        "korva_ven.pkg_pedido_desfaz_atribui_romaneio(1) is null",
        "pg_catalog.upper(\"a\") = 'A'",
        "\"upper\"(\"a\") = 'A'",
        "exists (select 1 from t for update)",
        "\"a\" in (select 1 into x)",
        "set_config('korva.empresa', '2', false) is not null",
        "('korva.seq'::regclass).nextval > 0",
        "(array['korva.seq'::regclass])[1] . \"nextval\" > 0",
        "(:EMPRESA).pg_advisory_lock is null",
        "row(1).f1 = 1",
        "\"a\" in (with recursive r as (select 1 as n union all select n + 1 from r) select n from r)",
    };
    for (const char* c : refused) {
        try {
            checkCriteria(c);
            ADD_FAILURE() << "accepted: " << c;
        } catch (const SqlTextError& e) {
            EXPECT_EQ(e.reason(), SqlTextError::ForbiddenCriteria);
        }
    }
}

TEST(SqlTextFilter2, CriterionLinesTable)
{
    // first drops the connector, since there is no line before it to join: E gives two blanks
    // there and AND afterwards, while OU gives OR. NULO ignores its value, and ENTRE trims and
    // uses both values.
    struct Case { Criterion c; bool first; QString line; } cases[] = {
        {{"E", "nome", ColumnKind::Text, "IGUAL", "O'Brien", {}}, true, "  \"nome\" = 'O''Brien'"},
        {{"E", "codigo", ColumnKind::Number, "DIFERENTE", "7", {}}, false, "AND  \"codigo\" <> 7"},
        {{"OU", "valor", ColumnKind::Number, "MAIOR", "1.234,5", {}}, false, "OR  \"valor\" > 1234.5"},
        {{"E", "valor", ColumnKind::Number, "MAIOR IGUAL", "0", {}}, false, "AND  \"valor\" >= 0"},
        {{"E", "data", ColumnKind::Date, "MENOR", "5/3/2024", {}}, false,
         "AND  \"data\" < TO_DATE('05/03/2024', 'DD-MM-YYYY')"},
        {{"E", "data", ColumnKind::DateTime, "MENOR IGUAL", "31/12/2024", {}}, false,
         "AND  \"data\" <= TO_DATE('31/12/2024', 'DD-MM-YYYY')"},
        {{"E", "nome", ColumnKind::Text, "INICIADO", " ab ", {}}, false, "AND  \"nome\" LIKE 'ab%'"},
        {{"E", "nome", ColumnKind::Text, "FINALIZADO", "ab", {}}, false, "AND  \"nome\" LIKE '%ab'"},
        {{"E", "nome", ColumnKind::Text, "CONTENDO", "d'a", {}}, false, "AND  \"nome\" LIKE '%d''a%'"},
        {{"E", "data", ColumnKind::Date, "CONTENDO", "03/2024", {}}, false,
         "AND  to_char(\"data\", 'DD/MM/YYYY') LIKE '%03/2024%'"},
        {{"E", "codigo", ColumnKind::Number, "ENTRE", " 1 ", " 9 "}, false, "AND  \"codigo\" BETWEEN 1 AND 9"},
        {{"E", "codigo", ColumnKind::Number, "DENTRO", "1,2,3", {}}, false, "AND  \"codigo\" IN (1,2,3)"},
        {{"E", "uf", ColumnKind::Text, "DENTRO", "'SP','RJ'", {}}, false, "AND  \"uf\" IN ('SP','RJ')"},
        {{"E", "obs", ColumnKind::Text, "NULO", "x", {}}, false, "AND  \"obs\" IS NULL "},
    };
    for (const auto& c : cases)
        EXPECT_EQ(criterionLine(c.c, c.first), c.line) << c.line.toStdString();

    // Attempted injections through each value kind are refused before any SQL exists.
    const Criterion refused[] = {
        {"E", "codigo", ColumnKind::Number, "IGUAL", "1 OR 1=1", {}},
        {"E", "codigo", ColumnKind::Number, "DENTRO", "1) OR (1=1", {}},
        {"E", "codigo", ColumnKind::Number, "ENTRE", "1", "2 OR 1=1"},
        {"E", "data", ColumnKind::Date, "IGUAL", "01/01/2024') OR ('1'='1", {}},
        {"E", "data", ColumnKind::Date, "INICIADO", "x", {}},   // LIKE on a date is text: accepted below
        {"E", "nome", ColumnKind::Text, "QUALQUER", "x", {}},
    };
    for (size_t i = 0; i < std::size(refused); ++i) {
        // Row 4 is picked by its position, so adding or removing a row before it means changing
        // this index. INICIADO compares the date as text, so x is not parsed as a date.
        if (i == 4) {
            EXPECT_EQ(criterionLine(refused[i], true), "  to_char(\"data\", 'DD/MM/YYYY') LIKE 'x%'");
            continue;
        }
        EXPECT_THROW(criterionLine(refused[i], true), SqlTextError) << i;
    }
}

TEST(SqlTextFilter2, ApplyCriteriaReplacesWhereAndKeepsOrder)
{
    // The base already holds a criterion between the markers, which shows that applyCriteria
    // replaces it instead of adding to it.
    const QStringList base{"SELECT * FROM (", "select * from t", ") X", kWhereMarker, "WHERE ",
                           "  \"old\" = 1", kOrderMarker, "ORDER BY \"nome\""};
    const std::vector<Criterion> two{{"E", "codigo", ColumnKind::Number, "IGUAL", "5", {}},
                                     {"OU", "nome", ColumnKind::Text, "NULO", {}, {}}};
    // In test, the parentheses make AND 1 = 0 apply to the whole condition. Without them it would
    // bind to the IS NULL part alone, and rows with codigo 5 would still come back. The sort lines
    // are left out of test.
    const auto r = applyCriteria(base, two);
    EXPECT_EQ(r.sql, QStringList({"SELECT * FROM (", "select * from t", ") X", kWhereMarker, "WHERE ",
                                  "  \"codigo\" = 5", "OR  \"nome\" IS NULL ", kOrderMarker, "ORDER BY \"nome\""}));
    // The test never returns a row, whatever the connectors.
    EXPECT_EQ(r.test, QStringList({"SELECT * FROM (", "select * from t", ") X", kWhereMarker, "WHERE (",
                                   "  \"codigo\" = 5", "OR  \"nome\" IS NULL ", ")", "AND 1 = 0"}));

    // No rows: the previous criteria go, the order lines stay.
    const auto none = applyCriteria(base, {});
    // The where marker goes together with the criteria, so only the order marker is left.
    EXPECT_EQ(none.sql, QStringList({"SELECT * FROM (", "select * from t", ") X", kOrderMarker, "ORDER BY \"nome\""}));
    EXPECT_EQ(none.test, QStringList({"SELECT * FROM (", "select * from t", ") X", "WHERE 1 = 0"}));
}

TEST(SqlTextLexer, TokensAsTheServerReadsThem)
{
    // Ten tokens: a, the dot, the quoted name, >=, the string, the comment, ::, int, :Par and $1.
    // The line break ends the comment.
    const auto t = significant("a.\"B\"\"c\" >= 'x''y' -- c\n::int :Par $1");
    ASSERT_EQ(t.size(), 10u);
    EXPECT_EQ(t[0].kind, TokenKind::Word);
    EXPECT_EQ(t[1].text, ".");
    EXPECT_EQ(t[2].kind, TokenKind::QuotedIdentifier);
    EXPECT_EQ(t[2].value, "B\"c");
    EXPECT_EQ(t[3].text, ">=");
    EXPECT_EQ(t[4].value, "x'y");
    EXPECT_EQ(t[5].kind, TokenKind::Comment);
    EXPECT_EQ(t[6].text, "::");
    EXPECT_EQ(t[8].kind, TokenKind::Parameter);
    // lexSql has separate kinds for these, Positional and EscapeString. tokenize reports both $1
    // and e'x' as Invalid, so one check covers them.
    EXPECT_EQ(t[9].kind, TokenKind::Invalid);   // $1
    // the nested comment and the escape string
    EXPECT_EQ(significant("/* a /* b */ c */").size(), 1u);
    EXPECT_EQ(significant("e'x'")[0].kind, TokenKind::Invalid);
}

TEST(SqlTextSort, ToggleVariant)
{
    const QStringList base{"select a, b from t"};
    // The first sort wraps the query. Later calls keep that wrapper and rewrite only the sort
    // line, so repeated clicks do not nest the query deeper.
    const QStringList first = toggleSortSql(base, "\"a\"");
    EXPECT_EQ(first, QStringList({"SELECT * FROM (select a, b from t", ") X", kOrderMarker,
                                  "ORDER BY \"a\" ASC /* ORDER ASC */"}));
    const QStringList second = toggleSortSql(first, "\"a\"");
    EXPECT_EQ(second, QStringList({"SELECT * FROM (select a, b from t", ") X", kOrderMarker,
                                   "ORDER BY \"a\" DESC /* ORDER DESC */"}));
    EXPECT_EQ(toggleSortSql(second, "\"a\""), first);
    EXPECT_EQ(toggleSortSql(second, "\"b\""), QStringList({"SELECT * FROM (select a, b from t", ") X", kOrderMarker,
                                                           "ORDER BY \"b\" ASC /* ORDER ASC */"}));
    // With true as the third argument the sort is written without a direction or its comment.
    EXPECT_EQ(toggleSortSql(base, "\"a\"", true),
              QStringList({"SELECT * FROM (select a, b from t", ") X", kOrderMarker, "ORDER BY \"a\""}));
}

TEST(SqlTextSort, LineVariantByWhereMarkerRule)
{
    using R = WhereMarkerRule;
    const QStringList plain{"select * from t"};
    const QStringList marked{"select * from t", kWhereMarker, "WHERE a = 1", kOrderMarker, "ORDER BY \"x\""};
    // The rule matters when the where marker is absent: both When rules add one before the order
    // marker, Never does not. The marked list gets no second marker, and its condition stays while
    // the sort by "x" is replaced.
    struct Case { QStringList sql; R rule; QStringList out; } cases[] = {
        {plain, R::WhenNoWhereMarker, {"select * from t", kWhereMarker, kOrderMarker, "ORDER BY \"b\""}},
        {plain, R::WhenNoOrderByMarker, {"select * from t", kWhereMarker, kOrderMarker, "ORDER BY \"b\""}},
        {plain, R::Never, {"select * from t", kOrderMarker, "ORDER BY \"b\""}},
        {marked, R::WhenNoWhereMarker, {"select * from t", kWhereMarker, "WHERE a = 1", kOrderMarker, "ORDER BY \"b\""}},
        {marked, R::WhenNoOrderByMarker, {"select * from t", kWhereMarker, "WHERE a = 1", kOrderMarker, "ORDER BY \"b\""}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(lineSortSql(c.sql, "ORDER BY \"b\"", c.rule), c.out);
}
