// Query: open, fields, navigation, locate, calculated fields, events and signals.
#include "tests/support/qt_print.h"
#include "platform/db/error.h"
#include "tests/support/test_db.h"

using namespace korva;
using namespace korva::db;
using korva::test::DbTest;

namespace {

// Runs a Query against a small PostgreSQL table and checks cursor position, field and parameter
// lifetime, formatting, events and recovery from errors. Before each test, SetUp() creates the
// table through admin(), grants access to it and leaves a closed Query in q. Tests then edit
// single lines of q->sql(), usually followed by sqlChanged(), and open the query again to see what
// was kept and what was read anew. The cursor is shared state: names() and the navigation calls
// move it, so the order of checks within a test matters.
class DbQuery : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        // The values are picked for the edge cases: 'bruno' and 'Bruna' differ in case and ending,
        // LIMITE is NULL in row 2 but 0 in row 3, and CIDADE is NULL in row 4. CODIGO runs from 1
        // to 4, so in the unfiltered order it equals recNo().
        admin(QStringLiteral(
            "CREATE TABLE korva.t_cli (codigo numeric PRIMARY KEY, nome varchar(40), cidade varchar(40),"
            " limite numeric(15,2), cadastro timestamp(0));"
            "INSERT INTO korva.t_cli VALUES (1, 'Ana', 'Curitiba', 100.5, '2026-01-02 00:00:00'),"
            " (2, 'bruno', 'Londrina', NULL, '2026-02-03 10:20:30'), (3, 'Carla', 'Curitiba', 0, NULL),"
            " (4, 'Bruna', NULL, 7, NULL);"
            "GRANT ALL ON korva.t_cli TO korva_user;"));
        q = std::make_unique<Query>();   // found by the alias "Data_Base"
        // Tests replace lines by index: 0 is the select list and 2 a placeholder comment that
        // becomes a WHERE. Moving or joining lines here breaks those edits. The ORDER BY makes the
        // row numbers predictable.
        q->setSql({QStringLiteral("SELECT codigo, nome, cidade, limite, cadastro"), QStringLiteral("FROM korva.t_cli"),
                   QStringLiteral("/* Clausula WHERE */"), QStringLiteral("ORDER BY codigo")});
    }
    void TearDown() override
    {
        // The query is destroyed before the base class tears down, the reverse of the order in
        // SetUp().
        q.reset();
        DbTest::TearDown();
    }
    std::unique_ptr<Query> q;
};

// Needs an open query and moves its cursor: afterwards the query stands on its last row with eof()
// true. Check the position before calling this, or set it again afterwards.
QStringList names(Query& q)
{
    QStringList out;
    for (q.first(); !q.eof(); q.next())
        out << q.fieldByName(QStringLiteral("NOME")).asString();
    return out;
}

} // namespace

TEST_F(DbQuery, OpensAndNavigates)
{
    q->open();
    EXPECT_TRUE(q->active());
    EXPECT_EQ(q->recordCount(), 4);
    EXPECT_EQ(q->fieldCount(), 5);
    EXPECT_EQ(q->field(0).fieldName(), QStringLiteral("CODIGO"));
    // Comparing addresses shows that a lookup by name ignores case and gives the very Field held
    // at that position, not a copy.
    EXPECT_EQ(&q->fieldByName(QStringLiteral("nome")), &q->field(1));
    // The two lookups differ on an unknown name: fieldByName() throws, findField() returns null.
    EXPECT_THROW(q->fieldByName(QStringLiteral("nada")), DbError);
    EXPECT_EQ(q->findField(QStringLiteral("nada")), nullptr);
    EXPECT_EQ(q->recNo(), 1);
    EXPECT_TRUE(q->bof());
    EXPECT_FALSE(q->eof());
    EXPECT_EQ(names(*q), (QStringList{"Ana", "bruno", "Carla", "Bruna"}));
    EXPECT_TRUE(q->eof());
    // eof() is a flag beside the current row, not a position after it. The walk ends on row 4, so
    // prior() goes to row 3.
    EXPECT_EQ(q->recNo(), 4);
    q->prior();
    EXPECT_EQ(q->recNo(), 3);
    // moveBy() returns the steps really taken. From row 3 only one of the 5 is possible, giving 1
    // and eof(). From row 4, -10 stops at row 1, giving -3 and bof().
    EXPECT_EQ(q->moveBy(5), 1);
    EXPECT_TRUE(q->eof());
    EXPECT_EQ(q->moveBy(-10), -3);
    EXPECT_TRUE(q->bof());
    q->setRecNo(2);
    EXPECT_EQ(q->fieldByName(QStringLiteral("CADASTRO")).asString(), QStringLiteral("03/02/2026 10:20:30"));
    EXPECT_TRUE(q->fieldByName(QStringLiteral("LIMITE")).isNull());
    q->last();
    EXPECT_TRUE(q->eof());
    EXPECT_EQ(q->fieldByName(QStringLiteral("CODIGO")).asInteger(), 4);
    // valueAt() counts rows from 0 while recNo() counts from 1, so row 0 here is Ana. A row past
    // the end gives a null value instead of an error.
    EXPECT_EQ(q->valueAt(0, 3).toDouble(), 100.5);
    EXPECT_TRUE(q->valueAt(9, 0).isNull());
    q->close();
    EXPECT_FALSE(q->active());
    EXPECT_EQ(q->recordCount(), 0);
    // A closed query still answers recordCount() with 0, but navigation on it throws.
    EXPECT_THROW(q->next(), DbError);
}

