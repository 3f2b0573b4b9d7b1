// The print-parameter base: guarded report buttons, preview, and the exports of a
// query to spreadsheets and of a report to PDF, read back from the files.
#include "tests/support/find_control.h"
#include "core/framework/C_Print_Form5.h"
#include "core/framework/U_Preview.h"
#include "core/framework/U_RelatorioExportar.h"
#include "platform/abort.h"
#include "platform/report/open_file.h"
#include "platform/report/report.h"
#include "platform/ui/guard.h"
#include "tests/support/output_files.h"
#include "tests/support/test_db.h"
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QToolButton>
#include <gtest/gtest.h>

using korva::test::control;

using namespace korva;
using namespace korva::framework;
using test::SheetCell;

namespace {

// Print form that counts its report runs and misbehaves on purpose: the preview handler clicks its
// own button again, and the print handler throws. Together they show when the click guard is taken
// and when it is released.
class CountingPrintForm : public TF_Print_Form5 {
public:
    int visualiza = 0, imprime = 0;
    bool clickAgain = true;
    void B_VisualizaClick() override
    {
        ++visualiza;
        // The guard is already taken when the handler starts.
        EXPECT_TRUE(botaoClicado());
        // click() runs the handler synchronously, so without the guard this would call itself
        // without end. With it the nested click is dropped and the counter stays at 1.
        if (clickAgain)
            B_Visualiza->click();   // a second click while the first runs
    }
    void B_ImprimeClick() override
    {
        ++imprime;
        throw std::runtime_error("impressora indisponível");
    }
};

// Fixture with a two-row table that holds the awkward export values, an open query, the counting
// form and a file opener that records paths instead of starting a program.
class PrintFormTest : public test::DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        // The first row fills every column and has a code with leading zeros, which a number cell
        // would lose. The second has a text that looks like a date, a negative value and nulls in
        // the other columns.
        admin(QStringLiteral(
            "CREATE TABLE korva.exporta_teste (codigo varchar(10), quantidade integer, valor numeric(12,2), "
            "  emissao date, alterado timestamp(0), obs varchar(200));"
            "INSERT INTO korva.exporta_teste VALUES "
            " ('00123', 7, 1234.5, DATE '2026-12-17', TIMESTAMP '2026-12-17 10:30:15', 'uma observação bem mais longa'),"
            " ('17/12/2026', NULL, -2.25, NULL, NULL, NULL);"
            "GRANT SELECT ON korva.exporta_teste TO korva_user;"));
        query = std::make_unique<db::Query>();
        // The order is fixed because the tests address cells by name: the row with quantity 7
        // lands in sheet row 2 and the one with the null quantity in row 3.
        query->setSqlText(QStringLiteral("SELECT codigo, quantidade, valor, emissao, alterado, obs FROM korva.exporta_teste "
                                         "ORDER BY quantidade NULLS LAST"));
        query->open();
        // The one field with its own label. Its header must read "Valor Total", while the others
        // fall back to the field name in capitals.
        query->fieldByName(QStringLiteral("VALOR")).displayLabel = QStringLiteral("Valor Total");
        form.reset(ui::Form::create<CountingPrintForm>());
        // The lambda reads openerWorks at each call, so a test can make the opener fail halfway
        // through. The earlier opener is kept for TearDown.
        prevOpener = report::setFileOpener([this](const QString& p) { opened << p; return openerWorks; });
    }
    void TearDown() override
    {
        // Put back first, since the installed lambda points into this fixture and must not stay
        // behind when it is destroyed.
        report::setFileOpener(prevOpener);
        form.reset();
        query.reset();
        DbTest::TearDown();
    }

    std::unique_ptr<db::Query> query;
    ui::FormPtr<CountingPrintForm> form;
    QTemporaryDir dir;
    QStringList opened;
    bool openerWorks = true;
    report::FileOpener prevOpener;
};

} // namespace

