// Listings of a grid: columns laid out from the grid, rows of a real query, pages
// with logo, title and footer, the landscape turn and the print button's road.
#include "tests/support/find_control.h"
#include "core/framework/C_EntryGrid5.h"
#include "core/framework/U_Listagem.h"
#include "core/framework/U_Listagem5.h"
#include "core/framework/U_Preview.h"
#include "core/framework/list_hooks.h"
#include "platform/report/report_viewer.h"
#include "platform/ui/data_grid.h"
#include "tests/support/output_files.h"
#include "tests/support/test_db.h"
#include <QHeaderView>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using korva::test::control;

using namespace korva;
using namespace korva::framework;

namespace {

// A plain red 150 by 60 image: a colour the PDF test can find again by reading one pixel of the
// printed page.
QImage redLogo()
{
    QImage img(150, 60, QImage::Format_RGB32);
    img.fill(Qt::red);
    return img;
}

// Fixture with a real table of 180 rows, an open query over it and a grid on that query. The grid
// starts without columns, so each test adds its own before it builds a listing.
class ListingTest : public test::DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        // The rows are predictable: row 1 is CLIENTE 1 with 10.50 and row 180 is CLIENTE 180 with
        // 180 * 10.5 = 1890.00. The table is made through admin, so korva_user needs the grant to
        // read it.
        admin(QStringLiteral(
            "CREATE TABLE korva.listagem_teste (codigo integer, nome varchar(60), emissao date, valor numeric(12,2));"
            "INSERT INTO korva.listagem_teste SELECT g, 'CLIENTE ' || g, DATE '2026-01-01' + g, g * 10.5 "
            "  FROM generate_series(1, 180) g;"
            "GRANT SELECT ON korva.listagem_teste TO korva_user;"));
        query = std::make_unique<db::Query>();
        query->setSqlText(QStringLiteral("SELECT codigo, nome, emissao, valor FROM korva.listagem_teste ORDER BY codigo"));
        query->open();
        grid = std::make_unique<ui::DataGrid>();
        // The grid gets a raw pointer while the fixture keeps ownership, so the query has to
        // outlive the grid.
        grid->setQuery(query.get());
    }
    void TearDown() override
    {
        // The grid goes before the query it points to, and both go before the base class takes
        // down the database side.
        grid.reset();
        query.reset();
        DbTest::TearDown();
    }

    // Adds the columns in the order given. The same field may appear twice, which the overflow
    // test uses to get six columns out of four fields.
    void columns(std::initializer_list<std::tuple<const char*, const char*, int>> cols)
    {
        for (const auto& [field, caption, width] : cols)
            grid->addColumn(QString::fromUtf8(field), QString::fromUtf8(caption), width);
    }

    static QStringList captions(const std::vector<ListingColumn>& cols)
    {
        QStringList out;
        for (const auto& c : cols)
            out << c.caption;
        return out;
    }

    std::unique_ptr<db::Query> query;
    std::unique_ptr<ui::DataGrid> grid;
    QTemporaryDir dir;
};

} // namespace

