/*
 * Runs freight bills through printing in two layouts and checks the pages a test printer records,
 * along with what happens to the document and the bill list around the printing. Two sample bills
 * feed a shared fixture, which also scripts the dialogs, answers the rural property query and
 * notes which invoices the collection kind is asked for. A test selects rows, prints, then reads
 * back pages, open and close counts and the filters used to reopen the list. Whole pages are
 * compared with stored golden pages, single lines with text built from column positions. The
 * number, date and text formatting is checked directly at the end, without a form.
 */
#include "core/freight_bill_layouts.h"
#include "core/freight_bill_printing.h"
#include "tests/core/freight_test_form.h"
#include "tests/support/qt_print.h"
#include "tests/support/freight_goldens.h"
#include <QDate>
#include "platform/db/value.h"
#include "platform/ui/dialogs.h"
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace korva;
using korva::test::FreightForm;

namespace {

// Freight bills as the host's list returns them.
QVariantMap bill1()
{
    // Some recipient fields come twice, with a null or a rival value, so that the choice between
    // them shows: the address is null beside END_DESTIN, while the city SANTOS competes with
    // OUTRA. VALOR_OUTROS is null and still has to print, and OBSERVACAO carries line breaks
    // inside and at its end.
    return {
        {"SEQUENCIAL_FRETE_CTRC", 1}, {"CODIGO_NATUREZA_OPERACAO", "5.353"}, {"NUMERO_CTRC", 1234},
        {"DATA_EMISSAO", QDate(2026, 3, 7)}, {"NOME_REMETENTE", "FRIGORIFICO ALFA LTDA"},
        {"END_REMETENTE", "RUA DAS FLORES 10"}, {"CID_REMETENTE", "CAMPINAS"}, {"UF_REMETENTE", "SP"},
        {"CPF_CNPJ_REMETENTE", "11.222.333/0001-81"}, {"RG_INSC_REMETENTE", "123.456.789.110"},
        {"NOME_DESTINATARIO", "MERCADO BETA"}, {"ENDERECO_DESTINATARIO", QVariant()}, {"END_DESTIN", "AV BRASIL 500"},
        {"CIDADE_DESTINATARIO", "SANTOS"}, {"CID_DESTIN", "OUTRA"}, {"UF_DESTINATARIO", QVariant()}, {"UF_DESTIN", "SP"},
        {"CPF_CNPJ_DESTINATARIO", "44.555.666/0001-99"}, {"RG_INSC_DESTINATARIO", "987654"},
        {"NOME_CONSIGNATARIO", "CONSIG GAMA"}, {"ENDERECO_CONSIGNATARIO", "RUA C 3"},
        {"CIDADE_CONSIGNATARIO", "SOROCABA"}, {"UF_CONSIGNATARIO", "SP"},
        {"PESO_FRETE", 1520.5}, {"VALOR_SUBTOTAL", 830.0}, {"VALOR_DESPESAS", 12.345}, {"VALOR_OUTROS", QVariant()},
        {"VALOR_TOTAL", 842.35}, {"BASE_CALCULO", 842.35}, {"ALIQUOTA", 12}, {"VALOR_ICMS", 101.08},
        {"DESCRICAO_NATUREZA", "CARNE BOVINA"}, {"QTDE_VOLUMES", 42}, {"ESPECIE", "CAIXAS"},
        {"PESO_FATURA", 1500.0}, {"TOTAL_FATURA", 25000.5}, {"NOTA_SAIDA_TRANSPORTADA", 98765},
        {"OBSERVACAO", "ENTREGAR\r\nCEDO\r\n"}, {"M3_LITROS", 12.5}, {"VALOR_SEC_CAT", 3.2}, {"VALOR_PEDAGIO", 18.9},
        {"RAZAO_SOCIAL_TRANSPORTADORA", "TRANSP DELTA"}, {"NOME_MOTORISTA", "JOAO SILVA"},
        {"ENDERECO_TRANSPORTADORA", "ROD KM 5"}, {"CNH_MOTORISTA", "0123456789"}, {"RG_MOTORISTA", "12.345.678-9"},
        {"CIDADE_TRANSPORTADORA", "JUNDIAI"}, {"PLACA", "ABC1D23"}, {"PLACA_CARRETA", "XYZ9K87"},
        {"CGC_TRANSPORTADORA", "77.888.999/0001-00"}, {"TELEFONE_TRANSPORTADORA", "(11) 4444-5555"},
        {"CIDADE_PLACA", "JUNDIAI"}, {"FONE_MOTORISTA", "(11) 99999-0000"}, {"CPF_MOTORISTA", "123.456.789-09"},
        {"SEQUENCIAL_NOTA_SAIDA_FRETE", 555}, {"QUEMPAGA", 0}, {"PROPRIEDADE_RURAL_REMETENTE", 0},
        {"PROPRIEDADE_RURAL_DESTINATARIO", 0}, {"ID_PROPRIEDADE_REMETENTE", QVariant()},
        {"ID_PROPRIEDADE_DESTINATARIO", QVariant()},
    };
}

// A bill whose sender and recipient are rural properties; paid by the recipient.
QVariantMap bill2()
{
    // Whatever is not overwritten below stays as in the first bill. UF_DESTIN therefore remains
    // SP, which matters when the second page is expected to show the property's MG.
    QVariantMap b = bill1();
    b["SEQUENCIAL_FRETE_CTRC"] = 2;
    b["NUMERO_CTRC"] = 1235;
    b["SEQUENCIAL_NOTA_SAIDA_FRETE"] = 556;
    // With the kind "CO" that the fixture returns for invoice 556, payer 1 puts the X in column
    // 57; payer 0 would put it in column 50.
    b["QUEMPAGA"] = 1;
    b["PROPRIEDADE_RURAL_REMETENTE"] = 1;
    b["ID_PROPRIEDADE_REMETENTE"] = 10;
    b["PROPRIEDADE_RURAL_DESTINATARIO"] = 1;
    b["ID_PROPRIEDADE_DESTINATARIO"] = 20;
    b["ENDERECO_DESTINATARIO"] = QVariant();
    b["CIDADE_DESTINATARIO"] = "ITU";
    b["UF_DESTINATARIO"] = QVariant();
    b["OBSERVACAO"] = QVariant();
    b["M3_LITROS"] = 3;
    return b;
}

// Answers the rural property query from its Propriedade parameter: 10 is the second bill's sender,
// 20 its recipient. A null or missing id converts to 0 and gives no row.
std::vector<QVariantMap> properties(const QVariantMap& params)
{
    const int id = params.value("Propriedade").toInt();
    if (id == 10)
        return {{{"PROPRIEDADE", "FAZENDA BOA VISTA"}, {"CIDADE", "ARACATUBA"}, {"UF", "SP"}, {"CPF", "111.222.333-44"},
                 {"INSCRICAO", "PR-0001"}}};
    if (id == 20)
        return {{{"PROPRIEDADE", "SITIO SAO JOSE"}, {"CIDADE", "BAURU"}, {"UF", "MG"}, {"CPF", "555.666.777-88"},
                 {"INSCRICAO", "PR-0002"}}};
    return {};
}

// The dialogs are declared before the form, so they exist when it is built and outlive it when the
// fixture is destroyed.
struct FreightPrint : ::testing::Test {
    void SetUp() override
    {
        // The format settings are shared by the whole process. The separator is saved here and put
        // back in TearDown, so the comma the expected pages need does not leak into other tests.
        prevSeparator = db::formatSettings().decimalSeparator;
        db::formatSettings().decimalSeparator = ',';
        // Row 2 repeats row 0 on purpose: the Moratel test expects their pages to be identical.
        form.setBills({bill1(), bill2(), bill1()});
        form.rural->source = properties;
        form.pending->setChecked(true);
        // The reopening test expects company 7 in the list's parameters with this entry chosen.
        form.company->setCurrentIndex(1);
        form.from->setDate(QDate(2026, 3, 1));
        form.to->setDate(QDate(2026, 3, 31));
    }
    void TearDown() override { db::formatSettings().decimalSeparator = prevSeparator; }
    QStringList page(int p) const { return form.printer->printer.pageLines(p); }

