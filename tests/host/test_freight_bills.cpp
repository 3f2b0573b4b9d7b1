// The host's freight-bill screen printed through the real library: the pages
// written by the screen's text printer and the list reopened afterwards.
#include "host/freight_bill_form.h"
#include "host/host_session.h"
#include "host/library_loader.h"
#include "host/main_window.h"
#include "tests/support/qt_print.h"
#include "tests/support/freight_goldens.h"
#include "tests/support/temp_database.h"
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QItemSelectionModel>
#include <QMenu>
#include <QMessageBox>
#include <QTimer>
#include <QTableView>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using korva::test::TempDatabase;

namespace {

// QApplication keeps a reference to argc and uses argv for as long as it lives, so both are
// static. The object is created once per process and left alive, because the tests share it.
void ensureApp()
{
    static int argc = 1;
    static char name[] = "test_host";
    static char* argv[] = {name, nullptr};
    if (!QApplication::instance())
        new QApplication(argc, argv);
}

// Four bills of company 7 that differ in what the tests filter and print by. Bill 1 is the plain
// one; bill 2 has rural sender and recipient and an outgoing note, 556, tied to a receivable of
// kind CO; bill 3 has status I; bill 4 is moved to April by the last UPDATE. Twin columns such as
// cidade_destinatario and cid_destin hold different values, so a page shows which of them was
// read.
const char* kBills = R"SQL(
INSERT INTO korva_fis.empresa (codigo_empresa, razao_social) VALUES (1, 'EMPRESA UM'), (7, 'EMPRESA SETE') ON CONFLICT DO NOTHING;
INSERT INTO korva_pec.propriedade_rural (id_propriedade, propriedade, cidade, uf, cpf, inscricao) VALUES
  (10, 'FAZENDA BOA VISTA', 'ARACATUBA', 'SP', '111.222.333-44', 'PR-0001'),
  (20, 'SITIO SAO JOSE', 'BAURU', 'MG', '555.666.777-88', 'PR-0002');
INSERT INTO korva_fin.especie_cobranca (id_especie_cobranca, tipo) VALUES (1, 'CO');
INSERT INTO korva_fin.titulo_receber (sequencial_titulo_receber, id_especie_cobranca) VALUES (70, 1);
INSERT INTO korva_fin.relacionamento_titulo_receber (sequencial_titulo_receber, sequencial_nota_saida) VALUES (70, 556);
INSERT INTO korva_pec.frete_ctrc (sequencial_frete_ctrc, codigo_empresa, situacao, codigo_natureza_operacao, numero_ctrc, data_emissao,
  nome_remetente, end_remetente, cid_remetente, uf_remetente, cpf_cnpj_remetente, rg_insc_remetente,
  nome_destinatario, endereco_destinatario, end_destin, cidade_destinatario, cid_destin, uf_destinatario, uf_destin,
  cpf_cnpj_destinatario, rg_insc_destinatario, nome_consignatario, endereco_consignatario, cidade_consignatario, uf_consignatario,
  peso_frete, valor_subtotal, valor_despesas, valor_outros, valor_total, base_calculo, aliquota, valor_icms,
  descricao_natureza, qtde_volumes, especie, peso_fatura, total_fatura, nota_saida_transportada, observacao, m3_litros,
  valor_sec_cat, valor_pedagio, razao_social_transportadora, nome_motorista, endereco_transportadora, cnh_motorista,
  rg_motorista, cidade_transportadora, placa, placa_carreta, cgc_transportadora, telefone_transportadora, cidade_placa,
  fone_motorista, cpf_motorista, sequencial_nota_saida_frete, quempaga, propriedade_rural_remetente,
  propriedade_rural_destinatario, id_propriedade_remetente, id_propriedade_destinatario)
SELECT s, 7, sit, '5.353', num, DATE '2026-03-07',
  'FRIGORIFICO ALFA LTDA', 'RUA DAS FLORES 10', 'CAMPINAS', 'SP', '11.222.333/0001-81', '123.456.789.110',
  'MERCADO BETA', NULL, 'AV BRASIL 500', cid, 'OUTRA', NULL, 'SP',
  '44.555.666/0001-99', '987654', 'CONSIG GAMA', 'RUA C 3', 'SOROCABA', 'SP',
  1520.5, 830, 12.345, NULL, 842.35, 842.35, 12, 101.08,
  'CARNE BOVINA', 42, 'CAIXAS', 1500, 25000.5, 98765, obs, 12.5,
  3.2, 18.9, 'TRANSP DELTA', 'JOAO SILVA', 'ROD KM 5', '0123456789',
  '12.345.678-9', 'JUNDIAI', 'ABC1D23', 'XYZ9K87', '77.888.999/0001-00', '(11) 4444-5555', 'JUNDIAI',
  '(11) 99999-0000', '123.456.789-09', nf, qp, rural, rural, prop_r, prop_d
FROM (VALUES
  (1, 'P', 1234, 'SANTOS', E'ENTREGAR\r\nCEDO\r\n', 555, 0, 0, NULL::numeric, NULL::numeric),
  (2, 'P', 1235, 'ITU', NULL, 556, 1, 1, 10, 20),
  (3, 'I', 1100, 'SANTOS', NULL, 557, 0, 0, NULL, NULL),
  (4, 'P', 1300, 'SANTOS', NULL, 558, 0, 0, NULL, NULL)) AS v(s, sit, num, cid, obs, nf, qp, rural, prop_r, prop_d);
UPDATE korva_pec.frete_ctrc SET data_emissao = DATE '2026-04-02' WHERE sequencial_frete_ctrc = 4;
)SQL";