TEST_F(ListingTest, ListingOfAQueryToPdfHasTitleCaptionsRowsPagesAndLogo)
{
    columns({{"CODIGO", "Código", 60}, {"NOME", "Nome", 200}, {"EMISSAO", "Emissão", 80}, {"VALOR", "Valor", 90}});
    // The visible flag is written straight into the column, so columnsChanged() follows before the
    // listing reads the grid.
    grid->column(2).visible = false;
    grid->columnsChanged();
    query->fieldByName(QStringLiteral("VALOR")).displayFormat = QStringLiteral("#,##0.00");   // rows as the grid shows them

    TF_Listagem listing;
    int logoLoads = 0;
    // The source counts its calls, which shows below whether a second print fetches the image
    // again.
    listing.logo.source = [&] { ++logoLoads; return redLogo(); };
    listing.CriaRelatorio(grid.get());
    // The title is set after CriaRelatorio and before the first writePdf, the same order the other
    // titled listings here follow.
    listing.QRLabel1().text = QStringLiteral("Listagem Clientes de Teste");
    EXPECT_EQ(captions(listing.columns()), (QStringList{"Código", "Nome", "Valor"}));   // visible columns only
    EXPECT_EQ(listing.orientation(), QPageLayout::Portrait);
    // Each column starts 10 after the end of the one before: 0 + 60 + 10 = 70, then 70 + 200 + 10
    // = 280. The hidden date column takes no room.
    EXPECT_EQ(listing.columns()[1].left, 70);
    EXPECT_EQ(listing.columns()[2].left, 280);

    const QString pdf = dir.filePath(QStringLiteral("listagem.pdf"));
    listing.writePdf(pdf);
    listing.writePdf(dir.filePath(QStringLiteral("again.pdf")));
    EXPECT_EQ(logoLoads, 1);   // once per listing, however often it prints

    const int pages = test::pdfPageCount(pdf);
    // At least three pages are needed so that the loop also sees pages after the first, where
    // title, captions and footer must be repeated. Stopping here also avoids reading pages that do
    // not exist.
    ASSERT_GE(pages, 3);
    int rows = 0;
    for (int p = 1; p <= pages; ++p) {
        SCOPED_TRACE(p);
        const QString text = test::pdfText(pdf, p);
        EXPECT_TRUE(text.contains(QStringLiteral("Listagem Clientes de Teste")));
        EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("Código\\s+Nome\\s+Valor"))));
        EXPECT_FALSE(text.contains(QStringLiteral("Emissão  ")));
        // The word boundary keeps page 1 from being satisfied by a number such as 12.
        EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("Página:\\s+%1\\b").arg(p))));
        EXPECT_TRUE(text.contains(QStringLiteral("KORVA - Sistemas Corporativos")));
        // Rows are summed over the pages, so one lost or printed twice at a page break moves the
        // total away from 180. The match is case-sensitive, which keeps the title's "Clientes" out
        // of the count.
        rows += int(text.count(QRegularExpression(QStringLiteral("\\bCLIENTE \\d+\\b"))));
    }
    EXPECT_EQ(rows, 180);
    const QString first = test::pdfText(pdf, 1);
    // Code, name and value must follow each other with only blanks between, so the hidden date
    // cannot stand between them. The decimal comma comes from the display format set on the field.
    EXPECT_TRUE(first.contains(QRegularExpression(QStringLiteral("\\b1\\s+CLIENTE 1\\s+10,50"))));
    EXPECT_FALSE(first.contains(QStringLiteral("01/01/2026")) && first.contains(QStringLiteral("02/01/2026")));
    EXPECT_TRUE(test::pdfText(pdf, pages).contains(QRegularExpression(QStringLiteral("180\\s+CLIENTE 180\\s+1.890,00"))));

    QImage page = test::pdfPageImage(pdf, 2);
    // 75 and 30 are half the logo's width and height, so with its corner at 38, 38 this is the
    // middle of the image, well away from blurred edges. Page 2 is used to show that the logo
    // repeats.
    QColor logo = page.pixelColor(38 + 75, 38 + 30);
    // Limits instead of an exact red leave room for colour changes on the way through the PDF.
    EXPECT_GT(logo.red(), 200);
    EXPECT_LT(logo.green(), 60);
}