TEST_F(DbQuery, ParametersFollowTheSqlAndKeepTheirValues)
{
    q->sql()[2] = QStringLiteral("WHERE cidade = :CIDADE AND codigo >= :MINIMO");
    q->sqlChanged();
    ASSERT_EQ(q->params().count(), 2);
    q->paramByName(QStringLiteral("cidade")).setAsString(QStringLiteral("Curitiba"));
    q->paramByName(QStringLiteral("MINIMO")).setAsInteger(2);
    q->open();
    EXPECT_EQ(names(*q), QStringList{"Carla"});
    q->sql()[2] = QStringLiteral("WHERE cidade = :CIDADE");
    // The new text drops MINIMO. CIDADE is in both texts and keeps its value, so the query can be
    // opened again without setting it. The query is closed by the change.
    q->sqlChanged();
    EXPECT_FALSE(q->active());
    ASSERT_EQ(q->params().count(), 1);
    EXPECT_EQ(q->params().at(0).value().toString(), QStringLiteral("Curitiba"));
    q->open();
    EXPECT_EQ(names(*q), (QStringList{"Ana", "Carla"}));
    // Lines changed in place without sqlChanged(): the parameters follow the text.
    q->close();
    q->sql()[2] = QStringLiteral("WHERE codigo = :CODIGO");
    q->paramByName(QStringLiteral("CODIGO")).setAsInteger(4);
    EXPECT_EQ(q->params().count(), 1);
    q->open();
    EXPECT_EQ(names(*q), QStringList{"Bruna"});
    // execSql runs a statement with the query's parameters.
    Query u;
    // Two rows are changed: codigo 4, whose cidade is NULL, and codigo 1, named by the parameter.
    // execSql() returns that count.
    u.setSqlText(QStringLiteral("UPDATE korva.t_cli SET cidade = :CIDADE\nWHERE cidade IS NULL OR codigo = :CODIGO"));
    u.paramByName(QStringLiteral("CIDADE")).setAsString(QStringLiteral("Maringá"));
    u.paramByName(QStringLiteral("CODIGO")).setAsInteger(1);
    EXPECT_EQ(u.execSql(), 2);
}

