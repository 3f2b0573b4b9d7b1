/*
 * Exercises the library as a host program uses it: session rows are written to the database, a
 * hand-over turns them into the library's parameters, and a shut-down frees its globals. Language
 * and company are then read from those parameters, falling back to 1. The later tests move the
 * server's clock to see when the manifests form may open, since a modal call compares it with the
 * local time and a modeless one does not.
 */
#include "core/U_Erro.h"
#include "core/data_module.h"
#include "core/library.h"
#include "core/shared_routines.h"
#include "manifests/U_Romaneio.h"
#include "platform/db/error.h"
#include "tests/support/library_test.h"
#include <libpq-fe.h>

using namespace korva;
using korva::test::LibraryTest;

namespace {

QStringList libraryParams() { return core::DataModule_Library->Database1->params(); }

} // namespace

TEST_F(LibraryTest, HandOverOrdersParametersByNumberAndRemovesThePrefixAndTheRows)
{
    // The rows are written out of order, and the third element, the row's number, decides the
    // order of the parameters. The last name brings *BDE* with it and must still arrive as plain
    // TWICE.
    writeSessionRows({{"USER NAME", "KORVA_APP", "3"}, {"SERVER NAME", "srv", "1"}, {"LANGUAGE", "2", "2"},
                      {"*BDE*TWICE", "x", "4"}});
    // A row without the prefix belongs to someone else and must survive the clean-up, which is why
    // exactly one row is left.
    hostExec("INSERT INTO korva.korva_session (name, c_value, n_value) VALUES ('OTHER', 'keep', 9)");
    sync();
    EXPECT_EQ(libraryParams(), (QStringList{"SERVER NAME=srv", "LANGUAGE=2", "USER NAME=KORVA_APP", "TWICE=x"}));
    EXPECT_EQ(hostScalar("select count(*) from korva.korva_session where name like '*BDE*%'"), "0");
    EXPECT_EQ(hostScalar("select count(*) from korva.korva_session"), "1");
}

TEST_F(LibraryTest, LanguageAndCompanyComeFromTheParametersWithFallbacks)
{
    struct Case { const char* language; const char* company; int expectLanguage; int expectCompany; };
    // Text that is not a number, such as "abc" or "x", counts as 1, as does an empty value. A null
    // pointer means that the row is not written at all.
    const Case cases[] = {{"3", "12", 3, 12}, {"abc", "", 1, 1}, {nullptr, nullptr, 1, 1}, {"2", "x", 2, 1}};
    for (const Case& c : cases) {
        QList<QStringList> rows;
        if (c.language)
            rows << QStringList{"LANGUAGE", c.language, "1"};
        if (c.company)
            rows << QStringList{"DEFAULT COMPANY", c.company, "2"};
        writeSessionRows(rows);
        sync();
        EXPECT_EQ(core::DataModule_Library->siLangDispatcher_Main.activeLanguage, c.expectLanguage) << c.language;
        EXPECT_EQ(core::RetornaEmpresa().toInt(), c.expectCompany) << c.company;
    }
}

TEST_F(LibraryTest, SecondHandOverWithoutRowsFallsBackToCompanyAndLanguageOne)
{
    writeSessionRows({{"LANGUAGE", "3", "1"}, {"DEFAULT COMPANY", "7", "2"}});
    sync();
    ASSERT_EQ(core::RetornaEmpresa().toInt(), 7);
    // The first hand-over removed its rows, so this one finds none. The values 7 and 3 must not
    // linger from before.
    sync();
    EXPECT_TRUE(libraryParams().isEmpty());
    EXPECT_EQ(core::RetornaEmpresa().toInt(), 1);
    EXPECT_EQ(core::DataModule_Library->siLangDispatcher_Main.activeLanguage, 1);
}