    QChar prevSeparator;
    ui::ScopedScriptedDialogs dialogs;
    FreightForm form;
    std::vector<QVariant> kindAsked;
    // Records the invoice number before answering, so tests can check how often and for which bill
    // the kind was asked. Invoice 556 belongs to the second bill and gives "CO"; others give "AV".
    freight::CollectionKindLookup kinds = [this](const QVariant& nf) {
        kindAsked.push_back(nf);
        return nf.toInt() == 556 ? QStringLiteral("CO") : QStringLiteral("AV");
    };
};

// A line with texts starting at the given columns.
QString line(std::initializer_list<std::pair<int, QString>> texts)
{
    // Columns count from 1, so a text for column 12 follows 11 blanks. Padding never shortens what
    // is already there, so columns must ascend and a text that runs past the next column pushes
    // its successor to the right.
    QString s;
    for (const auto& [col, t] : texts)
        s = s.leftJustified(col - 1, ' ') + t;
    return s;
}

// Dumps a page for a failed comparison.
std::string dump(const QStringList& lines)
{
    // Lines are numbered from 1, one more than the index used in the expectations. The line's own
    // text is inserted last, so a percent sign in it is not taken for a placeholder.
    std::string out;
    for (int i = 0; i < lines.size(); ++i)
        out += QString("%1|%2\n").arg(i + 1, 2).arg(lines[i]).toStdString();
    return out;
}

} // namespace