TEST_F(ListingTest, OverflowTurnsToLandscapeOnceAndDropsColumnsThatStillDoNotFit)
{
    // With the gap of 10, A, B and C start at 0, 310 and 620, and C ends at 820. D would run from
    // 830 to 1430 and is dropped, while E (830 to 930) and F (940 to 950) still fit.
    columns({{"CODIGO", "A", 300}, {"NOME", "B", 300}, {"EMISSAO", "C", 200}, {"VALOR", "D", 600}, {"CODIGO", "E", 100},
             {"NOME", "F", 10}});
    TF_Listagem5 listing;
    listing.logo.source = [] { return QImage(); };
    // Positions are read before CriaRelatorio, because the turn to landscape moves these items and
    // the checks compare against where they stood.
    const double label5 = listing.QRLabel5().rect.left(), sys1 = listing.QRSysData1().rect.left(),
                 label6 = listing.QRLabel6().rect.left(), sys2 = listing.QRSysData2().rect.left();
    const double system = listing.QRLabel4().rect.left();
    listing.CriaRelatorio(grid.get());
    EXPECT_EQ(listing.orientation(), QPageLayout::Landscape);
    EXPECT_EQ(captions(listing.columns()), (QStringList{"A", "B", "C", "E", "F"}));   // D is too wide even across
    EXPECT_EQ(listing.columns()[3].left, 830);   // E takes the place D would have had
    EXPECT_EQ(listing.columns()[4].left, 940);
    // The page items on the right move by 328 exactly once, although more than one column may
    // overflow. A second turn would move them by 656.
    EXPECT_EQ(listing.QRLabel5().rect.left(), label5 + 328);
    EXPECT_EQ(listing.QRSysData1().rect.left(), sys1 + 328);
    EXPECT_EQ(listing.QRLabel6().rect.left(), label6 + 328);
    EXPECT_EQ(listing.QRSysData2().rect.left(), sys2 + 328);
    // This label keeps its place; the turn does not shift the whole footer.
    EXPECT_EQ(listing.QRLabel4().rect.left(), system);

    const QString pdf = dir.filePath(QStringLiteral("wide.pdf"));
    listing.writePdf(pdf);
    EXPECT_GT(test::pdfPageSize(pdf).width(), test::pdfPageSize(pdf).height());
    EXPECT_TRUE(test::pdfText(pdf, 1).contains(QRegularExpression(QStringLiteral("Página:\\s+1"))));
}

TEST_F(ListingTest, NarrowGridStaysPortraitWithFooterInPlace)
{
    // 300 + 10 + 300 = 610 still fits the upright page, so neither the orientation nor the footer
    // may change.
    columns({{"CODIGO", "A", 300}, {"NOME", "B", 300}});
    TF_Listagem listing;
    const double sys2 = listing.QRSysData2().rect.left();
    listing.CriaRelatorio(grid.get());
    EXPECT_EQ(listing.orientation(), QPageLayout::Portrait);
    EXPECT_EQ(listing.QRSysData2().rect.left(), sys2);
}