TEST_F(DbQuery, LocateAndLookup)
{
    q->open();
    EXPECT_TRUE(q->locate(QStringLiteral("CODIGO"), {Value(3)}));
    EXPECT_EQ(q->recNo(), 3);
    // The cursor stands on row 3 and the match is row 2, so the search is not limited to the rows
    // after the current one.
    EXPECT_TRUE(q->locate(QStringLiteral("codigo"), {Value("2")}));   // a typed key as text
    EXPECT_EQ(q->recNo(), 2);
    EXPECT_FALSE(q->locate(QStringLiteral("NOME"), {Value("BRUNO")}));
    EXPECT_EQ(q->recNo(), 2) << "a failed locate does not move";
    // The third argument ignores case and the fourth accepts a value that is just the start of the
    // text. "Brun" with case respected passes over 'bruno' and finds row 4; "brun" with case
    // ignored stops at row 2.
    EXPECT_TRUE(q->locate(QStringLiteral("NOME"), {Value("BRUNO")}, true));
    EXPECT_TRUE(q->locate(QStringLiteral("NOME"), {Value("Brun")}, false, true));
    EXPECT_EQ(q->fieldByName(QStringLiteral("CODIGO")).asInteger(), 4);
    EXPECT_TRUE(q->locate(QStringLiteral("nome"), {Value("brun")}, true, true));
    EXPECT_EQ(q->recNo(), 2);
    // Names separated by semicolons pair with the values in order. Row 1 is also in Curitiba but
    // has 100.5, so the match is row 3, whose limit is 0. The NULL limit of row 2 does not come
    // into it, as its city differs.
    EXPECT_TRUE(q->locate(QStringLiteral("CIDADE;LIMITE"), {Value("Curitiba"), Value(0)}));
    EXPECT_EQ(q->recNo(), 3);
    // A null Value matches a NULL column, unlike an equality test in SQL.
    EXPECT_TRUE(q->locate(QStringLiteral("CIDADE"), {Value()}));
    EXPECT_EQ(q->recNo(), 4);
    // A plain date finds the timestamp at midnight of that day.
    EXPECT_TRUE(q->locate(QStringLiteral("CADASTRO"), {Value(QDate(2026, 1, 2))}));
    EXPECT_EQ(q->recNo(), 1);
    // Two field names with one value is an error, not a search on the first field.
    EXPECT_THROW(q->locate(QStringLiteral("CIDADE;LIMITE"), {Value("x")}), DbError);
    q->setRecNo(1);
    // lookup() reads from the matching row without moving the cursor, and gives null when no row
    // matches.
    EXPECT_EQ(q->lookup(QStringLiteral("CODIGO"), {Value(2)}, QStringLiteral("NOME")).toString(), QStringLiteral("bruno"));
    EXPECT_TRUE(q->lookup(QStringLiteral("CODIGO"), {Value(99)}, QStringLiteral("NOME")).isNull());
    EXPECT_EQ(q->recNo(), 1);
}

TEST_F(DbQuery, FieldsAreKeptAcrossReopeningsAndCalculatedFieldsAreFilled)
{
    Field& calc = q->addCalculatedField(QStringLiteral("Rotulo"), DataType::String);
    int calcs = 0;
    // The handler reads its fields from the row being calculated, which need not be the current
    // one. Asking valueAt() for row index 3 while the cursor is on row 1 must give "4-Bruna".
    q->onCalcFields = [&](Query& qq) {
        ++calcs;
        qq.fieldByName(QStringLiteral("ROTULO"))
            .setAsString(qq.fieldByName(QStringLiteral("CODIGO")).asString() + "-" + qq.fieldByName(QStringLiteral("NOME")).asString());
    };
    q->open();
    Field* nome = &q->fieldByName(QStringLiteral("NOME"));
    nome->displayLabel = QStringLiteral("Nome do cliente");
    nome->displayWidth = 30;
    EXPECT_EQ(q->fieldCount(), 6);
    EXPECT_TRUE(calc.isCalculated());
    EXPECT_EQ(calc.asString(), QStringLiteral("1-Ana"));
    EXPECT_EQ(q->valueAt(3, calc.index()).toString(), QStringLiteral("4-Bruna"));
    q->next();
    EXPECT_EQ(q->fieldByName(QStringLiteral("rotulo")).asString(), QStringLiteral("2-bruno"));
    EXPECT_EQ(q->recNo(), 2) << "calculating another row does not move";
    const int before = calcs;
    EXPECT_EQ(calc.asString(), QStringLiteral("2-bruno"));
    EXPECT_EQ(calcs, before) << "calculated values are kept while the row stays the same";

    q->close();
    // The new select swaps the two columns and drops the others. NOME moves from index 1 to 0, yet
    // the same Field object comes back with its label and width, so pointers held by callers stay
    // valid.
    q->sql()[0] = QStringLiteral("SELECT nome, codigo");
    q->sqlChanged();
    q->open();
    EXPECT_EQ(&q->fieldByName(QStringLiteral("NOME")), nome);
    EXPECT_EQ(nome->index(), 0);
    EXPECT_EQ(nome->displayLabel, QStringLiteral("Nome do cliente"));
    EXPECT_EQ(nome->displayWidth, 30);
    EXPECT_EQ(q->findField(QStringLiteral("CIDADE")), nullptr);
    EXPECT_EQ(calc.asString(), QStringLiteral("1-Ana"));
}