TEST_F(PrintFormTest, SecondClickWhileAReportRunsIsRefusedSilently)
{
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Relatorio"));
    // The form has not been shown, so isVisible() would be false for every button. isVisibleTo()
    // tells whether the button would appear together with the form.
    EXPECT_FALSE(control<QAbstractButton>(form, "B_Exportar")->isVisibleTo(form.get()));
    EXPECT_FALSE(control<QAbstractButton>(form, "B_Envia")->isVisibleTo(form.get()));
    control<QAbstractButton>(form, "B_Visualiza")->click();
    EXPECT_EQ(form->visualiza, 1);
    EXPECT_FALSE(form->botaoClicado());
    // The refused click must not raise a message either.
    EXPECT_TRUE(dialogs->shown.empty());
    form->clickAgain = false;
    control<QAbstractButton>(form, "B_Visualiza")->click();   // the next click after the first ended runs
    EXPECT_EQ(form->visualiza, 2);

    QStringList failures;
    ui::ExceptionHandler prev = ui::exceptionHandler();
    // An exception from a button handler ends up in this handler, which collects the text here. It
    // refers to a local list, so the previous one is restored right after the click.
    ui::setExceptionHandler([&](QObject*, const std::exception& e) { failures << QString::fromUtf8(e.what()); });
    control<QAbstractButton>(form, "B_Imprime")->click();
    ui::setExceptionHandler(prev);
    EXPECT_EQ(form->imprime, 1);
    EXPECT_EQ(failures, QStringList{QStringLiteral("impressora indisponível")});
    EXPECT_FALSE(form->botaoClicado());   // released after a failing report too
}

TEST_F(PrintFormTest, PreviewShowsTheReportAndReleasesTheWindow)
{
    report::Report r;
    r.setBodyHtml(QStringLiteral("<p>conteúdo</p>"));
    bool shown = false;
    dialogs->modalHandlers.push_back([&](QDialog* d) {
        // Tested inside the handler, because F_Preview is null again once Preview returns.
        // executed() shows that the report was generated and not just the window opened.
        shown = d == F_Preview && F_Preview->executed();
        return int(ui::mrCancel);
    });
    form->Preview(control<QAbstractButton>(form, "B_Visualiza"), r);
    EXPECT_TRUE(shown);
    EXPECT_EQ(F_Preview, nullptr);
}

TEST_F(PrintFormTest, ExportToXlsxKeepsKindsAndOffersToOpenTheFile)
{
    const QString path = dir.filePath(QStringLiteral("relatorio.xlsx"));
    // The answer is queued before the export, as the question is asked and answered inside the
    // call.
    dialogs->answers.push_back(ui::Yes);
    form->exportar_excel2(*query, path);
    ASSERT_EQ(dialogs->shown.size(), 1u);
    EXPECT_EQ(dialogs->shown[0].message.text, QStringLiteral("Exportação concluída! \r\nDeseja visualizar a planilha?"));
    EXPECT_EQ(dialogs->shown[0].message.caption, QStringLiteral(".:: Processo Concluído ::."));
    EXPECT_EQ(dialogs->shown[0].message.kind, ui::MsgKind::Confirmation);
    // Yes must pass exactly the exported path to the opener, once.
    EXPECT_EQ(opened, QStringList{path});

    EXPECT_EQ(test::sheetNames(path), QStringList{QStringLiteral("Relatório")});
    auto cells = test::readSheet(path);
    EXPECT_EQ(cells["A1"].text, QStringLiteral("CODIGO"));
    EXPECT_EQ(cells["C1"].text, QStringLiteral("Valor Total"));
    EXPECT_EQ(cells["F1"].text, QStringLiteral("OBS"));
    // The text field stays a text cell and so keeps its zeros; as a number 00123 would come back
    // as 123.
    EXPECT_EQ(cells["A2"].kind, SheetCell::Kind::Text);
    EXPECT_EQ(cells["A2"].text, QStringLiteral("00123"));
    EXPECT_EQ(cells["B2"].kind, SheetCell::Kind::Number);
    EXPECT_DOUBLE_EQ(cells["B2"].number, 7);
    EXPECT_EQ(cells["C2"].kind, SheetCell::Kind::Number);
    EXPECT_DOUBLE_EQ(cells["C2"].number, 1234.5);
    EXPECT_EQ(cells["D2"].kind, SheetCell::Kind::Date);
    // Spreadsheets store a date as a day number: 2026-01-01 is 46023, and 17 December lies 350
    // days later, which gives 46373.
    EXPECT_DOUBLE_EQ(cells["D2"].number, 46373);
    EXPECT_EQ(cells["E2"].kind, SheetCell::Kind::DateTime);
    EXPECT_EQ(cells["F2"].text, QStringLiteral("uma observação bem mais longa"));
    EXPECT_EQ(cells["A3"].kind, SheetCell::Kind::Text);   // looks like a date, stays a text
    EXPECT_EQ(cells["A3"].text, QStringLiteral("17/12/2026"));
    EXPECT_DOUBLE_EQ(cells["C3"].number, -2.25);
    // count() looks without creating the cell, which operator[] would do.
    EXPECT_EQ(cells.count("B3"), 0u);   // nulls stay empty
    EXPECT_EQ(cells.count("D3"), 0u);

    // Declining leaves the file closed; a failing opener is reported.
    dialogs->reset();
    // The fixture's own list is emptied apart from the dialogs, so a path left from the first
    // export cannot hide a wrong opening.
    opened.clear();
    dialogs->answers.push_back(ui::No);
    form->exportar_excel2(*query, path);
    EXPECT_TRUE(opened.isEmpty());
    dialogs->reset();
    openerWorks = false;
    dialogs->answers.push_back(ui::Yes);
    form->exportar_excel2(*query, path);
    // The question comes first and the warning second, after the opener has returned false.
    ASSERT_EQ(dialogs->shown.size(), 2u);
    EXPECT_EQ(dialogs->shown[1].message.caption, QStringLiteral(".:: Advertência ::."));
    EXPECT_EQ(dialogs->shown[1].message.kind, ui::MsgKind::Warning);
    EXPECT_TRUE(dialogs->shown[1].message.text.startsWith(QStringLiteral("Não foi possível iniciar o Microsoft Excel")));
}