TEST_F(ListingTest, VariantsTakeAndAlignColumnsTheirOwnWay)
{
    columns({{"CODIGO", "Código", 60}, {"NOME", "Nome", 150}, {"EMISSAO", "Emissão", 80}, {"VALOR", "Valor", 80}});
    // Hiding the value column separates the variants: Listagem and the banded view leave it out,
    // while the grid and table view sources of Listagem5 list it all the same.
    grid->column(3).visible = false;
    grid->columnsChanged();
    // One variant with its expected result. nome and emissao are the data alignments of the second
    // and third column, and nomeHeader is the header alignment of the second.
    struct Case {
        const char* name;
        std::function<std::vector<ListingColumn>()> build;
        QStringList captions;
        Qt::Alignment nome, emissao, nomeHeader;
    };
    TF_Listagem l1;
    // A separate listing for each case, so no variant sees columns laid out by another. They are
    // declared outside the table because the lambdas hold them by reference and run later, in the
    // loop.
    TF_Listagem5 l2, l3, l4;
    std::vector<Case> cases{
        {"Listagem", [&] { l1.CriaRelatorio(grid.get()); return l1.columns(); }, {"Código", "Nome", "Emissão"},
         Qt::AlignLeft, Qt::AlignLeft, Qt::AlignHCenter},   // headers as the grid's titles (centred)
        {"Listagem5 grid", [&] { l2.CriaRelatorio(grid.get(), ListingSource::Grid); return l2.columns(); },
         {"Código", "Nome", "Emissão", "Valor"}, Qt::AlignLeft, Qt::AlignLeft, Qt::AlignLeft},
        {"Listagem5 table view", [&] { l3.CriaRelatorio(grid.get(), ListingSource::TableView); return l3.columns(); },
         {"Código", "Nome", "Emissão", "Valor"}, Qt::AlignRight, Qt::AlignLeft, Qt::AlignRight},
        {"Listagem5 banded view", [&] { l4.CriaRelatorio(grid.get(), ListingSource::BandedView); return l4.columns(); },
         {"Código", "Nome", "Emissão"}, Qt::AlignRight, Qt::AlignLeft, Qt::AlignRight},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto cols = c.build();
        EXPECT_EQ(captions(cols), c.captions);
        // The shortest variant has three columns. The assertion ends the test before the indexes
        // below could run past the end.
        ASSERT_GE(cols.size(), 3u);
        EXPECT_EQ(cols[0].dataAlignment, Qt::AlignRight);   // an integer
        EXPECT_EQ(cols[1].dataAlignment, c.nome);
        EXPECT_EQ(cols[1].headerAlignment, c.nomeHeader);
        EXPECT_EQ(cols[2].dataAlignment, c.emissao);         // a date only
    }

    // The data-grid listing takes the header from the column's title and the data from
    // the column itself, each with its own alignment.
    grid->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // The text column is turned right while the titles are turned left, so header and data
    // disagree and a mix-up of the two would show.
    grid->column(1).alignment = Qt::AlignRight;
    grid->columnsChanged();
    TF_Listagem l5;
    l5.CriaRelatorio(grid.get());
    ASSERT_EQ(l5.columns().size(), 3u);
    // The header's default was left plus vertically centred; the listing is expected to hold the
    // horizontal part alone.
    EXPECT_EQ(l5.columns()[0].headerAlignment, Qt::AlignLeft);
    // The test sets no alignment on this column; its data stands right because the field is an
    // integer.
    EXPECT_EQ(l5.columns()[0].dataAlignment, Qt::AlignRight);
    EXPECT_EQ(l5.columns()[1].headerAlignment, Qt::AlignLeft);
    EXPECT_EQ(l5.columns()[1].dataAlignment, Qt::AlignRight);
}

TEST_F(ListingTest, GridWithoutDataGivesAnEmptyListingWithItsFrame)
{
    // This grid has neither query nor columns, the barest input a listing can get.
    ui::DataGrid bare;
    TF_Listagem5 listing;
    listing.logo.source = [] { return redLogo(); };
    listing.CriaRelatorio(&bare);
    listing.QRLabel1().text = QStringLiteral("Listagem Vazia");
    EXPECT_TRUE(listing.columns().empty());
    const QString pdf = dir.filePath(QStringLiteral("vazia.pdf"));
    listing.writePdf(pdf);
    // No rows must still give one page, since the title and footer are checked on it.
    EXPECT_EQ(test::pdfPageCount(pdf), 1);
    const QString text = test::pdfText(pdf);
    EXPECT_TRUE(text.contains(QStringLiteral("Listagem Vazia")));
    EXPECT_TRUE(text.contains(QStringLiteral("Página:")));
}

TEST_F(ListingTest, FailingLogoLeavesTheHeaderWithoutIt)
{
    columns({{"CODIGO", "Código", 60}});
    TF_Listagem listing;
    // The return type is spelled out because a lambda that only throws would be deduced as void
    // and would not fit a source that returns an image.
    listing.logo.source = []() -> QImage { throw std::runtime_error("no logo"); };
    listing.CriaRelatorio(grid.get());
    const QString pdf = dir.filePath(QStringLiteral("semlogo.pdf"));
    // The failure has to stay inside the listing: the file is still written and the image item is
    // left null.
    EXPECT_NO_THROW(listing.writePdf(pdf));
    EXPECT_TRUE(listing.QRImage1().image.isNull());
    EXPECT_EQ(listing.logo.tag, 1);
}

