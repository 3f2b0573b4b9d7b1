/*
 * Checks how the library takes over the host's database session and lets go of it again. Several
 * tests write rows to korva.korva_session and call sync(), which turns them into the parameters of
 * DataModule_Library's Database1, where language and company come from. The manifest tests then
 * call executaRomaneio(), and the shut-down tests call libExit(), which clears the global forms
 * and the data module. The local clock hook and the role password variable outlive a single test,
 * so the tests that change them put them back.
 */
#include "core/U_Erro.h"
#include "core/data_module.h"
#include "library/library.h"
#include "core/framework/session_language.h"
#include "core/framework/C_PesquisaGlobal.h"
#include "core/framework/C_PesquisaGlobal2.h"
#include "core/framework/C_PesquisaGlobal5.h"
#include "core/framework/C_PesquisaGlobal5Report.h"
#include "core/shared_routines.h"
#include "manifests/U_Romaneio.h"
#include "platform/db/error.h"
#include "tests/support/library_test.h"
#include <QCoreApplication>
#include <QFile>
#include <QPointer>
#include <libpq-fe.h>

using namespace korva;
using korva::test::LibraryTest;

namespace {

QStringList libraryParams() { return core::DataModule_Library->Database1->params(); }

} // namespace

TEST_F(LibraryTest, HandOverOrdersParametersByNumberAndRemovesThePrefixAndTheRows)
{
    // The third value is the row's number and decides the order of the parameters: the rows go in
    // as 3, 1, 2, 4 and come out as SERVER NAME, LANGUAGE, USER NAME, TWICE. The last name already
    // carries the prefix here and still arrives as plain TWICE.
    writeSessionRows({{"USER NAME", "KORVA_APP", "3"}, {"SERVER NAME", "srv", "1"}, {"LANGUAGE", "2", "2"},
                      {"*BDE*TWICE", "x", "4"}});
    // A row without the prefix is not the library's to take: it must outlive the hand-over, hence
    // the total of 1 further down.
    hostExec("INSERT INTO korva.korva_session (name, c_value, n_value) VALUES ('OTHER', 'keep', 9)");
    sync();
    EXPECT_EQ(libraryParams(), (QStringList{"SERVER NAME=srv", "LANGUAGE=2", "USER NAME=KORVA_APP", "TWICE=x"}));
    EXPECT_EQ(hostScalar("select count(*) from korva.korva_session where name like '*BDE*%'"), "0");
    EXPECT_EQ(hostScalar("select count(*) from korva.korva_session"), "1");
}

TEST_F(LibraryTest, LanguageAndCompanyComeFromTheParametersWithFallbacks)
{
    struct Case { const char* language; const char* company; int expectLanguage; int expectCompany; };
    // A null pointer leaves the row out, while "" writes a row with an empty value. Each setting
    // falls back to 1 independently: "2" with "x" keeps language 2 and still gives company 1.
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
        // sessionLanguage() counts from 0 and activeLanguage from 1, so language 3 is expected
        // here as 2.
        EXPECT_EQ(framework::sessionLanguage(), c.expectLanguage - 1) << c.language;
        // Qt's own buttons speak it too.
        EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "&Yes"),
                  QString::fromUtf8(c.expectLanguage == 3 ? "&Yes" : c.expectLanguage == 2 ? "&Sí" : "&Sim"))
            << c.language;
        EXPECT_EQ(core::RetornaEmpresa().toInt(), c.expectCompany) << c.company;
    }
}

TEST_F(LibraryTest, SecondHandOverWithoutRowsFallsBackToCompanyAndLanguageOne)
{
    writeSessionRows({{"LANGUAGE", "3", "1"}, {"DEFAULT COMPANY", "7", "2"}});
    sync();
    ASSERT_EQ(core::RetornaEmpresa().toInt(), 7);
    // The first hand-over consumed the rows, so this one finds none and must not keep company 7 or
    // language 3.
    sync();
    EXPECT_TRUE(libraryParams().isEmpty());
    EXPECT_EQ(core::RetornaEmpresa().toInt(), 1);
    EXPECT_EQ(core::DataModule_Library->siLangDispatcher_Main.activeLanguage, 1);
}

TEST_F(LibraryTest, LibraryNeverClosesTheHostConnection)
{
    sync();
    library::libExit();
    EXPECT_EQ(PQstatus(hostConn), CONNECTION_OK);
    // PQstatus only reports what the client side remembers; a real query proves that the server
    // still answers on this connection.
    EXPECT_EQ(hostScalar("select 41 + 1"), "42");
    library::libExit(); // a second shut-down is harmless
}

TEST_F(LibraryTest, WrongRolePasswordMakesTheHandOverFail)
{
    // The variable belongs to the whole process, so later hand-overs would fail too if it were not
    // restored. EXPECT_THROW lets the test run on to that line even when it fails.
    const QByteArray saved = qgetenv("KORVA_ROLE_PASSWORD");
    qputenv("KORVA_ROLE_PASSWORD", "WRONG");
    EXPECT_THROW(sync(), db::DbError);
    qputenv("KORVA_ROLE_PASSWORD", saved);
}

TEST_F(LibraryTest, ShutDownWithoutHandOverFreesEverything)
{
    // There is no sync() here: the search forms already exist before a hand-over, so libExit() has
    // to free them without one.
    ASSERT_NE(framework::F_PesquisaGlobal, nullptr);
    ASSERT_NE(framework::F_PesquisaGlobal2, nullptr);
    ASSERT_NE(framework::F_PesquisaGlobal5, nullptr);
    ASSERT_NE(framework::F_PesquisaGlobal5Report, nullptr);
    library::libExit();
    EXPECT_EQ(framework::F_PesquisaGlobal, nullptr);
    EXPECT_EQ(framework::F_PesquisaGlobal2, nullptr);
    EXPECT_EQ(framework::F_PesquisaGlobal5, nullptr);
    EXPECT_EQ(core::F_Erro, nullptr);
    EXPECT_EQ(core::DataModule_Library, nullptr);
}