TEST_F(PrintFormTest, XlsxExportFailureIsOneMessage)
{
    // The directory does not exist, so writing fails. The error must be the single dialog, without
    // the question whether to open a file that was not made.
    form->exportar_excel2(*query, QStringLiteral("/nonexistent-dir/relatorio.xlsx"));
    ASSERT_EQ(dialogs->shown.size(), 1u);
    EXPECT_EQ(dialogs->shown[0].message.text,
              QStringLiteral("Erro ao Gerar Arquivo! Por favor verifique se esta instalado o programa: Office ou OpenOffice."));
}

TEST_F(PrintFormTest, SpreadsheetExportLimitsColumnsGrowsWidthsAndAsksBeforeOverwriting)
{
    const QString path = dir.filePath(QStringLiteral("planilha.xlsx"));
    // The last argument limits the export to the first three of the six fields.
    form->exportar_excel(*query, path, 3);
    // Unlike exportar_excel2, this export reports success and does not offer to open the file.
    EXPECT_EQ(dialogs->texts(), QStringList{QStringLiteral("Relatório exportado com sucesso")});
    auto cells = test::readSheet(path);
    EXPECT_EQ(cells["C1"].text, QStringLiteral("Valor Total"));
    EXPECT_EQ(cells.count("D1"), 0u);   // only the first three fields
    EXPECT_EQ(cells["A2"].kind, SheetCell::Kind::Text);
    EXPECT_EQ(cells["A2"].text, QStringLiteral("00123"));
    EXPECT_DOUBLE_EQ(cells["C2"].number, 1234.5);
    auto widths = test::sheetColumnWidths(path);
    // The longest value decides here, since the header would ask for just 6 + 3 = 9. Columns are
    // counted from 1, and the tolerance of 1 allows for small differences in the stored width.
    EXPECT_NEAR(widths[1], 10 + 10, 1);            // "17/12/2026": 10 characters + 10
    EXPECT_NEAR(widths[3], 11 + 3, 1);             // "Valor Total" + 3, wider than its values
    EXPECT_NEAR(widths[2], 10 + 3, 1);             // "QUANTIDADE" + 3; its values are shorter
}