TEST_F(ListingTest, PrintButtonRoadShowsTheTitledListingInThePreview)
{
    columns({{"CODIGO", "Código", 60}, {"NOME", "Nome", 200}});
    // The hook is called further down, so an unset one must end the test here.
    ASSERT_TRUE(listingHook());
    QString shownTitle;
    int shownPages = 0;
    // Runs while the preview is open, the one time both global pointers are set. What the checks
    // need is copied into locals, because the windows are gone when the hook returns.
    dialogs->modalHandlers.push_back([&](QDialog* d) {
        EXPECT_TRUE(F_Listagem);
        EXPECT_EQ(d, F_Preview);
        shownTitle = F_Listagem->QRLabel1().text;
        shownPages = F_Preview->ppViewer1->pageCount();
        return int(ui::mrCancel);
    });
    ListingRequest req;
    req.grid = grid.get();
    req.kind = ListingKind::Listagem;
    req.source = ListingSource::Grid;
    req.title = QStringLiteral("Listagem Clientes");
    // Returns after the handler has closed the preview, so the results can be checked straight
    // away and both globals must be null again.
    listingHook()(req);
    EXPECT_EQ(shownTitle, QStringLiteral("Listagem Clientes"));
    EXPECT_GE(shownPages, 3);
    EXPECT_EQ(F_Listagem, nullptr);
    EXPECT_EQ(F_Preview, nullptr);
}

namespace {

// A list screen as the screens build one: a grid over the main query.
class ClientList : public TF_EntryGrid5 {
public:
    explicit ClientList(QWidget* parent = nullptr) : TF_EntryGrid5(parent)
    {
        // The window title is where the listing's title comes from: "Clientes" becomes "Listagem
        // Clientes" in the test below.
        setWindowTitle(QStringLiteral("Clientes"));
        MainTable->setSqlText(QStringLiteral("SELECT codigo, nome FROM korva.listagem_teste ORDER BY codigo"));
        // The form is the grid's parent and so deletes it.
        Grid = new ui::DataGrid(this);
        Grid->setObjectName(QStringLiteral("DBGrid1"));
        Grid->setDataSource(DS_MainTable);
        body()->addWidget(Grid);
    }
};

} // namespace

TEST_F(ListingTest, ListFormPrintButtonPreviewsItsGridAsAListing)
{
    ui::FormPtr<ClientList> list(ui::Form::create<ClientList>());
    list->MainTable->open();
    list->Grid->addColumn(QStringLiteral("CODIGO"), QStringLiteral("Código"), 60);
    list->Grid->addColumn(QStringLiteral("NOME"), QStringLiteral("Nome"), 200);
    ASSERT_TRUE(control<QAbstractButton>(list, "B_Print")->isEnabled());
    QString title;
    QStringList shownCaptions;
    int pages = 0;
    dialogs->modalHandlers.push_back([&](QDialog* d) {
        EXPECT_EQ(d, F_Preview);
        // A missing listing is not dereferenced here; title and captions then stay empty and the
        // comparisons after the click fail instead.
        if (F_Listagem5) {
            title = F_Listagem5->QRLabel1().text;
            for (const auto& c : F_Listagem5->columns())
                shownCaptions << c.caption;
        }
        pages = F_Preview->ppViewer1->pageCount();
        return int(ui::mrCancel);
    });
    // The click goes the whole way from the button to the modal preview and returns once the
    // handler has cancelled it.
    control<QAbstractButton>(list, "B_Print")->click();
    EXPECT_EQ(title, QStringLiteral("Listagem Clientes"));
    EXPECT_EQ(shownCaptions, (QStringList{"Código", "Nome"}));
    EXPECT_GE(pages, 3);
    EXPECT_EQ(F_Listagem5, nullptr);
}