// A reopen whose result has the columns of the last one keeps the fields as they were bound; a
// result whose columns differ in order, name or type binds them again.
TEST_F(DbQuery, AReopenBindsItsColumnsAgainOnlyWhenTheyChanged)
{
    Field& calc = q->addCalculatedField(QStringLiteral("ROTULO"), DataType::String);
    q->onCalcFields = [](Query& qq) {
        qq.fieldByName(QStringLiteral("ROTULO")).setAsString(qq.fieldByName(QStringLiteral("NOME")).asString() + "!");
    };
    q->open();
    Field* nome = &q->fieldByName(QStringLiteral("NOME"));
    // The flag is set so that the reopen can be seen to clear it. Keeping the fields bound must
    // not carry row state over to the new rows.
    q->fieldByName(QStringLiteral("CODIGO")).setModified(true);
    q->close();
    // Just the filter changes, so the columns match those of the last result. The first row is now
    // codigo 3, and the calculated field stays at index 5, after the five columns.
    q->sql()[2] = QStringLiteral("WHERE codigo >= 3");
    q->sqlChanged();
    q->open();
    EXPECT_EQ(&q->fieldByName(QStringLiteral("NOME")), nome);
    EXPECT_EQ(nome->index(), 1);
    EXPECT_EQ(nome->asString(), QStringLiteral("Carla")) << "the values are the new rows'";
    EXPECT_FALSE(q->fieldByName(QStringLiteral("CODIGO")).modified());
    EXPECT_EQ(calc.index(), 5);
    EXPECT_EQ(calc.asString(), QStringLiteral("Carla!"));

    struct Case {
        const char* select;
        QStringList fields;          // in order, the calculated one last
        const char* nome;            // NOME's text on the first row
        DataType codigoType;
    };
    // Each select differs from the one before it in order, type, source column or names. A
    // repeated nome becomes NOME_1 while NOME stays the first one, and cidade AS nome must read
    // "Curitiba" although the name and type look unchanged. The last case restores the five
    // columns that the checks after the loop count on.
    for (const Case& c : {Case{"SELECT nome, codigo", {"NOME", "CODIGO", "ROTULO"}, "Carla", DataType::Float},
                          Case{"SELECT codigo::text AS codigo, nome", {"CODIGO", "NOME", "ROTULO"}, "Carla", DataType::String},
                          Case{"SELECT codigo, cidade AS nome", {"CODIGO", "NOME", "ROTULO"}, "Curitiba", DataType::Float},
                          Case{"SELECT codigo, nome, nome", {"CODIGO", "NOME", "NOME_1", "ROTULO"}, "Carla", DataType::Float},
                          // Names as the server reports them, in any case and beyond ASCII, named in upper case.
                          Case{"SELECT codigo, nome, cidade AS \"Cidade_Zé\", limite AS \"situação\"",
                               {"CODIGO", "NOME", "CIDADE_ZÉ", "SITUAÇÃO", "ROTULO"}, "Carla", DataType::Float},
                          Case{"SELECT codigo, nome, cidade, limite, cadastro", {"CODIGO", "NOME", "CIDADE", "LIMITE", "CADASTRO", "ROTULO"},
                               "Carla", DataType::Float}}) {
        q->close();
        q->sql()[0] = QString::fromUtf8(c.select);
        q->sqlChanged();
        q->open();
        QStringList got;
        for (int i = 0; i < q->fieldCount(); ++i) {
            got << q->field(i).fieldName();
            EXPECT_EQ(q->field(i).index(), i) << c.select;
        }
        EXPECT_EQ(got, c.fields) << c.select;
        // Case is ignored beyond ASCII too: the lower-case name finds the upper-case field at
        // index 3.
        if (c.fields.contains(QStringLiteral("SITUAÇÃO")))
            EXPECT_EQ(q->findField(QStringLiteral("situação")), &q->field(3));
        EXPECT_EQ(&q->fieldByName(QStringLiteral("NOME")), nome) << c.select;
        EXPECT_EQ(nome->asString(), QString::fromLatin1(c.nome)) << c.select;
        EXPECT_EQ(q->fieldByName(QStringLiteral("CODIGO")).dataType(), c.codigoType) << c.select;
        EXPECT_EQ(calc.asString(), QString::fromLatin1(c.nome) + "!") << c.select;
        if (!c.fields.contains(QStringLiteral("CIDADE")))
            EXPECT_EQ(q->findField(QStringLiteral("CIDADE")), nullptr) << c.select;
    }
    // A calculated field added between two opens of the same text comes after the columns.
    q->close();
    Field& outro = q->addCalculatedField(QStringLiteral("OUTRO"), DataType::Integer);
    q->open();
    // Five columns, then the calculated fields in the order they were added: ROTULO at 5 and OUTRO
    // at 6.
    EXPECT_EQ(q->fieldCount(), 7);
    EXPECT_EQ(outro.index(), 6);
    EXPECT_EQ(&q->field(6), &outro);
    EXPECT_EQ(q->fieldByName(QStringLiteral("cadastro")).index(), 4);
}