TEST_F(FreightPrint, ColmentaGolden)
{
    form.select({0, 1});
    freight::printFreightBills(&form, freight::Layout::Colmenta, kinds);
    const auto& pr = form.printer->printer;
    // An assertion rather than an expectation, because the second page is read by index further
    // down.
    ASSERT_EQ(pr.pageCount(), 2);
    EXPECT_EQ(pr.linesPerPage(), 36);
    EXPECT_EQ(pr.columns(), 140);
    EXPECT_EQ(pr.defaultPitch(), 17);
    EXPECT_EQ(pr.linesPerInch(), 6);
    // One question per bill, in printing order; the size is asserted because the first entry is
    // read next.
    ASSERT_EQ(kindAsked.size(), 2u);
    EXPECT_EQ(kindAsked[0].toInt(), 555);

    const QStringList expected1 = korva::test::colmentaGoldenPage();
    EXPECT_EQ(page(0).join("\n").toStdString(), expected1.join("\n").toStdString()) << dump(page(0));

    const QStringList p2 = page(1);
    // Index 2 is the third line of the form. Number 1235 is padded to six digits and fills columns
    // 120 to 125.
    EXPECT_EQ(p2[2], line({{120, "001235"}}));
    // Rural sender and recipient: the properties' data; the recipient's own city wins over the property's.
    EXPECT_EQ(p2[8], line({{12, "FAZENDA BOA VISTA"}, {81, "SITIO SAO JOSE"}}));
    // ITU comes from the bill although the property says BAURU. The bill's UF_DESTINATARIO is
    // null, so the property's MG is printed, ahead of the SP still held in UF_DESTIN.
    EXPECT_EQ(p2[9], line({{12, "ARACATUBA"}, {60, "SP"}, {81, "ITU"}, {130, "MG"}}));
    // Registration of a rural recipient one column to the left.
    EXPECT_EQ(p2[10], line({{12, "PR-0001"}, {41, "111.222.333-44"}, {80, "PR-0002"}, {110, "555.666.777-88"}}));
    EXPECT_EQ(p2[16], line({{57, "X"}}));   // kind "CO", paid by another: column 57
    EXPECT_EQ(p2[27], "");                  // no observation
}

TEST_F(FreightPrint, MoratelGolden)
{
    // Selected out of order on purpose. Pages 0 and 2 must both match the same golden page, which
    // holds if pages follow the list's order: first bill, second bill, first bill again.
    form.select({1, 0, 2});
    // The lookup is empty here, so this layout has to print without asking for a collection kind.
    freight::printFreightBills(&form, freight::Layout::Moratel, {});
    const auto& pr = form.printer->printer;
    ASSERT_EQ(pr.pageCount(), 3);
    EXPECT_EQ(pr.linesPerPage(), 48);
    const QStringList expected1 = korva::test::moratelGoldenPage();
    EXPECT_EQ(page(0).join("\n").toStdString(), expected1.join("\n").toStdString()) << dump(page(0));
    EXPECT_EQ(page(2).join("\n").toStdString(), expected1.join("\n").toStdString()) << "the third bill equals the first";
}