// Pages are separated by form feeds, so two pages mean exactly one form feed in the file; one at
// the end would count as an extra, empty page. A file that cannot be opened gives an empty list,
// which the size checks then report.
QStringList pages(const QString& file)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(f.readAll()).split(QLatin1Char('\f'));
}

// Only the empty piece after the final newline is dropped. Blank lines within the form remain,
// because line numbers and line counts on the page depend on them.
QStringList lines(const QString& page)
{
    QStringList l = page.split(QLatin1Char('\n'));
    if (!l.isEmpty() && l.back().isEmpty())
        l.removeLast();
    return l;
}

// The screen, the host session and the loaded library share one connection. SetUp leaves the list
// opened once, with company 7 and March 2026 as its filter, and the counts of Q_Fretes->opens in
// the tests start from that 1.
class FreightBills : public ::testing::Test {
protected:
    void SetUp() override
    {
        ensureApp();
        tdb = std::make_unique<TempDatabase>();
        tdb->admin(kBills);
        ASSERT_TRUE(session.connect(tdb->appConninfo())) << session.error.toStdString();
        ASSERT_TRUE(session.handOver(1, 7)) << session.error.toStdString();
        ASSERT_TRUE(lib.load(KORVA_LIBRARY_PATH)) << lib.error().toStdString();
        // The library gets the host's connection only after the hand-over has succeeded on it.
        lib.DBSync(nullptr, session.conn, nullptr);
        form = std::make_unique<TF_Fretes_CTRC>(session.conn);
        // Looked up by the company code stored as item data, not by position, so other companies
        // in the list do not matter.
        form->DBLookupComboBox1->setCurrentIndex(form->DBLookupComboBox1->findData(7.0));
        form->AdrockDateTimeEdit1->setDate(QDate(2026, 3, 1));
        form->AdrockDateTimeEdit2->setDate(QDate(2026, 3, 31));
        form->localiza();
        // With a file set, the printer writes there without asking; tests of the question clear
        // this again.
        form->RDprint1->outputFile = dir.filePath("ctrc.txt");
    }
    void TearDown() override
    {
        // The order is the reverse of use: the form goes while its connection is open, the library
        // ends before its code is unloaded, and the session closes before its database goes.
        // GoogleTest runs TearDown even after a failed assertion in SetUp, so LibExit may still be
        // null if the library was never loaded.
        form.reset();
        if (lib.LibExit)
            lib.LibExit();
        lib.unload();
        session.disconnect();
        tdb.reset();
    }
    // Takes row positions in the list, not bill numbers, and adds them to the current selection.
    // The Rows flag widens the one cell to its whole row.
    void select(std::initializer_list<int> rows)
    {
        for (int r : rows)
            form->DBGrid1->selectionModel()->select(form->DBGrid1->model()->index(r, 0),
                                                   QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
    // Bill numbers from the first column, in the order shown.
    std::vector<int> listed()
    {
        std::vector<int> out;
        for (int r = 0; r < form->DBGrid1->model()->rowCount(); ++r)
            out.push_back(form->DBGrid1->model()->index(r, 0).data().toInt());
        return out;
    }

    std::unique_ptr<TempDatabase> tdb;
    HostSession session;
    LibraryLoader lib;
    std::unique_ptr<TF_Fretes_CTRC> form;
    QTemporaryDir dir;
};

} // namespace

TEST_F(FreightBills, ColmentaPrintsTheSelectedBillsAndRefreshesTheList)
{
    // Bill 1100 is left out by its status and 1300 by its April date.
    EXPECT_EQ(listed(), (std::vector<int>{1234, 1235}));
    select({0, 1});
    // What the list shows afterwards follows the filter controls.
    form->cbImpressos->setChecked(true);
    // The screen is handed over as a plain QObject; the library finds the parts it needs by object
    // name, which is why a renamed query makes a print fail in a later test.
    lib.ex_Impressao_Frete_CTRC_Colmenta(static_cast<QObject*>(form.get()));

    const QStringList p = pages(form->RDprint1->outputFile);
    ASSERT_EQ(p.size(), 2);
    // Compared as one joined string, so that a failure shows the whole page and not just the first
    // differing line.
    EXPECT_EQ(lines(p[0]).join('\n').toStdString(), korva::test::colmentaGoldenPage().join('\n').toStdString());
    const QStringList second = lines(p[1]);
    ASSERT_EQ(second.size(), 36);
    EXPECT_EQ(second[2], QString(119, ' ') + "001235");
    // Bill 2 is flagged rural on both sides, so the names come from propriedade_rural through ids
    // 10 and 20, in place of FRIGORIFICO ALFA LTDA and MERCADO BETA stored in the bill.
    EXPECT_EQ(second[8], QString("           FAZENDA BOA VISTA") + QString(52, ' ') + "SITIO SAO JOSE");
    // The mark follows from note 556, which leads to receivable 70 and its kind CO, together with
    // quempaga 1; bill 1 has neither.
    EXPECT_EQ(second[16], QString(56, ' ') + "X") << "a receivable of kind CO, paid by another";

    // One open from SetUp and one after the print: ticking the box did not reopen the list by
    // itself.
    EXPECT_EQ(form->Q_Fretes->opens, 2);
    // The ticked box now lets in 1100, whose status is I, while 1300 stays out because the date
    // filter still applies.
    EXPECT_EQ(listed(), (std::vector<int>{1100, 1234, 1235}));
    EXPECT_EQ(tdb->adminScalar("select string_agg(situacao, '' order by sequencial_frete_ctrc) from korva_pec.frete_ctrc"), "PPIP")
        << "printing changes no bill";
}

TEST_F(FreightBills, MoratelPrintsOnePageOfFortyEightLines)
{
    select({0});
    lib.ex_impressao_frete_ctrc_moratel(static_cast<QObject*>(form.get()));
    const QStringList p = pages(form->RDprint1->outputFile);
    ASSERT_EQ(p.size(), 1);
    // The expected page comes from the shared goldens; its 48 lines are counted in the menu test
    // below.
    EXPECT_EQ(lines(p[0]).join('\n').toStdString(), korva::test::moratelGoldenPage().join('\n').toStdString());
    EXPECT_EQ(form->Q_Fretes->opens, 2);
}

TEST_F(FreightBills, MenuEntriesPrintTheScreensSelection)
{
    // The menu opens a screen of its own with its own starting filter, so bill 1 is moved to
    // company 1 and to today to appear there. The fixture's form plays no part.
    tdb->admin("UPDATE korva_pec.frete_ctrc SET codigo_empresa = 1, data_emissao = current_date WHERE sequencial_frete_ctrc = 1");
    qputenv("KORVA_TEXT_PRINTER_FILE", dir.filePath("menu.txt").toUtf8());
    HostMainWindow window(lib);
    window.conn = session.conn;
    QAction* colmenta = window.findChild<QAction*>("ImprimeCTRCColmenta");
    QAction* moratel = window.findChild<QAction*>("ImprimeCTRCMoratel");
    ASSERT_TRUE(colmenta && moratel);
    EXPECT_TRUE(window.freightMenu->actions().contains(colmenta));
    TF_Fretes_CTRC* screen = window.freightBills();
    // The variable is needed only until the screen exists. The prints below still reach the file,
    // and removing it here keeps it from screens opened later.
    qunsetenv("KORVA_TEXT_PRINTER_FILE");
    ASSERT_NE(screen, nullptr);
    ASSERT_EQ(screen->DBGrid1->model()->rowCount(), 1) << "company 1, this month, pending";
    screen->DBGrid1->selectRow(0);
    moratel->trigger();
    QStringList p = pages(dir.filePath("menu.txt"));
    ASSERT_EQ(p.size(), 1);
    EXPECT_EQ(lines(p[0]).size(), 48);
    EXPECT_EQ(lines(p[0])[9], "          FRIGORIFICO ALFA LTDA");
    // Selected afresh, since the first print has reopened the list in between.
    screen->DBGrid1->selectRow(0);
    colmenta->trigger();
    p = pages(dir.filePath("menu.txt"));
    // Still one page, now of 36 lines instead of 48: the second print replaced the file and did
    // not append to it.
    ASSERT_EQ(p.size(), 1);
    EXPECT_EQ(lines(p[0]).size(), 36);
    // One open by the screen itself and one after each of the two prints.
    EXPECT_EQ(screen->Q_Fretes->opens, 3);
}

TEST_F(FreightBills, AFailureReachesTheHostAfterTheListIsReopened)
{
    // A rural sender, and the screen's rural-property query can no longer be found.
    tdb->admin("UPDATE korva_pec.frete_ctrc SET propriedade_rural_remetente = 1, id_propriedade_remetente = 10");
    // The list is closed and read again so that the print sees the changed row; this is the second
    // open.
    form->Q_Fretes->close();
    form->localiza();
    select({0});
    form->Q_PropriedadeRural->setObjectName("renamed");
    // Called directly, the entry point lets the exception through to its caller. From the menu the
    // host catches it and shows it in its error box, as the next test checks.
    EXPECT_THROW(lib.ex_impressao_frete_ctrc_moratel(static_cast<QObject*>(form.get())), std::exception);
    // SetUp, the reload above and the reopening after the failed print make three.
    EXPECT_EQ(form->Q_Fretes->opens, 3);
    EXPECT_FALSE(QFile::exists(form->RDprint1->outputFile)) << "a print whose only bill failed writes nothing";

    // Without a file set up, nobody is asked for one either.
    int asked = 0;
    // The lambda captures local variables by reference, so the previous question must be put back
    // before this test ends.
    const SaveFileQuestion previous = setSaveFileQuestion([&](QWidget*, const QString&, const QString&, const QString&) {
        ++asked;
        return dir.filePath("asked.txt");
    });
    form->RDprint1->outputFile.clear();
    select({0});
    EXPECT_THROW(lib.ex_impressao_frete_ctrc_moratel(static_cast<QObject*>(form.get())), std::exception);
    setSaveFileQuestion(previous);
    // The file is asked for only once there is a page to write, and the failed bill never produced
    // one.
    EXPECT_EQ(asked, 0);
    EXPECT_FALSE(QFile::exists(dir.filePath("asked.txt")));
}

TEST_F(FreightBills, FromTheMenuNothingSelectedPrintsNothingAndAFailureKeepsTheBillsPrintedBefore)
{
    // Bills 1 and 2 both go to company 1 and today, so the menu's screen lists two rows: first the
    // plain bill, then the rural one.
    tdb->admin("UPDATE korva_pec.frete_ctrc SET codigo_empresa = 1, data_emissao = current_date WHERE sequencial_frete_ctrc IN (1, 2)");
    const QString file = dir.filePath("menu.txt");
    qputenv("KORVA_TEXT_PRINTER_FILE", file.toUtf8());
    HostMainWindow window(lib);
    window.conn = session.conn;
    TF_Fretes_CTRC* screen = window.freightBills();
    qunsetenv("KORVA_TEXT_PRINTER_FILE");
    ASSERT_NE(screen, nullptr);
    ASSERT_EQ(screen->DBGrid1->model()->rowCount(), 2);
    QAction* moratel = window.findChild<QAction*>("ImprimeCTRCMoratel");
    QAction* colmenta = window.findChild<QAction*>("ImprimeCTRCColmenta");

    // Nothing selected: the library says so in its own message box; nothing is written.
    QStringList told;
    QTimer closer;
    // trigger() does not return while the message box is open. The box runs its own event loop, in
    // which this timer fires, so the timer has to be started before the prints or the test would
    // hang.
    QObject::connect(&closer, &QTimer::timeout, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            told << box->text();
            box->close();
        }
    });
    closer.start(20);
    screen->DBGrid1->clearSelection();
    for (QAction* print : {moratel, colmenta})
        print->trigger();
    closer.stop();
    EXPECT_EQ(told, QStringList({"Nenhum conhecimento selecionado para impressão.", "Nenhum conhecimento selecionado para impressão."}));
    EXPECT_FALSE(QFile::exists(file)) << "no blank form";
    // The opening plus two refused prints: even a print with nothing selected reopens the list.
    EXPECT_EQ(screen->Q_Fretes->opens, 3) << "the list is reopened each time";

    // Two bills, the second (a rural property's) fails: the first goes out, the list is
    // reopened, and the host shows the failure.
    QStringList shown;
    const HostErrorBox previous = setHostErrorBox([&](QWidget*, const QString& text) {
        shown << text;
        // Checked inside the box's replacement, because a count taken after trigger() could not
        // tell whether the reopening came before or after the message.
        EXPECT_EQ(screen->Q_Fretes->opens, 4) << "reopened before the failure is shown";
    });
    // PostgreSQL checks the privilege at each statement, so the open session is affected at once.
    // Bill 1 is not rural and never needs this table; only bill 2 runs into the error.
    tdb->admin("REVOKE SELECT ON korva_pec.propriedade_rural FROM korva_user");
    screen->DBGrid1->selectAll();
    moratel->trigger();
    setHostErrorBox(previous);
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown[0].contains("permission denied for table propriedade_rural")) << shown[0].toStdString();
    const QStringList p = pages(file);
    ASSERT_EQ(p.size(), 1);
    // The single page is bill 1's, recognised by its sender: the page finished before the failure
    // was written out and the failed one left no blank page behind.
    EXPECT_EQ(lines(p[0])[9], "          FRIGORIFICO ALFA LTDA");
    EXPECT_EQ(screen->Q_Fretes->opens, 4);
}