TEST_F(PrintFormTest, OverwriteQuestionKeepsTheFileOnNo)
{
    const QString path = dir.filePath(QStringLiteral("existe.xlsx"));
    {
        // The inner block closes the file, so its content is on disk before the export looks at
        // the path.
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // Not a workbook on purpose: if these bytes are still there after No, nothing was written.
        f.write("antigo");
    }
    dialogs->answers.push_back(ui::No);
    // A limit of 0 means no limit; after the Yes below, the sixth column must be in the sheet.
    form->exportar_excel(*query, path, 0);
    ASSERT_EQ(dialogs->shown.size(), 1u);
    EXPECT_EQ(dialogs->shown[0].message.text,
              QStringLiteral("O Arquivo informado já existe. \r\nDeseja sobrescrever o arquivo existente?"));
    EXPECT_EQ(dialogs->shown[0].message.kind, ui::MsgKind::Warning);
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("antigo"));
    // Closed before the second export replaces the same file.
    f.close();

    dialogs->reset();
    dialogs->answers.push_back(ui::Yes);
    form->exportar_excel(*query, path, 0);
    // The last text is compared because the overwrite question comes before the success message.
    EXPECT_EQ(dialogs->texts().last(), QStringLiteral("Relatório exportado com sucesso"));
    EXPECT_EQ(test::readSheet(path)["F1"].text, QStringLiteral("OBS"));
}

TEST_F(PrintFormTest, EmptyQueryGivesEmptyWorkbookOrHeaderOnly)
{
    // The open query is closed before its SQL is replaced, then opened again with fields but no
    // rows.
    query->close();
    query->setSqlText(QStringLiteral("SELECT codigo, valor FROM korva.exporta_teste WHERE 1 = 0"));
    query->open();
    const QString a = dir.filePath(QStringLiteral("vazio1.xlsx")), b = dir.filePath(QStringLiteral("vazio2.xlsx"));
    form->exportar_excel(*query, a, 0);
    // The two exports differ on an empty result: this one writes no cells, not even headers, while
    // exportar_excel2 writes the header row, here A1 and B1.
    EXPECT_TRUE(test::readSheet(a).empty());
    dialogs->answers.push_back(ui::No);
    form->exportar_excel2(*query, b);
    auto cells = test::readSheet(b);
    EXPECT_EQ(cells.size(), 2u);
    EXPECT_EQ(cells["B1"].text, QStringLiteral("Valor Total"));   // the field keeps its label across openings
}

TEST_F(PrintFormTest, PdfExportGetsOnePdfExtension)
{
    report::Report r;
    r.setBodyHtml(QStringLiteral("<p>Relatório de pedidos</p>"));
    form->exportar_pdf(r, dir.filePath(QStringLiteral("pedidos")));
    EXPECT_TRUE(QFile::exists(dir.filePath(QStringLiteral("pedidos.pdf"))));
    // The extension is recognised whatever its case, so the given name is kept and no second one
    // is added.
    form->exportar_pdf(r, dir.filePath(QStringLiteral("outro.PDF")));
    EXPECT_TRUE(QFile::exists(dir.filePath(QStringLiteral("outro.PDF"))));
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("outro.PDF.pdf"))));
    EXPECT_EQ(dialogs->texts(), (QStringList{QStringLiteral("Relatório exportado com sucesso"),
                                             QStringLiteral("Relatório exportado com sucesso")}));
    EXPECT_TRUE(test::pdfText(dir.filePath(QStringLiteral("pedidos.pdf"))).contains(QStringLiteral("Relatório de pedidos")));

    dialogs->reset();
    // The file from the first export exists by now, so this call asks before overwriting and gets
    // a No.
    dialogs->answers.push_back(ui::No);
    const auto before = QFileInfo(dir.filePath(QStringLiteral("pedidos.pdf"))).size();
    // The new text differs clearly in length, so an overwrite would be expected to change the file
    // size compared below.
    r.setBodyHtml(QStringLiteral("<p>outro conteúdo bem diferente e mais longo do que o primeiro</p>"));
    form->exportar_pdf(r, dir.filePath(QStringLiteral("pedidos.pdf")));
    EXPECT_EQ(dialogs->shown.size(), 1u);   // the question only
    EXPECT_EQ(QFileInfo(dir.filePath(QStringLiteral("pedidos.pdf"))).size(), before);
}