TEST_F(FreightPrint, AfterPrintingTheListIsReopenedWithTheFilters)
{
    // Replaces the query's rows after the list was filled with three bills, so a row count of 1 at
    // the end proves that the list was really fetched again.
    form.bills->source = [](const QVariantMap&) { return std::vector<QVariantMap>{bill1()}; };
    form.select({0});
    freight::printFreightBills(&form, freight::Layout::Moratel, {});
    EXPECT_EQ(form.bills->opens, 1);
    EXPECT_EQ(form.bills->params.value("Pendentes").toString(), "P");
    // A status filter that the fixture does not tick is passed as a single blank, not as an empty
    // string.
    EXPECT_EQ(form.bills->params.value("Impressos").toString(), " ");
    EXPECT_EQ(form.bills->params.value("Cancelados").toString(), " ");
    EXPECT_EQ(form.bills->params.value("Empresa").toDouble(), 7.0);
    EXPECT_EQ(form.bills->params.value("Data_Inicial").toDate(), QDate(2026, 3, 1));
    EXPECT_EQ(form.bills->params.value("Data_Final").toDate(), QDate(2026, 3, 31));
    EXPECT_EQ(form.bills->rowCount(), 1);
}

TEST_F(FreightPrint, NoSelectionPrintsNothingAndTellsTheUser)
{
    // No row was selected beforehand. The call returns normally: the user gets a warning instead
    // of an exception, and neither the printer nor the kind lookup is touched.
    freight::printFreightBills(&form, freight::Layout::Colmenta, kinds);
    EXPECT_EQ(form.printer->opened, 0) << "no blank form goes to the printer";
    EXPECT_EQ(form.printer->closed, 0);
    EXPECT_TRUE(form.printer->printer.items().empty());
    EXPECT_TRUE(kindAsked.empty());
    EXPECT_EQ(dialogs.texts(), QStringList{"Nenhum conhecimento selecionado para impressão."});
    EXPECT_EQ(dialogs.last()->kind, ui::MsgKind::Warning);
    EXPECT_EQ(form.bills->opens, 1) << "the list is reopened all the same";
}

