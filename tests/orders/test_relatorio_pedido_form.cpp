// The order list's printing: the orders chosen, the parameter form's choices, each layout read
// back from its PDF or text, the printed mark; the stock balance form and its report.
#include "core/framework/U_Preview.h"
#include "orders/lista/relatorio/U_DigitacaoPedidoConsultaSaldo.h"
#include "orders/lista/relatorio/U_DigitacaoPedidoParametroRelatorio.h"
#include "platform/report/report.h"
#include "platform/report/report_viewer.h"
#include "platform/ui/data_grid.h"
#include "tests/orders/relatorio_fixture.h"
#include "tests/support/output_files.h"
#include <QCheckBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QPrintDialog>
#include <QPrinter>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QToolButton>

namespace korva::test {
namespace {

using orders::TF_DigitacaoPedidoParametroRelatorio;

// The PDF's text with ligatures ("ﬁ") as their letters.
QString pdfText(const QString& pdf, int page = 0)
{
    // The qualified name reaches the helper declared in korva::test itself; an unqualified call
    // would find this function and recurse without end. Page 0, the default, stands for the whole
    // document: the tests count headings over several pages with it, while single pages are asked
    // for from 1.
    return korva::test::pdfText(pdf, page).normalized(QString::NormalizationForm_KC);
}

// Modal dialogs run inside the call that opens them, so their answers are queued in
// dialogs->modalHandlers beforehand. When one dialog opens another, the outer handler queues the
// inner one's answer just before the click that opens it.
class RelatorioForm : public RelatorioFixture {
protected:
    // The search must follow the opening of the list: marca looks for its orders among the records
    // this search loads.
    void SetUp() override
    {
        RelatorioFixture::SetUp();
        openList();
        search();
    }
    // Marks an order through the grid's model, as ticking its check box would. The order must be
    // listed and not hidden by a filter. It returns void because ASSERT_TRUE and FAIL need that; a
    // failure leaves only this helper, and the calling test runs on.
    void marca(int numero)
    {
        auto* grid = control<ui::DataGrid>(list.get(), "view_Pedido");
        const int col = grid->columnIndex("SELECIONA");
        for (int r = 0; r < list->MainTable->recordCount(); ++r)
            if (list->MainTable->valueAt(r, list->MainTable->fieldByName("NUMERO_PEDIDO").index()).toInt() == numero) {
                // r counts the records of MainTable, while the model wants a row of the grid;
                // rowOfRecord translates, as the two can differ once the grid filters.
                ASSERT_TRUE(grid->queryModel()->setData(grid->queryModel()->index(grid->rowOfRecord(r), col), Qt::Checked,
                                                        Qt::CheckStateRole));
                return;
            }
        FAIL() << "order " << numero << " not listed";
    }
    static void escolhe(QWidget* form, const char* grupo, int item)
    {
        // A button's name is the group's name followed by its item number, so group "RadioGroup1"
        // with item 2 is "RadioGroup12". click() runs the form's own reaction to the choice, and
        // does nothing on a disabled button.
        control<QRadioButton>(form, QString::fromLatin1(grupo) + QString::number(item))->click();
    }
    // B_Print with the parameter form set by `ajusta`, then "&Visualiza": the preview's report
    // written to pdf (empty path: nothing written). Returns the preview's caption.
    QString visualiza(const std::function<void(QWidget*)>& ajusta, const QString& pdf)
    {
        QString caption;
        // Queued before B_PrintClick, which returns only after the dialogs are closed. That is
        // also why the handlers may capture caption, pdf and ajusta by reference.
        dialogs->modalHandlers.push_back([&](QDialog* d) {
            ajusta(d);
            dialogs->modalHandlers.push_back([&](QDialog* p) {
                auto* preview = qobject_cast<framework::TF_Preview*>(p);
                caption = p->windowTitle();
                // Any dialog other than the preview gives a null cast: its caption is still
                // returned, but no file is written and a later reading of the PDF has nothing to
                // find.
                if (preview && !pdf.isEmpty())
                    preview->ppViewer1->report()->writePdf(pdf);
                return int(ui::mrOk);
            });
            control<QToolButton>(d, "B_Visualiza")->click();
            return int(ui::mrOk);
        });
        list->B_PrintClick();
        return caption;
    }
    // B_Print, then "&Imprime" into a PDF file through the print dialog.
    void imprime(const std::function<void(QWidget*)>& ajusta, const QString& pdf)
    {
        // Same nesting as in visualiza: the parameter form is answered first, and its B_Imprime
        // click opens the dialog that the inner handler answers.
        dialogs->modalHandlers.push_back([&](QDialog* d) {
            ajusta(d);
            dialogs->modalHandlers.push_back([&](QDialog* p) {
                auto* pd = qobject_cast<QPrintDialog*>(p);
                // Without a print dialog there is no printer to redirect, so the dialog is
                // cancelled.
                if (!pd)
                    return int(ui::mrCancel);
                // The printer is redirected before the dialog is accepted, because the form prints
                // with it right after; the test then needs no real printer and can read the result
                // back.
                pd->printer()->setOutputFormat(QPrinter::PdfFormat);
                pd->printer()->setOutputFileName(pdf);
                return int(QDialog::Accepted);
            });
            control<QToolButton>(d, "B_Imprime")->click();
            return int(ui::mrOk);
        });
        list->B_PrintClick();
    }
    QString impresso() const
    {
        // Reads the marks straight from the database rather than from the list, as "101:0,102:1".
        // An order with a null mark counts as 0, and the ORDER BY makes the text fit for a plain
        // comparison.
        return adminScalar("SELECT string_agg(numero_pedido || ':' || coalesce(impresso, 0), ',' ORDER BY numero_pedido) "
                           "FROM korva_ven.pedido WHERE codigo_empresa = 1");
    }
    // Holds the files a test writes; the directory is removed with the fixture, so each test
    // starts with an empty one.
    QTemporaryDir dir;
};

TEST_F(RelatorioForm, PrintsTheMarkedShownOrdersElseTheFocusedOne)
{
    // Prints to the preview and returns which of the four numbers appear in the PDF. The result
    // follows the order of the list below, not that of the pages, so it proves the selection but
    // not the sequence.
    const auto impressos = [&] {
        const QString pdf = dir.filePath("sel.pdf");
        visualiza([](QWidget*) {}, pdf);
        QStringList n;
        const QString t = pdfText(pdf);
        for (const char* o : {"101", "102", "103", "105"})
            if (t.contains(QRegularExpression(QStringLiteral("Número Pedido:\\s*%1\\b").arg(QString::fromLatin1(o)))))
                n << QString::fromLatin1(o);
        return n;
    };
    // With nothing marked, the focused order is the one to print, so the focus is put on a row
    // other than the first.
    ASSERT_TRUE(locate(102));
    EXPECT_EQ(impressos(), QStringList{"102"});
    EXPECT_EQ(field("NUMERO_PEDIDO"), "102");   // the list keeps its place
    // The focus is still on 102, which must now stay out: once there are marks, they alone decide.
    marca(101);
    marca(105);
    EXPECT_EQ(impressos(), (QStringList{"101", "105"}));
    // the grid's filter hides 105: only 101 of the marks is printed
    auto* grid = control<ui::DataGrid>(list.get(), "view_Pedido");
    // The filter hides the row of 105 without clearing its mark, so a selection made from the
    // marks alone would still print it.
    grid->setFilterText(grid->columnIndex("NUMERO_PEDIDO"), "101");
    EXPECT_EQ(impressos(), QStringList{"101"});
    grid->clearFilter();
}

TEST_F(RelatorioForm, ParameterChoicesAndModelBLocks)
{
    // The expectations run inside the handler because the form exists only while it is open. It
    // closes without a print button being clicked, so no report follows.
    dialogs->modalHandlers.push_back([&](QDialog* d) {
        auto* layout = control<QGroupBox>(d, "RadioGroup1");
        auto* formato = control<QGroupBox>(d, "RadioGroup2");
        auto* check = control<QCheckBox>(d, "CheckBox2");
        EXPECT_EQ(d->windowTitle(), QStringLiteral("Impressão de Pedidos"));
        EXPECT_EQ(control<QLabel>(d, "Label2")->text(), list->ComboEmpresa->currentText());
        EXPECT_TRUE(layout->isEnabled() && formato->isEnabled());
        // The form opens with the box disabled; it is enabled by item 2 and disabled again by item
        // 1.
        EXPECT_FALSE(check->isEnabled());
        escolhe(d, "RadioGroup1", 2);
        EXPECT_TRUE(check->isEnabled());
        escolhe(d, "RadioGroup1", 1);
        EXPECT_FALSE(check->isEnabled());
        // Nothing clicked this button: choosing layout item 1 moved the format to item 2 by
        // itself.
        EXPECT_TRUE(control<QRadioButton>(d, "RadioGroup22")->isChecked());
        // This format is refused for layout item 1. The click has to end with item 2 checked again
        // and with the message expected after the form closes.
        escolhe(d, "RadioGroup2", 0);
        EXPECT_TRUE(control<QRadioButton>(d, "RadioGroup22")->isChecked());
        return int(ui::mrOk);
    });
    list->B_PrintClick();
    // Exactly one message shows that the refused format spoke up and that the layout changes
    // before it were silent. ASSERT guards the indexing of shown[0] below.
    ASSERT_EQ(dialogs->shown.size(), 1u);
    EXPECT_EQ(dialogs->shown[0].message.text, QStringLiteral("Opção não permitida para \"Venda (Matricial)\""));
    EXPECT_EQ(dialogs->shown[0].message.kind, ui::MsgKind::Information);

    // The setting is changed in the database behind the open list, so the search is repeated
    // before printing again.
    admin("UPDATE korva_ven.parametros SET modelo_impressao_pedido = 'B' WHERE codigo_empresa = 1");
    search();
    dialogs->modalHandlers.push_back([&](QDialog* d) {
        EXPECT_FALSE(control<QGroupBox>(d, "RadioGroup1")->isEnabled());
        EXPECT_FALSE(control<QGroupBox>(d, "RadioGroup2")->isEnabled());
        // A locked form must still show what will be printed: item 0 of the layouts and item 1 of
        // the formats, which is one order per page.
        EXPECT_TRUE(control<QRadioButton>(d, "RadioGroup10")->isChecked());
        EXPECT_TRUE(control<QRadioButton>(d, "RadioGroup21")->isChecked());
        return int(ui::mrOk);
    });
    list->B_PrintClick();
}

// One layout with what its PDF must hold. layout and formato are item numbers of the two radio
// groups, paginas is the page count for three orders, and the two lists are labels searched for
// anywhere in the text.
struct LayoutCase {
    const char* nome;
    int layout, formato;
    bool modeloB;
    int paginas;
    QStringList cabecalhos, colunas;
};

TEST_F(RelatorioForm, EachBandedLayoutReadBackFromItsPdf)
{
    const QStringList venda{"Número Pedido:", "Data Emissão:", "Situação:", "Data Entrega:", "Empresa:", "CNPJ:", "Cliente:",
                            "Endereço:", "Cidade:", "UF:", "CEP:", "Agente:", "Ordem de Entrega:", "Romaneio:", "Categoria:",
                            "Tabela Preço:", "Condição Pgto:", "Espécie Pgto:"};
    // The page counts follow from three marked orders: continuous puts them on 1 page, one per
    // page needs 3, and two per page needs 2, the second being half used. Model B prints one per
    // page, hence 3.
    const std::vector<LayoutCase> cases{
        {"venda continuo", 0, 0, false, 1, venda, {"Produto", "Descrição", "Quantidade", "Peso", "Un.", "Val.Unitário", "Valor Total", "Div"}},
        {"venda um por pagina", 0, 1, false, 3, venda, {"Val.Unitário"}},
        {"distribuicao dois por pagina", 2, 2, false, 2,
         {"Número Pedido:", "Cliente:", "Data Emissão:", "Data Entrega:", "Data Embarque:", "Cidade:", "UF:", "CEP:"},
         {"Produto", "Descrição", "Qtde. Solicitada", "Unid."}},
        {"modelo B", 0, 1, true, 3, {"Emissão:", "Ordem Entrega:", "Espécie Pgto:"},
         {"Item", "Produto", "Quantidade", "Valor Un.", "Total Produto", "ICMS (%)", "IPI (%)", "Valor IPI", "Total Item",
          "Peso Bruto", "Peso Líquido", "Div"}},
    };
    for (const LayoutCase& c : cases) {
        SCOPED_TRACE(c.nome);
        // Written for each case, also with NULL, so that no case depends on the setting left by
        // the one before it.
        admin(QStringLiteral("UPDATE korva_ven.parametros SET modelo_impressao_pedido = %1 WHERE codigo_empresa = 1")
                  .arg(c.modeloB ? "'B'" : "NULL"));
        search();
        // Clears the marks of the previous round, leaving the three orders below as the whole
        // selection.
        list->DefineSelecaoTodos(0);
        for (int n : {101, 102, 105})
            marca(n);
        const QString pdf = dir.filePath(QString::fromLatin1(c.nome) + ".pdf");
        visualiza([&](QWidget* d) {
            // Under model B both groups are disabled and the clicks would do nothing; the form's
            // own values must lead to the result.
            if (!c.modeloB) {
                escolhe(d, "RadioGroup1", c.layout);
                escolhe(d, "RadioGroup2", c.formato);
            }
        }, pdf);
        // A wrong page count ends the test here, since the counts and page numbers below build on
        // it.
        ASSERT_EQ(pdfPageCount(pdf), c.paginas);
        const QString t = pdfText(pdf);
        for (const QString& h : c.cabecalhos)
            EXPECT_TRUE(t.contains(h)) << h.toStdString();
        for (const QString& h : c.colunas)
            EXPECT_TRUE(t.contains(h)) << h.toStdString();
        // The title belongs to the page and is counted per page, while the totals and remarks
        // below belong to the order and stay at 3 in each layout. The count is case sensitive, so
        // the caption "Valor Total" is not taken for a "TOTAL".
        EXPECT_EQ(t.count("Pedidos de Venda"), c.paginas);
        EXPECT_EQ(t.count("TOTAL"), 3);
        EXPECT_EQ(t.count("Observações"), 3);
        EXPECT_TRUE(t.contains("PEDIDO: ENTREGAR CEDO"));
        EXPECT_TRUE(t.contains("EXPEDIÇÃO: DOCA 2"));
        EXPECT_TRUE(t.contains("KORVA - Sistemas Corporativos"));
        // Each page must carry its own number. The \s after it keeps page 1 from being satisfied
        // by a number that merely begins with 1.
        for (int p = 1; p <= c.paginas; ++p)
            EXPECT_TRUE(pdfText(pdf, p).contains(QRegularExpression(QStringLiteral("Página:\\s*%1\\s").arg(p)))) << p;
        // Model B is in the table with layout 0, so it is checked here too; the distribution
        // layout has no price columns.
        if (c.layout == 0) {
            // order 101: items of a product outside the ICMS groups, its price of 4 decimals
            EXPECT_TRUE(t.contains("12,3456"));
            EXPECT_TRUE(t.contains("2,5000"));
            // The asterisk closes the line of an item with a divergence. MultilineOption lets $
            // match at each line end; without it only the end of the whole text would count.
            EXPECT_TRUE(t.contains(QRegularExpression("\\*\\s*$", QRegularExpression::MultilineOption)));
            EXPECT_TRUE(t.contains("* Divergência: Favor Verificar ! Produto com problemas cadastrais (Ex: Grupo de ICMS)"));
            EXPECT_TRUE(t.contains("12.345.678/0001-99"));
        }
        if (c.layout == 0 && c.formato == 0) {
            // The value is 10 x 2,5000 = 25,00 plus 40,00 plus 2 x 12,3456 = 24,69, together
            // 89,69. The weight between quantity and value is accepted with any digits.
            EXPECT_TRUE(t.contains(QRegularExpression("TOTAL\\s+16,000\\s+[0-9.,]+\\s+89,69")));   // 10 + 4 + 2 of 101
        }
        if (c.modeloB) {
            // 101: freight C 50.00 over 25.00 + 40.00 + 24.69; IPI 10 % on product 2 only
            EXPECT_TRUE(t.contains("Usuário: KORVA_APP"));
            // The item column numbers the lines with two digits, so the first item of an order is
            // 01.
            EXPECT_TRUE(t.contains(QRegularExpression("\\b01\\s+P1 PICANHA")));
        }
    }
}

TEST_F(RelatorioForm, DivergenceWarningForAnyPrintedOrderNotOnlyTheFirst)
{
    // 102 (first) has no registry problem, 105 (second) does
    marca(102);
    // The problem order is deliberately the second one: a warning decided from the first order
    // alone would be missing here.
    marca(105);
    const QString pdf = dir.filePath("div.pdf");
    visualiza([](QWidget*) {}, pdf);
    EXPECT_TRUE(pdfText(pdf).contains("* Divergência: Favor Verificar !"));
    // The counter-check: with 102 alone the warning must vanish. The same file is written again,
    // and the word looked for is longer than the column caption "Div", which may stay.
    list->DefineSelecaoTodos(0);
    marca(102);
    visualiza([](QWidget*) {}, pdf);
    EXPECT_FALSE(pdfText(pdf).contains("Divergência"));
}

TEST_F(RelatorioForm, ImprimeMarksPrintedVisualizaDoesNotAndTheFilterSkipsThem)
{
    marca(101);
    marca(102);
    // An empty path opens the preview and closes it without writing; only its effect on the
    // printed marks matters here.
    visualiza([](QWidget*) {}, {});
    EXPECT_EQ(impresso(), "101:0,102:0,103:0,104:0,105:0");
    const QString pdf = dir.filePath("printed.pdf");
    // Both orders fit on one page because the format is left as the form opens, and both are
    // marked although they were printed in a single job.
    imprime([](QWidget*) {}, pdf);
    EXPECT_EQ(pdfPageCount(pdf), 1);
    EXPECT_EQ(impresso(), "101:1,102:1,103:0,104:0,105:0");
    // a cancelled print dialog marks nothing
    search();
    marca(105);
    dialogs->modalHandlers.push_back([&](QDialog* d) {
        // The dialog that B_Imprime opens is rejected, so 105 must keep its 0 while 101 and 102
        // keep the 1 from the earlier printing.
        dialogs->modalHandlers.push_back([](QDialog*) { return int(QDialog::Rejected); });
        control<QToolButton>(d, "B_Imprime")->click();
        return int(ui::mrOk);
    });
    list->B_PrintClick();
    EXPECT_EQ(impresso(), "101:1,102:1,103:0,104:0,105:0");
    // "Distribuição" with "Somente Pedidos não Impressos": 101 and 102 are left out
    list->DefineSelecaoTodos(0);
    // 101 and 102 were printed above and 105 was not, so the filter has something to leave out and
    // something to keep.
    for (int n : {101, 102, 105})
        marca(n);
    const QString dist = dir.filePath("dist.pdf");
    visualiza([](QWidget* d) {
        // The layout comes first, because the box is enabled only by this choice.
        escolhe(d, "RadioGroup1", 2);
        control<QCheckBox>(d, "CheckBox2")->setChecked(true);
    }, dist);
    const QString t = pdfText(dist);
    EXPECT_TRUE(t.contains(QRegularExpression("Número Pedido:\\s*105")));
    EXPECT_FALSE(t.contains(QRegularExpression("Número Pedido:\\s*10[12]\\b")));
    // the box means nothing for "Venda"
    visualiza([](QWidget* d) {
        // The box is ticked while the layout allows it, then the layout changes to item 0. Order
        // 101, already printed, must come out again, so the earlier tick may not filter it.
        escolhe(d, "RadioGroup1", 2);
        control<QCheckBox>(d, "CheckBox2")->setChecked(true);
        escolhe(d, "RadioGroup1", 0);
    }, dist);
    EXPECT_TRUE(pdfText(dist).contains(QRegularExpression("Número Pedido:\\s*101")));
}

TEST_F(RelatorioForm, DotMatrixPreviewAndFile)
{
    marca(101);
    marca(102);
    // No format is clicked: choosing layout item 1 sets two per page, which is why both orders
    // share one page below.
    const QString caption = visualiza([](QWidget* d) { escolhe(d, "RadioGroup1", 1); }, dir.filePath("m.pdf"));
    EXPECT_EQ(caption, QStringLiteral("Impressão de Pedidos"));
    EXPECT_EQ(pdfPageCount(dir.filePath("m.pdf")), 1);   // two per page
    EXPECT_TRUE(pdfText(dir.filePath("m.pdf")).contains("PEDIDO 101"));

    const QString txt = dir.filePath("pedidos.txt");
    // The answer to the file name question is queued in advance; for this layout B_Imprime writes
    // a text file instead of opening the print dialog.
    dialogs->fileNames.push_back(txt);
    dialogs->modalHandlers.push_back([&](QDialog* d) {
        escolhe(d, "RadioGroup1", 1);
        // One per page is allowed for this layout and is clicked after it, as the layout choice
        // sets the format to two per page.
        escolhe(d, "RadioGroup2", 1);
        control<QToolButton>(d, "B_Imprime")->click();
        return int(ui::mrOk);
    });
    list->B_PrintClick();
    QFile f(txt);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // Pages are parted by form feeds. Exactly two pieces for two orders also shows that no feed
    // follows the last page, since that would add an empty third piece.
    const QStringList pages = QString::fromUtf8(f.readAll()).split('\f');
    ASSERT_EQ(pages.size(), 2);   // one per page
    const QStringList l = pages[0].split('\n');
    EXPECT_EQ(l[1].indexOf("PEDIDO 101"), 1);
    EXPECT_TRUE(l[3].contains("CLIENTE    7 - SETE"));
    EXPECT_TRUE(l[6].contains("COND PAGTO"));
    EXPECT_TRUE(l[6].endsWith("- BOLETO"));
    // The items start at l[10], so the third one is l[12].
    EXPECT_TRUE(l[12].endsWith("12,3456"));   // the third item, in pieces
    EXPECT_EQ(l[12].indexOf("PC"), 51);
    EXPECT_TRUE(l[28].contains("FAVOR CONFERIR A MERCADORIA NO ATO DA ENTREGA"));
    EXPECT_TRUE(pages[1].split('\n')[1].contains("PEDIDO 102"));
    // Neither the preview nor the text file counts as printing, so the marks stay at 0.
    EXPECT_EQ(impresso(), "101:0,102:0,103:0,104:0,105:0");
}

// Adds stock balances to the order list of the base fixture and reads them through the balance
// form that the list's button opens.
class SaldoForm : public RelatorioForm {
protected:
    void SetUp() override
    {
        RelatorioForm::SetUp();
        // For region 10 COSTELA has 100 + 20 allocated and 30 sold, leaving 90, and MAMINHA has 8
        // and 1, leaving 7. FRALDA has 0 initially and 50 reallocated there, and is expected to
        // stay out of the region's list; its team row gives 40 - 15 = 25.
        admin(R"SQL(
INSERT INTO korva_ven.produto (sequencial_produto, codigo_produto, descricao) VALUES (3, '77', 'COSTELA'), (4, '88', 'FRALDA'),
  (5, '99', 'MAMINHA');
INSERT INTO korva_ven.disponibilidade_venda (id_disponibilidade_venda, codigo_empresa, data) VALUES (1, 1, '2024-05-14');
INSERT INTO korva_ven.disponibilidade_produto (id_disponibilidade_produto, id_disponibilidade_venda, sequencial_produto)
  VALUES (1, 1, 3), (2, 1, 4), (3, 1, 5);
INSERT INTO korva_ven.disponibilidade_regiao (id_disponibilidade_regiao, id_disponibilidade_produto, sequencial_regiao_venda,
                                              quantidade_inicial, quantidade_realocada, vendido)
  VALUES (1, 1, 10, 100, 20, 30), (2, 2, 10, 0, 50, 0), (3, 3, 10, 8, 0, 1);
INSERT INTO korva_ven.disponibilidade_equipe_venda (id_disponibilidade_equipe_venda, id_disponibilidade_produto, id_equipe_venda,
                                                    quantidade_inicial, quantidade_realocada, vendido)
  VALUES (1, 2, 1, 40, 0, 15);
)SQL");
    }
    // "Est&oque" after a search by the field and text; the form as shown, and the report's pdf
    // when "&Imprime" opens a preview.
    QStringList estoque(int campo, const QString& texto, const QString& pdf = {}, const QDate& dia = QDate(2024, 5, 14))
    {
        // Field, text and date are set before the click, which opens the balance form for them.
        list->ComboCampo->setCurrentIndex(campo);
        list->Word_Search->setText(texto);
        list->Data->setDate(dia);
        QStringList linhas;
        dialogs->modalHandlers.push_back([&](QDialog* d) {
            EXPECT_EQ(d->windowTitle(), QStringLiteral("Consulta Saldo Estoque"));
            auto* form = static_cast<orders::TF_DigitacaoPedidoConsultaSaldo*>(d);
            auto* grid = control<ui::DataGrid>(d, "DBGrid1");
            EXPECT_EQ(grid->column(0).caption, QStringLiteral("Descrição Produto"));
            EXPECT_EQ(grid->column(1).caption, QStringLiteral("Alocado "));
            EXPECT_EQ(grid->column(3).caption, QStringLiteral("Saldo p/ Venda"));
            db::Query* q = grid->query();
            // The grid may have no query, or one that is not open, when the setting selects no
            // mode; the result is then an empty list. Each row becomes "description allocated sold
            // available", with numbers free of trailing zeros.
            for (int r = 0; q && q->active() && r < q->recordCount(); ++r)
                linhas << QStringLiteral("%1 %2 %3 %4")
                              .arg(q->valueAt(r, q->fieldByName("DESCRICAO_PRODUTO").index()).toString())
                              .arg(q->valueAt(r, q->fieldByName("ESTOQUE").index()).toDouble())
                              .arg(q->valueAt(r, q->fieldByName("VENDIDOS").index()).toDouble())
                              .arg(q->valueAt(r, q->fieldByName("DISPONIVEL").index()).toDouble());
            if (!pdf.isEmpty())
                dialogs->modalHandlers.push_back([&](QDialog* p) {
                    qobject_cast<framework::TF_Preview*>(p)->ppViewer1->report()->writePdf(pdf);
                    return int(ui::mrOk);
                });
            // Counted before the click, so that in the mode without a report the test can tell
            // that "&Imprime" opened no further form.
            const size_t antes = dialogs->modalForms.size();
            control<QToolButton>(d, "SpeedButton1")->click();
            if (form->modo() == orders::relatorio::ModoSaldo::Nenhum) {
                EXPECT_EQ(dialogs->modalForms.size(), antes);   // nothing shown
            }
            return int(ui::mrOk);
        });
        // The click returns after the form has closed, so linhas is complete when it is handed
        // back.
        control<QToolButton>(list.get(), "B_Pesquisa_Principal")->click();
        return linhas;
    }
};

TEST_F(SaldoForm, RegionBalanceAndItsReport)
{
    EXPECT_EQ(control<QToolButton>(list.get(), "B_Pesquisa_Principal")->text(), QStringLiteral("Est&oque"));
    const QString pdf = dir.filePath("saldo.pdf");
    // The product code is padded to six digits, so '77' is shown as 000077, and the rows come in
    // the order COSTELA, MAMINHA.
    EXPECT_EQ(estoque(6, "10", pdf), (QStringList{"000077-COSTELA 120 30 90", "000099-MAMINHA 8 1 7"}));
    const QString t = pdfText(pdf);
    for (const char* s : {"Saldo Estoque", "Região de Venda:", "010 - NORTE", "Data:", "14/05/2024", "Produto", "Alocado", "Vendido",
                          "Saldo para Venda", "Emissão:", "Pag.:", "Usuário:", "KORVA_APP", "000077-COSTELA", "120,000", "90,000"})
        EXPECT_TRUE(t.contains(QString::fromUtf8(s))) << s;
    EXPECT_FALSE(t.contains("FRALDA"));
    // rows alternate grey and white (header 96 and captions 16 below the 38-pixel margin)
    const QImage img = pdfPageImage(pdf, 1);
    // Rows are 16 pixels high and the extra 8 aims at the middle of one: y = 158 lies in the first
    // row and y = 174 in the second.
    EXPECT_EQ(img.pixelColor(38 + 300, 38 + 96 + 16 + 8), QColor(219, 219, 219));
    EXPECT_EQ(img.pixelColor(38 + 300, 38 + 96 + 32 + 8), QColor(Qt::white));
    // a search text that is no whole number lists nothing, without an error
    EXPECT_TRUE(estoque(6, "abc").isEmpty());
    // An unusable search text is an empty result and not an error, so no message may have been
    // shown.
    EXPECT_TRUE(dialogs->shown.empty());
    // another day has no availability
    EXPECT_TRUE(estoque(6, "10", {}, QDate(2024, 5, 15)).isEmpty());
}

TEST_F(SaldoForm, TeamModeAndNoMode)
{
    // Switches the balance from regions to sales teams; the same form then answers with the team's
    // quantities.
    admin("UPDATE korva_ven.parametros SET filtro_digitacao_pedido = 'E' WHERE codigo_empresa = 1");
    const QString pdf = dir.filePath("equipe.pdf");
    // The text is the team's code 12, not its key: the seeded balance hangs on id_equipe_venda 1.
    // The region rows of the same product, with 50 reallocated, must not mix in.
    EXPECT_EQ(estoque(5, "12", pdf), QStringList{"000088-FRALDA 40 15 25"});
    EXPECT_TRUE(pdfText(pdf).contains("Equipe de Venda:"));
    EXPECT_TRUE(pdfText(pdf).contains("12 - EQUIPE DOZE"));
    EXPECT_TRUE(estoque(5, "13").isEmpty());
    // A value that is neither region nor team selects no mode. Region 10 has rows under the region
    // setting, so the empty result comes from the mode and not from missing data.
    admin("UPDATE korva_ven.parametros SET filtro_digitacao_pedido = 'X' WHERE codigo_empresa = 1");
    EXPECT_TRUE(estoque(6, "10", pdf).isEmpty());   // nothing opened, "&Imprime" shows nothing
}

} // namespace
} // namespace korva::test