TEST_F(DbQuery, DisplayTextFollowsTheDisplayFormat)
{
    q->open();
    Field& limite = q->fieldByName(QStringLiteral("LIMITE"));
    // In the pattern the comma groups thousands and the point marks decimals, but the text comes
    // out the other way round: 100.5 reads "100,50".
    limite.displayFormat = QStringLiteral("#,##0.00");
    EXPECT_EQ(limite.displayText(), QStringLiteral("100,50"));
    Field& cadastro = q->fieldByName(QStringLiteral("CADASTRO"));
    q->setRecNo(2);
    EXPECT_EQ(cadastro.displayText(), QStringLiteral("03/02/2026 10:20:30"));
    // Minutes are written nn, because mm stands for the month.
    cadastro.displayFormat = QStringLiteral("dd/mm/yyyy hh:nn");
    EXPECT_EQ(cadastro.displayText(), QStringLiteral("03/02/2026 10:20"));
    cadastro.displayFormat = QStringLiteral("dd/mm/yy");
    EXPECT_EQ(cadastro.displayText(), QStringLiteral("03/02/26"));
    // LIMITE is NULL on row 2, and a null shows as empty text rather than as a formatted zero.
    EXPECT_EQ(limite.displayText(), QString());
    q->last();
    limite.displayFormat = QStringLiteral("R$ 0.000");
    EXPECT_EQ(limite.displayText(), QStringLiteral("R$ 7,000"));
    struct C { double v; const char* fmt; const char* text; };
    // An optional # drops the leading zero, so 0.5 gives ",5", while 000 pads 12 to "012". A
    // section after the semicolon serves negatives and replaces the sign: -3 becomes "(3,0)". With
    // "0.0#", 2.345 rounds to two places, "2,35".
    for (const C& c : std::vector<C>{{1234567.891, "#,##0.00", "1.234.567,89"}, {-1234.5, "#,##0.00", "-1.234,50"},
                                    {0.5, "#.##", ",5"}, {12, "000", "012"}, {-3, "0.0;(0.0)", "(3,0)"},
                                    {2.345, "0.0#", "2,35"}, {1234.5, ",0.00", "1.234,50"}, {0.5, ".00", ",50"}, {0.004, "0.00", "0,00"}}) {
        Query calc;
        // The parameter is followed directly by a :: cast, so the parameter scan must stop at V
        // and not take numeric for another name.
        calc.setSqlText(QStringLiteral("SELECT :V::numeric AS v"));
        calc.paramByName(QStringLiteral("V")).setAsFloat(c.v);
        calc.open();
        calc.field(0).displayFormat = QString::fromUtf8(c.fmt);
        EXPECT_EQ(calc.field(0).displayText(), QString::fromUtf8(c.text)) << c.fmt;
    }
}