TEST_F(LibraryTest, LibraryNeverClosesTheHostConnection)
{
    sync();
    core::libExit();
    EXPECT_EQ(PQstatus(hostConn), CONNECTION_OK);
    // PQstatus reports what the client last knew about the connection; a real query shows that the
    // server still answers.
    EXPECT_EQ(hostScalar("select 41 + 1"), "42");
    core::libExit(); // a second shut-down is harmless
}

TEST_F(LibraryTest, WrongRolePasswordMakesTheHandOverFail)
{
    // The role password is taken from the environment. EXPECT_THROW does not end the test when it
    // fails, so the saved value is put back either way.
    const QByteArray saved = qgetenv("KORVA_ROLE_PASSWORD");
    qputenv("KORVA_ROLE_PASSWORD", "WRONG");
    EXPECT_THROW(sync(), db::DbError);
    qputenv("KORVA_ROLE_PASSWORD", saved);
}

TEST_F(LibraryTest, ShutDownWithoutHandOverFreesEverything)
{
    core::libExit();
    EXPECT_EQ(core::F_Erro, nullptr);
    EXPECT_EQ(core::DataModule_Library, nullptr);
}

namespace {

void setServerClockOffset(LibraryTest* t, const char* interval, const std::function<void(const QString&)>& admin)
{
    // Replaces the server's time function with one that runs ahead by the interval. Cutting to
    // whole seconds first keeps the conversion to timestamp(0) from rounding up, which could push
    // an exact three hours over the limit.
    admin(QStringLiteral("CREATE OR REPLACE FUNCTION korva.sysdate() RETURNS timestamp(0) LANGUAGE sql AS "
                         "$$ SELECT date_trunc('second', clock_timestamp() + interval '%1')::timestamp(0) $$")
              .arg(QLatin1String(interval)));
}

} // namespace

TEST_F(LibraryTest, ModalManifestsRefuseAServerClockMoreThanThreeHoursAhead)
{
    sync();
    setServerClockOffset(this, "3 hours 1 minute", [this](const QString& s) { admin(s); });
    // True asks for the modal form. The refusal comes before any form is shown, and the global
    // pointer stays null.
    core::executaRomaneio(true);
    ASSERT_EQ(dialogs->shown.size(), 1u);
    EXPECT_EQ(dialogs->shown[0].message.text, QStringLiteral("Data/hora do servidor é muito diferente do computador local."));
    EXPECT_EQ(dialogs->shown[0].message.kind, ui::MsgKind::Warning);
    EXPECT_TRUE(dialogs->modalForms.empty());
    EXPECT_EQ(manifests::F_Romaneio, nullptr);
}

TEST_F(LibraryTest, ModalManifestsOpenWithAServerClockExactlyThreeHoursAhead)
{
    sync();
    // The limit itself is still accepted; one minute more is refused.
    setServerClockOffset(this, "3 hours", [this](const QString& s) { admin(s); });
    core::executaRomaneio(true);
    EXPECT_TRUE(dialogs->shown.empty());
    ASSERT_EQ(dialogs->modalForms.size(), 1u);
    EXPECT_EQ(dialogs->modalForms[0], QStringLiteral("F_Romaneio"));
    // The modal form is gone once the call returns, unlike the modeless one.
    EXPECT_EQ(manifests::F_Romaneio, nullptr);
}

TEST_F(LibraryTest, ModelessManifestsSkipTheClockAndStayAlive)
{
    sync();
    setServerClockOffset(this, "10 hours", [this](const QString& s) { admin(s); });
    core::executaRomaneio(false);
    EXPECT_TRUE(dialogs->shown.empty());
    ASSERT_NE(manifests::F_Romaneio, nullptr);
    auto* first = manifests::F_Romaneio;
    first->close();
    core::executaRomaneio(false);
    // A closed form is not shown again; the next call creates another. The old one is still read
    // afterwards, so closing must not destroy it at once.
    EXPECT_NE(manifests::F_Romaneio, first);
    EXPECT_FALSE(first->isVisible());
}