namespace {

// Pins the server's clock and the local clock (server = local + offset seconds).
struct Clocks {
    LibraryTest* t;
    // A positive offset puts the server ahead: with 10800 the server says 12:00 and the local
    // clock 09:00. The lambda holds copies, so it stays valid after this call returns.
    void set(qint64 offsetSecs)
    {
        const QDateTime server(QDate(2026, 12, 17), QTime(12, 0, 0));
        library::localClock = [server, offsetSecs] { return server.addSecs(-offsetSecs); };
    }
    // Runs on an early return from a failed ASSERT too, so the pinned time does not reach later
    // tests.
    ~Clocks() { library::localClock = {}; }
};

} // namespace

TEST_F(LibraryTest, ModalManifestsCheckTheServerClockWithinThreeHoursEitherWay)
{
    sync();
    // The same noon as in Clocks::set(). Both clocks stand still, which makes the three-hour limit
    // exact however long the test takes.
    admin("CREATE OR REPLACE FUNCTION korva.sysdate() RETURNS timestamp(0) LANGUAGE sql AS "
          "$$ SELECT TIMESTAMP '2026-12-17 12:00:00' $$");
    Clocks clocks{this};
    struct Case { qint64 offset; bool opens; };
    const qint64 h3 = 3 * 3600;
    // The limit itself is still accepted: 10800 seconds opens the form and 10860 is refused, in
    // both directions.
    for (Case c : {Case{h3, true}, Case{-h3, true}, Case{h3 + 60, false}, Case{-h3 - 60, false}, Case{0, true}}) {
        // Drops what the previous case recorded, since the counts below are per case.
        dialogs->reset();
        clocks.set(c.offset);
        library::executaRomaneio(true);
        if (c.opens) {
            EXPECT_TRUE(dialogs->shown.empty()) << c.offset;
            EXPECT_EQ(dialogs->modalForms, std::vector<QString>{"F_Romaneio"}) << c.offset;
        } else {
            ASSERT_EQ(dialogs->shown.size(), 1u) << c.offset;
            EXPECT_EQ(dialogs->shown[0].message.text, QStringLiteral("Data/hora do servidor é muito diferente do computador local."));
            EXPECT_EQ(dialogs->shown[0].message.kind, ui::MsgKind::Warning);
            EXPECT_EQ(dialogs->shown[0].message.buttons, ui::Buttons{ui::Ok});
            EXPECT_TRUE(dialogs->modalForms.empty()) << c.offset;
        }
        // Holds for both outcomes: a modal run leaves no form behind, and a refused one creates
        // none that stays.
        EXPECT_EQ(manifests::F_Romaneio, nullptr);
    }
}

TEST_F(LibraryTest, ModelessManifestsSkipTheClockAndStayAlive)
{
    sync();
    // Ten hours ahead is far outside what the modal call accepts, so opening without a message
    // shows that the check was skipped.
    admin("CREATE OR REPLACE FUNCTION korva.sysdate() RETURNS timestamp(0) LANGUAGE sql AS "
          "$$ SELECT (localtimestamp + interval '10 hours')::timestamp(0) $$");
    library::executaRomaneio(false);
    EXPECT_TRUE(dialogs->shown.empty());
    QPointer<QWidget> first = manifests::F_Romaneio;
    ASSERT_TRUE(first);
    first->close();
    library::executaRomaneio(false);
    // Closing only hides the form. The second call makes another one and points the global at it,
    // while the QPointer, which turns null on deletion, shows that the first still exists.
    ASSERT_TRUE(first);
    EXPECT_NE(manifests::F_Romaneio, first.data());
    EXPECT_FALSE(first->isVisible());
}

TEST_F(LibraryTest, HandOverEnablesTheApplicationRoleItself)
{
    writeSessionRows({{"DEFAULT COMPANY", "3", "1"}});
    // Puts the session back to its login role, so that korva_user afterwards can only come from
    // the hand-over.
    hostExec("RESET ROLE");
    ASSERT_EQ(hostScalar("select current_user"), "korva_app");
    sync();
    EXPECT_EQ(hostScalar("select current_user"), "korva_user");
    EXPECT_EQ(core::RetornaEmpresa().toInt(), 3);
}

TEST(DataModule, GridTranslationsComeFromTheFileNextToTheProgramWhenItExists)
{
    const QString path = QCoreApplication::applicationDirPath() + "/traducaodevexpress.ini";
    // A file left by an interrupted run would make the first half fail.
    QFile::remove(path);
    {
        core::TDataModule_Library dm;
        EXPECT_FALSE(dm.cxLocalizer.active);
    }
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("[Portuguese]\nsBtnOk=OK\n[English]\nsBtnOk=OK\n[Spanish]\nsBtnOk=Aceptar\n");
    // Closing flushes the buffered text, which must be on disk before the next data module is
    // built.
    f.close();
    core::TDataModule_Library dm;
    // The file can go at once because the constructor has already read it; removing it before the
    // checks also keeps it from other tests.
    QFile::remove(path);
    EXPECT_TRUE(dm.cxLocalizer.active);
    EXPECT_EQ(dm.cxLocalizer.languages, (QStringList{"Portuguese", "English", "Spanish"}));
    // The languages follow the order of the file's sections, and the index selects English, here
    // the second, not simply the first.
    EXPECT_EQ(dm.cxLocalizer.languages.value(dm.cxLocalizer.languageIndex), "English");
}