TEST_F(DbQuery, EventsAndSignals)
{
    QStringList events;
    q->beforeOpen = [&](Query&) { events << "beforeOpen"; };
    q->afterOpen = [&](Query&) { events << "afterOpen"; };
    q->beforeScroll = [&](Query&) { events << "beforeScroll"; };
    q->afterScroll = [&](Query& qq) { events << "afterScroll" + QString::number(qq.recNo()); };
    q->beforeClose = [&](Query&) { events << "beforeClose"; };
    q->afterClose = [&](Query&) { events << "afterClose"; };
    int data = 0, scrolled = 0;
    QObject::connect(q.get(), &Query::dataChanged, [&] { ++data; });
    QObject::connect(q.get(), &Query::scrolled, [&] { ++scrolled; });
    q->open();
    q->next();
    q->close();
    // Opening reports afterScroll for the first row without a beforeScroll, as no row is being
    // left. A move reports both, and closing reports neither.
    EXPECT_EQ(events, (QStringList{"beforeOpen", "afterOpen", "afterScroll1", "beforeScroll", "afterScroll2",
                                   "beforeClose", "afterClose"}));
    EXPECT_EQ(scrolled, 1);
    EXPECT_EQ(data, 2);

    data = 0;
    scrolled = 0;
    q->disableControls();
    // Disabling is counted: after two calls, the first enableControls() leaves the controls
    // disabled and the second releases them.
    q->disableControls();
    q->open();
    q->last();
    q->enableControls();
    EXPECT_TRUE(q->controlsDisabled());
    q->enableControls();
    EXPECT_FALSE(q->controlsDisabled());
    EXPECT_EQ(scrolled, 0);
    EXPECT_EQ(data, 1) << "one notice when the controls come back";

    // Closing the database closes the query.
    database->close();
    EXPECT_FALSE(q->active());
}

TEST_F(DbQuery, OpeningAStatementWithoutRowsIsAnError)
{
    Query u;
    // The condition matches nothing, so the table is unchanged. What makes open() fail is a
    // statement that returns no result set, which is different from a SELECT that finds no rows.
    u.setSqlText(QStringLiteral("UPDATE korva.t_cli SET nome = nome WHERE false"));
    EXPECT_THROW(u.open(), DbError);
    EXPECT_FALSE(u.active());
    // The alias is resolved when the query opens, so constructing one with an unknown name does
    // not throw.
    Query missing(nullptr, QStringLiteral("NoSuchBase"));
    missing.setSqlText(QStringLiteral("SELECT 1"));
    EXPECT_THROW(missing.open(), DbError);
}