TEST_F(FreightPrint, AFailureClosesTheDocumentWithTheBillsPrintedBeforeAndReopensTheList)
{
    QVariantMap broken = bill1();
    // The field is removed, not set to null, since a null amount prints as zero and would not
    // fail.
    broken.remove("VALOR_ICMS");
    struct Case {
        const char* name;
        std::vector<QVariantMap> bills;
        int closed, abandoned, pages;
    };
    // What decides between closing and abandoning is whether a complete bill came before the
    // failing one. In the second case the page count is still 1, but that page holds no items.
    const Case cases[] = {
        {"the second bill fails: the first goes out", {bill1(), broken, bill1()}, 1, 0, 1},
        {"the first bill fails: nothing goes out", {broken, bill1()}, 0, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new form per case, so that the counters for closing, abandoning and reopening start
        // from zero.
        FreightForm f;
        f.setBills(c.bills);
        f.rural->source = properties;
        f.select({0, 1});
        try {
            freight::printFreightBills(&f, freight::Layout::Colmenta, kinds);
            ADD_FAILURE() << "no error";
        } catch (const std::exception& e) {
            EXPECT_STREQ(e.what(), "Field 'VALOR_ICMS' not found");
        }
        EXPECT_EQ(f.printer->closed, c.closed);
        EXPECT_EQ(f.printer->abandoned, c.abandoned);
        EXPECT_FALSE(f.printer->printer.isOpen());
        // Checked after the exception was caught: the list has to be reopened before the error
        // reaches the caller.
        EXPECT_EQ(f.bills->opens, 1);
        EXPECT_EQ(f.printer->printer.pageCount(), c.pages);
        if (c.closed) {
            // The failing bill left nothing of itself: the page is the first bill's alone.
            const QStringList lines = f.printer->printer.pageLines(0);
            // The 119 blanks put the number in column 120. The failing bill has number 1234 too,
            // so a leftover of it would show as the number printed twice in a row.
            EXPECT_EQ(lines[2], QString(119, ' ') + "001234") << dump(lines);
            EXPECT_FALSE(lines.join('\n').contains("001234001234"));
        } else {
            EXPECT_TRUE(f.printer->printer.items().empty()) << "the failing bill's half page is not kept";
        }
    }
}

TEST_F(FreightPrint, ALongNatureDescriptionIsCutToItsColumn)
{
    QVariantMap b = bill1();
    b["DESCRICAO_NATUREZA"] = "Carne bovina resfriada e congelada";
    b["QTDE_VOLUMES"] = 310;
    form.setBills({b});
    form.select({0});
    struct Case {
        freight::Layout layout;
        // Counted from 1 as on the paper form, hence the subtraction when the page is indexed.
        int line;
        QString expected;
    };
    // Colmenta starts the text in column 3 and keeps 21 characters, Moratel starts in column 1 and
    // keeps 27. A blank must remain before the volume count, so 310 begins in column 25 or 29.
    const Case cases[] = {
        {freight::Layout::Colmenta, 23, "  Carne bovina resfriad 310"},
        {freight::Layout::Moratel, 28, "Carne bovina resfriada e co 310"},
    };
    for (const Case& c : cases) {
        form.select({0});
        freight::printFreightBills(&form, c.layout, kinds);
        EXPECT_TRUE(page(0)[c.line - 1].startsWith(c.expected)) << dump(page(0));
    }
}

TEST_F(FreightPrint, AFailureToPutTheDocumentOutStillReopensTheList)
{
    QTemporaryDir dir;
    // The folder does not exist, so the document fails when it is put out, after the bill itself
    // was laid out without error.
    form.printer->printer.fileName = dir.filePath("no/such/folder/ctrc.txt");
    form.select({0});
    EXPECT_THROW(freight::printFreightBills(&form, freight::Layout::Colmenta, kinds), std::runtime_error);
    EXPECT_EQ(form.printer->closed, 1);
    EXPECT_EQ(form.bills->opens, 1) << "the list is reopened all the same";

    // A failing reopen after a good print is reported too.
    form.printer->printer.fileName.clear();
    // The renamed check box makes the reopening throw, while the printing itself has nothing to
    // complain about.
    form.pending->setObjectName("renamed");
    // Row 0 is still selected from above. Without a selection no document would be opened, and the
    // close count could not reach 2.
    EXPECT_THROW(freight::printFreightBills(&form, freight::Layout::Colmenta, kinds), std::runtime_error);
    EXPECT_EQ(form.printer->closed, 2);
}

TEST(FreightFormat, NumbersDatesAndTexts)
{
    EXPECT_EQ(freight::formatFixed(12, 1, ','), "12,0");
    // The double nearest to 2.675 lies slightly below it, so rounding the binary value would give
    // 2.67. The decimal reading is what gets rounded up.
    EXPECT_EQ(freight::formatFixed(2.675, 2, '.'), "2.68");
    // A negative amount that rounds to zero loses its minus sign.
    EXPECT_EQ(freight::formatFixed(-0.001, 2, ','), "0,00");
    EXPECT_EQ(freight::formatFixed(QVariant(), 2, ','), "0,00");
    EXPECT_EQ(freight::formatFixed(41.5, 0, ','), "42");
    EXPECT_EQ(freight::formatZeros(42, 6), "000042");
    // The width is a minimum: a longer number keeps all its digits and shifts what follows.
    EXPECT_EQ(freight::formatZeros(1234567, 6), "1234567");
    EXPECT_EQ(freight::textOf(QDateTime(QDate(2026, 1, 2), QTime(0, 0)), ','), "02/01/2026");
    EXPECT_EQ(freight::textOf(0.25, ','), "0,25");
    // Each break character becomes a blank of its own, so a CR LF pair leaves two.
    EXPECT_EQ(freight::removeLineBreaks("A\r\nB\nC\rD"), "A  B C D");
    // The kind picks the pair of columns and the payer the side: 24 or 30 for "AV", with 50 for
    // "CO" and payer 0. A payer other than 0 takes the right-hand column.
    EXPECT_EQ(freight::colmentaPaymentColumn("AV", 0), 24);
    EXPECT_EQ(freight::colmentaPaymentColumn("AV", 3), 30);
    EXPECT_EQ(freight::colmentaPaymentColumn("CO", 0), 50);
    EXPECT_EQ(freight::colmentaPaymentColumn("CA", 1), 57);
}
