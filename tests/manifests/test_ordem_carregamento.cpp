// The loading-order editor on the real form and database: the write-back of the shown
// positions, a typed duplicate, the close check, the switch, and the report read back
// from its PDF.
#include "manifests/ordem_carregamento/U_Romaneio_Detalhe_Ordem_Carregamento.h"
#include "manifests/ordem_carregamento/ordem_carregamento_rules.h"
#include "tests/manifests/manifest_fixture.h"
#include "tests/support/output_files.h"
#include <QApplication>
#include <QPrintDialog>
#include <QPrinter>
#include <QTemporaryDir>

namespace korva::test {

using manifests::TF_Romaneio_Detalhe_Ordem_Carregamento;

// Fixture around one manifest and three customers. Tests insert their orders first and call open()
// afterwards, because opening the form may already write positions to the database. Dialog answers
// have to be queued before the step that raises the question.
class OrdemCarregamentoTest : public ManifestTest {
protected:
    void SetUp() override
    {
        ManifestTest::SetUp();
        // The delivery sequences 7, 8 and 9 are what the editor falls back to when an order has no
        // position of its own. They lie above the positions typed in the tests, so a fallback is
        // easy to recognise.
        admin("INSERT INTO korva_fin.cidade (codigo, descricao, uf) VALUES (1, 'JOINVILLE', 'SC');"
              "INSERT INTO korva_fin.cliente (codigo_cliente, razao_social, nome_fantazia, codigo_cidade, endereco, numero,"
              " bairro, sequencia_entrega, id_setor_entrega) VALUES"
              " (11, 'ALFA LTDA', 'ALFA', 1, 'RUA A', '10', 'CENTRO', 7, 1),"
              " (12, 'BETA LTDA', 'BETA', 1, 'RUA B', '20', 'CENTRO', 8, 1),"
              " (13, 'GAMA LTDA', 'GAMA', 1, 'RUA C', '30', 'NORTE', 9, 1);");
        r = addManifest("data_saida", "korva.trunc(korva.sysdate())");
    }
    // f is null when a test did not open the form or has freed it itself, so tests that free it
    // must also reset the pointer.
    void TearDown() override
    {
        if (f) {
            f->hide();
            f->free();
        }
        ManifestTest::TearDown();
    }
    // An approved order of a client at a position (null for none); its number is its key.
    int pedido(int cliente, const QString& ordem)
    {
        // ordem is spliced in as SQL text, which lets the callers pass NULL as well as a number.
        return scalar(QString("INSERT INTO korva_ven.pedido (numero_pedido, codigo_empresa, situacao, data_emissao,"
                              " sequencial_romaneio, codigo_cliente, ordem_carregamento) VALUES"
                              " (nextval('korva_ven.sq_pedido') + 100, 1, 'A', korva.sysdate(), %1, %2, %3)"
                              " RETURNING sequencial_pedido")
                          .arg(r)
                          .arg(cliente)
                          .arg(ordem))
            .toInt();
    }
    QString numero(int p) const
    {
        return scalar(QString("SELECT numero_pedido FROM korva_ven.pedido WHERE sequencial_pedido = %1").arg(p));
    }
    // Asks the database, not the form, so it proves that a position was really written. What the
    // form merely shows is read through listed().
    QString ordem(int p) const
    {
        return scalar(QString("SELECT ordem_carregamento FROM korva_ven.pedido WHERE sequencial_pedido = %1").arg(p));
    }
    // The context is filled in completely before show(), since the first showing loads the orders
    // and writes their positions. An empty sw stands for a manifest without the setting. Company 2
    // gets the strict check on closing, company 1 does not.
    void open(std::optional<qint64> sw = 0, bool roteirizado = false, qint64 empresa = 1)
    {
        f = ui::Form::create<TF_Romaneio_Detalhe_Ordem_Carregamento>();
        f->contexto.numeroRomaneio = r;
        f->contexto.ordemCarregamentoRomaneio = sw;
        f->contexto.roteirizado = [roteirizado] { return roteirizado; };
        f->contexto.empresa = empresa;
        f->show();
        QApplication::processEvents();
    }
    QStringList listed(const char* field = "NUMERO_PEDIDO") const
    {
        db::Query* q = f->Q_Pedido_Romaneio;
        QStringList out;
        for (int i = 0; i < q->recordCount(); ++i)
            out << q->valueAt(i, q->fieldByName(field).index()).toString();
        return out;
    }
    // Types a position into the row of the order and leaves the row.
    void typePosition(int p, const QString& text)
    {
        db::Query* q = f->Q_Pedido_Romaneio;
        // The row has to be current before it is edited and posted. On failure the ASSERT leaves
        // this helper but not the calling test, which then goes on to its own checks.
        ASSERT_TRUE(q->locate("SEQUENCIAL_PEDIDO", {db::Value(qint64(p))}));
        ui::DataGrid* g = f->cxgOrdemCarregamento;
        // Column 0 is the position. The edit goes through the grid's model, as typing would, and
        // recNo() is lowered by one because model rows count from 0.
        ASSERT_TRUE(g->model()->setData(g->model()->index(q->recNo() - 1, 0), text, Qt::EditRole));
        // Posting stands for leaving the row: it saves the position and raises the question about
        // a duplicate, so the answer must be queued before this helper is called.
        q->post();
    }
    // Prints the report to a PDF and returns its text.
    QString printed()
    {
        // The handler is queued before the click because the print dialog opens inside it. It
        // redirects the dialog's printer to a file and accepts, so no real printer is involved.
        dialogs->modalHandlers.push_back([this](QDialog* d) {
            auto* pd = qobject_cast<QPrintDialog*>(d);
            EXPECT_NE(pd, nullptr);
            if (!pd)
                return int(QDialog::Rejected);
            pd->printer()->setOutputFormat(QPrinter::PdfFormat);
            pd->printer()->setOutputFileName(dir.filePath("ordem.pdf"));
            return int(QDialog::Accepted);
        });
        f->B_Print->click();
        // The text can be read at once, as the report has been written by the time the click
        // returns. Tests open the same file name again to count pages or look at the image.
        return pdfText(dir.filePath("ordem.pdf"));
    }