TEST_F(FreightBills, WithoutAFileOrAQueueTheUserNamesTheFile)
{
    // A path for the first print and a null string, the answer of a user who cancels, for the
    // second. A third question would find the list empty.
    QStringList answers = {dir.filePath("chosen.txt"), QString()};
    QStringList captions;
    const SaveFileQuestion previous = setSaveFileQuestion([&](QWidget* parent, const QString& caption, const QString&, const QString&) {
        // The question belongs to the screen being printed, so its dialog is placed over that
        // window.
        EXPECT_EQ(parent, form.get());
        captions << caption;
        return answers.takeFirst();
    });
    form->RDprint1->outputFile.clear();
    select({0});
    lib.ex_impressao_frete_ctrc_moratel(static_cast<QObject*>(form.get()));
    EXPECT_EQ(pages(dir.filePath("chosen.txt")).size(), 1);
    select({0});
    lib.ex_impressao_frete_ctrc_moratel(static_cast<QObject*>(form.get()));   // the user gives up: nothing written
    setSaveFileQuestion(previous);
    // Asked twice: the name chosen for the first print is not kept for the second.
    EXPECT_EQ(captions, QStringList({"Salvar impressão", "Salvar impressão"}));
    // The directory holds nothing but the first print, so the cancelled one left no file, not even
    // an empty one.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"chosen.txt"});
}