TEST_F(PrintFormTest, ExportDialogAsksForAPathAndExportsInTheChosenFormat)
{
    report::Report r;
    r.setBodyHtml(QStringLiteral("<p>Relatório exportado</p>"));
    // exportar_relatorio does not return while its dialog is open, so the whole session with the
    // dialog is played in this handler.
    dialogs->modalHandlers.push_back([&](QDialog* d) {
        auto* f = qobject_cast<TF_RelatorioExportar*>(d);
        EXPECT_EQ(f, F_RelatorioExportar);
        EXPECT_TRUE(F_Print_Form5);
        EXPECT_EQ(f->windowTitle(), QStringLiteral("Exportar"));
        EXPECT_EQ(control<QComboBox>(f, "cxComboFormaExportar")->currentText(), QStringLiteral("Excel"));
        EXPECT_EQ(control<QAbstractButton>(f, "B_Localiza")->text(), QStringLiteral("&Salvar"));
        EXPECT_TRUE(control<QAbstractButton>(f, "B_Localiza")->isVisible());
        EXPECT_TRUE(control<QAbstractButton>(f, "B_Sair")->isVisible());
        // The dialog is on screen here, so plain isVisible() is enough, unlike in the test of the
        // form that was not shown.
        EXPECT_FALSE(control<QAbstractButton>(f, "b_detalhe")->isVisible());
        EXPECT_FALSE(control<QAbstractButton>(f, "b_imprime")->isVisible());
        EXPECT_FALSE(control<QAbstractButton>(f, "b_grafico")->isVisible());
        // The column limit given to exportar_relatorio has reached the dialog.
        EXPECT_EQ(f->NumeroTotalColunas, 4);

        // An empty path must end in a message, not in a file.
        control<QAbstractButton>(f, "B_Localiza")->click();   // no path yet
        EXPECT_EQ(dialogs->texts().last(),
                  QStringLiteral("Não foi informado o caminho para salvar o arquivo. Por favor, verifique!"));

        dialogs->fileNames.push_back(dir.filePath(QStringLiteral("exportado")));
        control<QAbstractButton>(f, "b_arquivo")->click();
        // The picked name had no extension; the dialog adds the one for Excel, the chosen format.
        EXPECT_EQ(f->caminho->text(), dir.filePath(QStringLiteral("exportado.xlsx")));
        dialogs->answers.push_back(ui::No);   // do not open it
        control<QAbstractButton>(f, "B_Localiza")->click();
        EXPECT_TRUE(QFile::exists(dir.filePath(QStringLiteral("exportado.xlsx"))));
        EXPECT_TRUE(f->isVisible());   // the dialog stays open

        control<QComboBox>(f, "cxComboFormaExportar")->setCurrentText(QStringLiteral("PDF"));
        control<QAbstractButton>(f, "B_Localiza")->click();
        // The path still ends in .xlsx, which does not count as a PDF extension, so .pdf is
        // appended. The path "final.pdf" below stays as it is.
        EXPECT_TRUE(QFile::exists(dir.filePath(QStringLiteral("exportado.xlsx.pdf"))));
        f->caminho->setText(dir.filePath(QStringLiteral("final.pdf")));
        control<QAbstractButton>(f, "B_Localiza")->click();
        EXPECT_TRUE(QFile::exists(dir.filePath(QStringLiteral("final.pdf"))));
        EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("final.pdf.pdf"))));
        return int(ui::mrCancel);
    });
    form->exportar_relatorio(query.get(), &r, 4);
    // Both globals were set while the dialog was open and must be cleared once it has closed.
    EXPECT_EQ(F_RelatorioExportar, nullptr);
    EXPECT_EQ(F_Print_Form5, nullptr);
    // Read after the PDF exports, this also shows that they left the workbook alone.
    EXPECT_EQ(test::readSheet(dir.filePath(QStringLiteral("exportado.xlsx")))["A2"].text, QStringLiteral("00123"));
}