    int r = 0;
    TF_Romaneio_Detalhe_Ordem_Carregamento* f = nullptr;
    // Qt deletes the directory together with the PDF when the fixture is destroyed.
    QTemporaryDir dir;
};

// Both 0 and null count as no position, so orders a and b get the sequences of their customers, 7
// and 8. Order c keeps its 3. The re-delivery also belongs to customer 11 but stays at 0, because
// it has a previous manifest.
TEST_F(OrdemCarregamentoTest, OpeningWritesTheShownPositionsAndAsksNothing)
{
    const int a = pedido(11, "0");
    const int b = pedido(12, "NULL");
    const int c = pedido(13, "3");
    const int anterior = addManifest("data_saida", "korva.sysdate()");
    const int reentrega = pedido(11, "0");
    // The previous manifest on the order is what makes it a re-delivery for the editor.
    admin(QString("UPDATE korva_ven.pedido SET sequencial_romaneio_anterior = %1 WHERE sequencial_pedido = %2")
              .arg(anterior)
              .arg(reentrega));
    open();
    EXPECT_EQ(ordem(a), "7");
    EXPECT_EQ(ordem(b), "8");
    EXPECT_EQ(ordem(c), "3");
    EXPECT_EQ(ordem(reentrega), "0");   // a re-delivery keeps its position
    EXPECT_TRUE(dialogs->shown.empty());
    EXPECT_FALSE(f->cxgOrdemCarregamento->column(0).readOnly);
}

// The fallback is still worked out for display, so the grid shows 7 while the database keeps 0.
TEST_F(OrdemCarregamentoTest, RoutedManifestWritesNothingAndLocksThePosition)
{
    const int a = pedido(11, "0");
    open(0, true);
    EXPECT_EQ(ordem(a), "0");
    EXPECT_TRUE(f->cxgOrdemCarregamento->column(0).readOnly);
    EXPECT_EQ(listed("ORDEM_CARREGAMENTO"), QStringList({"7"}));   // shown, not written
}

// Positions 1, 2, 3 belong to a, b, c. Typing 2 for c collides with b; on Yes c takes 2 and b
// moves from 2 to 3, which leaves a, c, b without a gap or a repeat.
TEST_F(OrdemCarregamentoTest, TypedDuplicatePushesTheLaterOrdersDownOnYes)
{
    const int a = pedido(11, "1");
    const int b = pedido(12, "2");
    const int c = pedido(13, "3");
    open();
    dialogs->answers.push_back(ui::Yes);
    typePosition(c, "2");
    EXPECT_EQ(ordem(a), "1");
    EXPECT_EQ(ordem(b), "3");
    EXPECT_EQ(ordem(c), "2");
    // Two dialogs at least: the question naming the order in the way, then the notice that the
    // orders were rearranged. The size is asserted first because the next check indexes the list.
    ASSERT_GE(dialogs->shown.size(), 2u);
    EXPECT_EQ(dialogs->shown[0].message.text,
              "Existe outro pedido com esta mesma ordem (Pedido: " + numero(b)
                  + "), deseja reorganizar o mesmo e o(s) demais subsequente(s) ?");
    EXPECT_EQ(dialogs->last()->text, "Pedidos reorganizados !");
    EXPECT_EQ(listed(), QStringList({numero(a), numero(c), numero(b)}));   // reopened
}

// On No the typed position is saved all the same, so two orders share position 2, and no second
// dialog follows.
TEST_F(OrdemCarregamentoTest, TypedDuplicateStaysOnNo)
{
    pedido(11, "1");
    const int b = pedido(12, "2");
    const int c = pedido(13, "3");
    open();
    dialogs->answers.push_back(ui::No);
    typePosition(c, "2");
    EXPECT_EQ(ordem(b), "2");
    EXPECT_EQ(ordem(c), "2");
    EXPECT_EQ(dialogs->shown.size(), 1u);
}

TEST_F(OrdemCarregamentoTest, MeatIndustryMayNotCloseOnASharedPositionButZerosPass)
{
    const int a = pedido(11, "1");
    const int b = pedido(12, "2");
    pedido(13, "5");
    // Company 2 is the one that may not leave the form while a position is shared. The No keeps
    // the duplicate in place, so that closing has something to refuse.
    open(0, false, 2);
    dialogs->answers.push_back(ui::No);
    typePosition(b, "1");
    f->close();
    // A refused close leaves the form visible; the warning names the shared position, 1.
    EXPECT_TRUE(f->isVisible());
    ASSERT_NE(dialogs->last(), nullptr);
    EXPECT_EQ(dialogs->last()->text, "Existem várias Ordens de Carregamento na Posição \"1\" !\r\n\r\nCorrija as ordens "
                                     "antes de Confirmar ou sair da Tela.");
    EXPECT_EQ(dialogs->last()->caption, ".:: Advertência ::.");
    EXPECT_EQ(dialogs->last()->kind, ui::MsgKind::Warning);

    // Zero means that no position was given, so two orders may share it and the second close goes
    // through.
    typePosition(a, "0");
    typePosition(b, "0");
    f->close();
    EXPECT_FALSE(f->isVisible());
}

// The same duplicate as in the test before, but for company 1, where it does not hold the form
// open.
TEST_F(OrdemCarregamentoTest, OtherCompaniesCloseWithDuplicates)
{
    pedido(11, "1");
    const int b = pedido(12, "2");
    open(0, false, 1);
    dialogs->answers.push_back(ui::No);
    typePosition(b, "1");
    f->close();
    EXPECT_FALSE(f->isVisible());
}

TEST_F(OrdemCarregamentoTest, TheSwitchSortsAndCaptionsThePosition)
{
    const int a = pedido(11, "2");
    const int b = pedido(12, "1");
    const int c = pedido(13, "3");
    const QString A = numero(a), B = numero(b), C = numero(c);
    struct Case {
        std::optional<qint64> sw;
        QStringList order;
        QString caption;
        int width;
    };
    // Positions are A 2, B 1 and C 3. With 0 or no setting the list ascends: B, A, C. With 1 or 2
    // it descends: C, A, B. The other caption and the wider column belong to 1 alone, so 2 sorts
    // like 1 but is labelled like 0.
    for (const Case& k : {Case{0, {B, A, C}, "Ordem Embarque", 70}, Case{1, {C, A, B}, "Ordem Carregamento", 100},
                          Case{2, {C, A, B}, "Ordem Embarque", 70}, Case{std::nullopt, {B, A, C}, "Ordem Embarque", 70}}) {
        open(k.sw);
        // The setting is printed on failure, with -1 standing for the case without one.
        EXPECT_EQ(listed(), k.order) << k.sw.value_or(-1);
        EXPECT_EQ(f->cxgOrdemCarregamento->column(0).caption, k.caption);
        EXPECT_EQ(f->cxgOrdemCarregamento->column(0).width, k.width);
        f->hide();
        f->free();
        // Resetting the pointer keeps TearDown from freeing the last form a second time.
        f = nullptr;
    }
}

TEST_F(OrdemCarregamentoTest, ReceivingTimeFollowsTheSectorOnlyWhereItMatters)
{
    pedido(11, "1");
    for (const bool obriga : {false, true}) {
        // Built by hand instead of through open(), which has no parameter for the receiving-time
        // requirement; that must be set before the first showing.
        f = ui::Form::create<TF_Romaneio_Detalhe_Ordem_Carregamento>();
        f->contexto.numeroRomaneio = r;
        f->contexto.obrigaHorarioRecebimento = obriga;
        f->show();
        QApplication::processEvents();
        ui::DataGrid* g = f->cxgOrdemCarregamento;
        const int h = g->columnIndex("HORARIO_RECEBIMENTO");
        // The place of the receiving-time column is judged by its left neighbour: the delivery
        // sector when the time is required, the value to invoice when it is not.
        EXPECT_EQ(g->column(h - 1).fieldName, obriga ? "DESCRICAO_SETOR_ENTREGA" : "VALOR_TOTAL_FATURAR");
        f->hide();
        f->free();
        f = nullptr;
    }
}

TEST_F(OrdemCarregamentoTest, ReportSortsByPositionAndTheLabelFollowsTheSwitch)
{
    const int a = pedido(11, "2");
    const int b = pedido(12, "1");
    // Setting 1 sorts the grid in descending order, yet the report below is expected to ascend: b
    // at position 1 comes before a at position 2. The setting changes the report's label, not its
    // sorting.
    open(1);
    const QString text = printed();
    EXPECT_TRUE(text.contains("Listagem Detalhes Ordem Carregamento"));
    EXPECT_TRUE(text.contains("Romaneio:"));
    EXPECT_TRUE(text.contains(QString::number(r)));
    // The title and the column label repeat on every page, so the expected count grows with the
    // number of pages.
    EXPECT_EQ(text.count("Ordem Carregamento"), 2 * pdfPageCount(dir.filePath("ordem.pdf")));   // title and label
    EXPECT_FALSE(text.contains("Ordem Embarque"));
    EXPECT_TRUE(text.contains("Emissão:"));
    EXPECT_TRUE(text.contains("Pag.:"));
    EXPECT_TRUE(text.contains("TOTAL"));
    EXPECT_LT(text.indexOf(numero(b)), text.indexOf(numero(a)));   // by position, ascending
    EXPECT_LT(text.indexOf("BETA LTDA"), text.indexOf("ALFA LTDA"));

    // The header's silver background runs across the page above the line, behind the title;
    // the body below it stays white.
    const QImage page = pdfPageImage(dir.filePath("ordem.pdf"), 1, 96);
    ASSERT_FALSE(page.isNull());
    // Converts a margin of 6.35 mm, a quarter of an inch, into pixels of the page rendered at 96
    // dots per inch: 0.25 * 96 = 24.
    const double margin = 6.35 / 25.4 * 96;
    // The first pixel column of the right margin. The loop at the end looks at the three columns
    // before it and fails on anything dark; a limit of 150 still lets the silver tone, 192, pass.
    const int right = page.width() - int(margin);
    for (QPoint at : {QPoint(int(margin) + 300, int(margin) + 8), QPoint(right - 40, int(margin) + 30),
                      QPoint(page.width() / 2, int(margin) + 54)})
        EXPECT_EQ(page.pixelColor(at), QColor(0xC0, 0xC0, 0xC0)) << at.x() << "," << at.y();
    EXPECT_EQ(page.pixelColor(page.width() / 2, int(margin) + 66), QColor(Qt::white));
    EXPECT_EQ(page.pixelColor(right + 6, int(margin) + 30), QColor(Qt::white));
    // The table ends inside the page: no text runs into its right edge ("Peso Bruto" whole).
    for (int y = int(margin) + 72; y < int(margin) + 140; ++y)
        for (int x = right - 3; x < right; ++x)
            EXPECT_GT(page.pixelColor(x, y).red(), 150) << x << "," << y;
}

TEST_F(OrdemCarregamentoTest, ReportSortsByTheClickedColumnOnlyWhenNoOrderHasAPosition)
{
    // Without a delivery sequence there is no fallback either, so the orders really have no
    // position to sort by.
    admin("UPDATE korva_fin.cliente SET sequencia_entrega = NULL");
    pedido(11, "NULL");
    // GAMA goes in before BETA, so the alphabetical order expected below cannot come from the
    // order of insertion.
    pedido(13, "NULL");
    pedido(12, "NULL");
    open(0, true);   // routed: nothing written, every position stays empty
    const int col = f->cxgOrdemCarregamento->columnIndex("RAZAO_SOCIAL");
    // Stands for a click on the column's title. The report takes over that column as its sorting
    // because there are no positions.
    emit f->cxgOrdemCarregamento->titleClicked(col);
    const QString text = printed();
    EXPECT_TRUE(text.contains("Ordem Embarque"));
    EXPECT_LT(text.indexOf("ALFA LTDA"), text.indexOf("BETA LTDA"));
    EXPECT_LT(text.indexOf("BETA LTDA"), text.indexOf("GAMA LTDA"));
}

TEST(OrdemCarregamentoRules, ReportBlockAndRepeatedPositions)
{
    using namespace manifests::ordem;
    // The first argument tells whether an order has a position. If so, the block for positions
    // wins over the clicked column. Otherwise the column name decides, whatever its case, and a
    // column without a block of its own gives an empty text.
    EXPECT_EQ(blocoRelatorio(true, "RAZAO_SOCIAL"), "P_ORDER_CARREGAMENTO");
    EXPECT_EQ(blocoRelatorio(false, "razao_social"), "P_ORDER_RAZAO");
    EXPECT_EQ(blocoRelatorio(false, "VALOR_TOTAL_FATURAR"), "P_ORDER_VALOR_FATURAR");
    EXPECT_EQ(blocoRelatorio(false, "ORDEM_CARREGAMENTO"), "");
    EXPECT_EQ(blocoRelatorio(false, "HORARIO_RECEBIMENTO"), "");
    EXPECT_EQ(blocoRelatorio(false, ""), "");
    EXPECT_EQ(ordemRepetida({1.0, 2.0, 1.0}), 1.0);
    // Zeros and missing values are skipped, so neither counts as a repeated position. This is what
    // lets the form close on several zeros.
    EXPECT_EQ(ordemRepetida({0.0, std::nullopt, 0.0, 3.0}), std::nullopt);
    // The answer is the value whose repetition is met first: the second 3 comes before the second
    // 2, although 2 appears first in the list.
    EXPECT_EQ(ordemRepetida({2.0, 3.0, 3.0, 2.0}), 3.0);
    EXPECT_EQ(textoOrdem(2), "2");
    // Decimals are written with a comma, and a whole number has none.
    EXPECT_EQ(textoOrdem(2.5), "2,5");
}

// The editor's value, value to invoice and gross weight of each order against the host's
// functions and the weight of the order's items one by one, over items sold by the unit,
// by weight and by KG, dispatched, discounted, with null quantities and prices, without a
// product, and an order without items.
TEST_F(OrdemCarregamentoTest, ValuesAndWeightMatchTheHostFunctionsOrderByOrder)
{
    // Products chosen by how they weigh. 901 is weighed per package of 6, so 5 units come to 12.6
    // / 6 * 5 = 10.5. 902 has KG as its weight unit and is multiplied directly. 903 has no weight
    // and a package size of 0, 904 no package size; both sizes count as 1.
    admin("INSERT INTO korva_ven.produto (sequencial_produto, codigo_unidade_medida, codigo_unidade_peso, peso_bruto,"
          " quantidade_embalagem) VALUES (901, 'CX', NULL, 12.6, 6), (902, 'UN', 'KG', 1.35, 1),"
          " (903, 'KG', NULL, NULL, 0), (904, 'PC', NULL, 7, NULL)");
    // The values are SQL text, not numbers, so that NULL and quoted types can be inserted as they
    // stand.
    struct Item {
        const char* produto;
        const char* tipo;
        const char* quantidade;
        const char* faturar;
        const char* expedido;
        const char* unitario;
        const char* desconto;
    };
    struct Caso {
        int cliente;
        const char* descontos;   // promotional, granted, special
        std::vector<Item> itens;
    };
    // The fourth order refers to product 999, which is not in the table: it adds no weight, so the
    // order weighs the 1.111 of its second item. The fifth order has no items and must come out
    // with a weight of 0, not null.
    const std::vector<Caso> casos{
        {11, "0, 0, 0", {{"901", "'U'", "5", "5", "NULL", "10.555", "0"}, {"904", "'U'", "3", "2", "NULL", "4.1", "12.5"}}},
        {12, "2.5, 1, 0.75", {{"902", "'P'", "3.457", "3.2", "3.3", "18.9", "5"}, {"902", "'U'", "4", "4", "4", "7.77", "0"}}},
        {13, "NULL, 3, NULL", {{"903", "'U'", "NULL", "NULL", "NULL", "9.99", "NULL"}, {"901", "NULL", "2", "NULL", "2", "NULL", "10"}}},
        {11, "1, 0, 0", {{"999", "'U'", "7", "7", "NULL", "3.333", "0"}, {"903", "'P'", "1.234", "1.111", "1.2", "20", "1"}}},
        {12, "0, 0, 0", {}},
    };
    std::vector<int> pedidos;
    for (const Caso& c : casos) {
        const int p = pedido(c.cliente, "0");
        pedidos.push_back(p);
        // descontos holds three values separated by commas, which fill the three columns of the
        // row assignment in one go.
        admin(QString("UPDATE korva_ven.pedido SET (desconto_promocional, desconto_concedido, desconto_especial) = (%1)"
                      " WHERE sequencial_pedido = %2").arg(c.descontos).arg(p));
        for (const Item& i : c.itens)
            admin(QString("INSERT INTO korva_ven.item_pedido (sequencial_pedido, sequencial_produto, tipo_unidade_medida,"
                          " quantidade, quantidade_faturar, quantidade_expedido, valor_unitario, desconto)"
                          " VALUES (%1, %2, %3, %4, %5, %6, %7, %8)")
                      .arg(p).arg(i.produto, i.tipo, i.quantidade, i.faturar, i.expedido, i.unitario, i.desconto));
    }
    open();
    db::Query* q = f->Q_Pedido_Romaneio;
    // The order without items has to be listed too, so the counts must match exactly.
    ASSERT_EQ(q->recordCount(), int(casos.size()));
    for (int p : pedidos) {
        SCOPED_TRACE(p);
        // The three discounts are each taken from the full value and not from one another: 2.5, 1
        // and 0.75 per cent take off 4.25 per cent together. The value, the value to invoice and
        // the weight come back in one text, split at the bars.
        const QStringList esperado =
            scalar(QString("SELECT CONCAT_WS('|',"
                           " V - V * COALESCE(DESCONTO_PROMOCIONAL, 0) / 100 - V * COALESCE(DESCONTO_CONCEDIDO, 0) / 100"
                           "   - V * COALESCE(DESCONTO_ESPECIAL, 0) / 100,"
                           " F - F * COALESCE(DESCONTO_PROMOCIONAL, 0) / 100 - F * COALESCE(DESCONTO_CONCEDIDO, 0) / 100"
                           "   - F * COALESCE(DESCONTO_ESPECIAL, 0) / 100, W)"
                           " FROM (SELECT P.*, korva_ven.valor_pedido(P.sequencial_pedido) V,"
                           "              korva_ven.valor_pedido_faturar(P.sequencial_pedido) F,"
                           "              (SELECT COALESCE(SUM(CASE WHEN I.tipo_unidade_medida = 'P'"
                           "                                        THEN COALESCE(I.quantidade_faturar, 0)"
                           "                                        WHEN COALESCE(PR.codigo_unidade_peso,"
                           "                                                      PR.codigo_unidade_medida) = 'KG'"
                           "                                        THEN COALESCE(PR.peso_bruto, 0) * COALESCE(I.quantidade_faturar, 0)"
                           "                                        ELSE COALESCE(PR.peso_bruto, 0)"
                           "                                             / COALESCE(NULLIF(PR.quantidade_embalagem, 0), 1)"
                           "                                             * COALESCE(I.quantidade_faturar, 0) END), 0)"
                           "                 FROM korva_ven.item_pedido I"
                           "                 JOIN korva_ven.produto PR ON PR.sequencial_produto = I.sequencial_produto"
                           "                WHERE I.sequencial_pedido = P.sequencial_pedido) W"
                           "         FROM korva_ven.pedido P WHERE P.sequencial_pedido = %1) X")
                       .arg(p))
                .split('|');
        // concat_ws drops nulls, so a missing result would shift the others; with three parts each
        // index below means what it should.
        ASSERT_EQ(esperado.size(), 3);
        ASSERT_TRUE(q->locate("SEQUENCIAL_PEDIDO", {db::Value(qint64(p))}));
        // Compared without a tolerance, so the editor's query has to reach the same number as the
        // host functions, down to its rounding.
        EXPECT_EQ(q->fieldByName("VALOR_TOTAL").value().toDouble(), esperado[0].toDouble());
        EXPECT_EQ(q->fieldByName("VALOR_TOTAL_FATURAR").value().toDouble(), esperado[1].toDouble());
        EXPECT_EQ(q->fieldByName("PESO_BRUTO").value().toDouble(), esperado[2].toDouble());
    }
    // The fixture has values and weights to compare at all.
    EXPECT_NE(scalar(QString("SELECT korva_ven.valor_pedido(%1) * korva_ven.valor_pedido_faturar(%2)")
                         .arg(pedidos[1]).arg(pedidos[3])),
              "0");
}

} // namespace korva::test