TEST_F(DbQuery, TextsAndTimestampsReadAsTheServerSentThem)
{
    // Texts: plain, accented within and after the first eight bytes, empty (not null), null.
    const QStringList texts{QStringLiteral("Produto 12345"), QStringLiteral("Ação"), QStringLiteral("Distribuidora São João"),
                            QStringLiteral("12345678é"), QString()};
    QStringList rows;
    // The row number becomes n, which the ORDER BY uses to keep rows in step with texts[i]. The
    // null QString at the end is written as '', so X must read empty but not null, while NULLIF
    // turns it into a null Y.
    for (const QString& t : texts)
        rows << QStringLiteral("(%1, '%2')").arg(rows.size()).arg(t);
    Query t;
    t.setSqlText(QStringLiteral("SELECT n, x, NULLIF(x, '') AS y FROM (VALUES %1) v(n, x) ORDER BY n").arg(rows.join(',')));
    t.open();
    int i = 0;
    for (t.first(); !t.eof(); t.next(), ++i) {
        EXPECT_EQ(t.fieldByName(QStringLiteral("X")).asString(), texts[i]);
        EXPECT_EQ(t.fieldByName(QStringLiteral("X")).isNull(), false);
        EXPECT_EQ(t.fieldByName(QStringLiteral("Y")).isNull(), texts[i].isEmpty());
    }
    EXPECT_EQ(i, texts.size());

    // Timestamps: the local wall clock of the text, whatever the date; what is no date stays text.
    struct Case { const char* text; QDateTime value; };
    // The dates cover leap days, the turn of February in 1900, which was no leap year, the first
    // and last four-digit years, and a moment before 1970. The fraction .5 must read as 500
    // milliseconds, not 5.
    const Case cases[] = {
        {"2026-12-17 10:30:05", QDateTime(QDate(2026, 12, 17), QTime(10, 30, 5))},
        {"2024-02-29 23:59:59.999", QDateTime(QDate(2024, 2, 29), QTime(23, 59, 59, 999))},
        {"2000-02-29 00:00:00", QDateTime(QDate(2000, 2, 29), QTime(0, 0))},
        {"1900-03-01 12:00:00", QDateTime(QDate(1900, 3, 1), QTime(12, 0))},
        {"0001-01-01 00:00:00", QDateTime(QDate(1, 1, 1), QTime(0, 0))},
        {"9999-12-31 23:59:59", QDateTime(QDate(9999, 12, 31), QTime(23, 59, 59))},
        {"1969-12-31 23:59:59.5", QDateTime(QDate(1969, 12, 31), QTime(23, 59, 59, 500))},
    };
    QStringList values;
    for (const Case& c : cases)
        values << QStringLiteral("(%1, timestamp '%2')").arg(values.size()).arg(QString::fromLatin1(c.text));
    // Added last, so its row index equals the number of cases; the loop uses that to recognize it
    // and check for text instead of a date.
    values << QStringLiteral("(%1, timestamp 'infinity')").arg(values.size());
    t.setSqlText(QStringLiteral("SELECT n, d FROM (VALUES %1) v(n, d) ORDER BY n").arg(values.join(',')));
    t.open();
    i = 0;
    for (t.first(); !t.eof(); t.next(), ++i) {
        const Value v = t.fieldByName(QStringLiteral("D")).value();
        if (i == int(std::size(cases))) {
            EXPECT_EQ(v.kind(), ValueKind::Text);
            EXPECT_EQ(v.toString(), QStringLiteral("infinity"));
            continue;
        }
        ASSERT_EQ(v.kind(), ValueKind::DateTime) << cases[i].text;
        EXPECT_EQ(v.toDateTime(), cases[i].value) << cases[i].text;
        // QDateTime equality compares moments in time, so the date and time parts are checked on
        // their own to pin the wall clock as well.
        EXPECT_EQ(v.toDateTime().date(), cases[i].value.date()) << cases[i].text;
        EXPECT_EQ(v.toDateTime().time(), cases[i].value.time()) << cases[i].text;
    }
    EXPECT_EQ(i, int(std::size(cases)) + 1);
}

TEST_F(DbQuery, AFailedReopenKeepsTheTextTheRowsAndThePosition)
{
    q->open();
    q->setRecNo(3);
    QString seenOnClose;
    // beforeClose runs during the reopen, even one that then fails, and at that point the old rows
    // are still readable at the old position.
    q->beforeClose = [&](Query& x) { seenOnClose = x.fieldByName(QStringLiteral("NOME")).asString(); };
    const QStringList before = q->sql();
    // The callback edits the query's own text before it is run. The unknown column makes the
    // server refuse it, and the earlier text must then be put back along with the rows.
    EXPECT_THROW(q->reopen([](Query& r) { r.sql()[2] = QStringLiteral("WHERE nada = 1"); }), DbError);
    EXPECT_EQ(seenOnClose, QStringLiteral("Carla"));
    EXPECT_TRUE(q->active());
    EXPECT_EQ(q->sql(), before);
    EXPECT_EQ(q->recordCount(), 4);
    EXPECT_EQ(q->recNo(), 3);
    EXPECT_EQ(q->fieldByName(QStringLiteral("NOME")).asString(), QStringLiteral("Carla"));
    EXPECT_EQ(names(*q), (QStringList{"Ana", "bruno", "Carla", "Bruna"}));
    // One that opens moves on, at the same row.
    q->setRecNo(2);
    // The position is kept by row number, not by key. Row 2 was bruno; with codigo 1 filtered out,
    // row 2 is Carla.
    q->reopen([](Query& r) { r.sql()[2] = QStringLiteral("WHERE codigo > 1"); });
    EXPECT_EQ(q->recordCount(), 3);
    EXPECT_EQ(q->recNo(), 2);
    EXPECT_EQ(q->fieldByName(QStringLiteral("NOME")).asString(), QStringLiteral("Carla"));
}
