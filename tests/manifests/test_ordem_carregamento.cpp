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

class OrdemCarregamentoTest : public ManifestTest {
protected:
    void SetUp() override
    {
        ManifestTest::SetUp();
        admin("INSERT INTO korva_fin.cidade (codigo, descricao, uf) VALUES (1, 'JOINVILLE', 'SC');"
              "INSERT INTO korva_fin.cliente (codigo_cliente, razao_social, nome_fantazia, codigo_cidade, endereco, numero,"
              " bairro, sequencia_entrega, id_setor_entrega) VALUES"
              " (11, 'ALFA LTDA', 'ALFA', 1, 'RUA A', '10', 'CENTRO', 7, 1),"
              " (12, 'BETA LTDA', 'BETA', 1, 'RUA B', '20', 'CENTRO', 8, 1),"
              " (13, 'GAMA LTDA', 'GAMA', 1, 'RUA C', '30', 'NORTE', 9, 1);");
        r = addManifest("data_saida", "korva.trunc(korva.sysdate())");
    }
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
    QString ordem(int p) const
    {
        return scalar(QString("SELECT ordem_carregamento FROM korva_ven.pedido WHERE sequencial_pedido = %1").arg(p));
    }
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
        ASSERT_TRUE(q->locate("SEQUENCIAL_PEDIDO", {db::Value(qint64(p))}));
        ui::DataGrid* g = f->cxgOrdemCarregamento;
        ASSERT_TRUE(g->model()->setData(g->model()->index(q->recNo() - 1, 0), text, Qt::EditRole));
        q->post();
    }
    // Prints the report to a PDF and returns its text.
    QString printed()
    {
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
        return pdfText(dir.filePath("ordem.pdf"));
    }

    int r = 0;
    TF_Romaneio_Detalhe_Ordem_Carregamento* f = nullptr;
    QTemporaryDir dir;
};

TEST_F(OrdemCarregamentoTest, OpeningWritesTheShownPositionsAndAsksNothing)
{
    const int a = pedido(11, "0");
    const int b = pedido(12, "NULL");
    const int c = pedido(13, "3");
    const int anterior = addManifest("data_saida", "korva.sysdate()");
    const int reentrega = pedido(11, "0");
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

TEST_F(OrdemCarregamentoTest, RoutedManifestWritesNothingAndLocksThePosition)
{
    const int a = pedido(11, "0");
    open(0, true);
    EXPECT_EQ(ordem(a), "0");
    EXPECT_TRUE(f->cxgOrdemCarregamento->column(0).readOnly);
    EXPECT_EQ(listed("ORDEM_CARREGAMENTO"), QStringList({"7"}));   // shown, not written
}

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
    ASSERT_GE(dialogs->shown.size(), 2u);
    EXPECT_EQ(dialogs->shown[0].message.text,
              "Existe outro pedido com esta mesma ordem (Pedido: " + numero(b)
                  + "), deseja reorganizar o mesmo e o(s) demais subsequente(s) ?");
    EXPECT_EQ(dialogs->last()->text, "Pedidos reorganizados !");
    EXPECT_EQ(listed(), QStringList({numero(a), numero(c), numero(b)}));   // reopened
}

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
    open(0, false, 2);
    dialogs->answers.push_back(ui::No);
    typePosition(b, "1");
    f->close();
    EXPECT_TRUE(f->isVisible());
    ASSERT_NE(dialogs->last(), nullptr);
    EXPECT_EQ(dialogs->last()->text, "Existem várias Ordens de Carregamento na Posição \"1\" !\r\n\r\nCorrija as ordens "
                                     "antes de Confirmar ou sair da Tela.");
    EXPECT_EQ(dialogs->last()->caption, ".:: Advertência ::.");
    EXPECT_EQ(dialogs->last()->kind, ui::MsgKind::Warning);

    typePosition(a, "0");
    typePosition(b, "0");
    f->close();
    EXPECT_FALSE(f->isVisible());
}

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
    for (const Case& k : {Case{0, {B, A, C}, "Ordem Embarque", 70}, Case{1, {C, A, B}, "Ordem Carregamento", 100},
                          Case{2, {C, A, B}, "Ordem Embarque", 70}, Case{std::nullopt, {B, A, C}, "Ordem Embarque", 70}}) {
        open(k.sw);
        EXPECT_EQ(listed(), k.order) << k.sw.value_or(-1);
        EXPECT_EQ(f->cxgOrdemCarregamento->column(0).caption, k.caption);
        EXPECT_EQ(f->cxgOrdemCarregamento->column(0).width, k.width);
        f->hide();
        f->free();
        f = nullptr;
    }
}

TEST_F(OrdemCarregamentoTest, ReceivingTimeFollowsTheSectorOnlyWhereItMatters)
{
    pedido(11, "1");
    for (const bool obriga : {false, true}) {
        f = ui::Form::create<TF_Romaneio_Detalhe_Ordem_Carregamento>();
        f->contexto.numeroRomaneio = r;
        f->contexto.obrigaHorarioRecebimento = obriga;
        f->show();
        QApplication::processEvents();
        ui::DataGrid* g = f->cxgOrdemCarregamento;
        const int h = g->columnIndex("HORARIO_RECEBIMENTO");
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
    open(1);
    const QString text = printed();
    EXPECT_TRUE(text.contains("Listagem Detalhes Ordem Carregamento"));
    EXPECT_TRUE(text.contains("Romaneio:"));
    EXPECT_TRUE(text.contains(QString::number(r)));
    EXPECT_EQ(text.count("Ordem Carregamento"), 2 * pdfPageCount(dir.filePath("ordem.pdf")));   // title and label
    EXPECT_FALSE(text.contains("Ordem Embarque"));
    EXPECT_TRUE(text.contains("Emissão:"));
    EXPECT_TRUE(text.contains("Pag.:"));
    EXPECT_TRUE(text.contains("TOTAL"));
    EXPECT_LT(text.indexOf(numero(b)), text.indexOf(numero(a)));   // by position, ascending
    EXPECT_LT(text.indexOf("BETA LTDA"), text.indexOf("ALFA LTDA"));
}

TEST_F(OrdemCarregamentoTest, ReportSortsByTheClickedColumnOnlyWhenNoOrderHasAPosition)
{
    admin("UPDATE korva_fin.cliente SET sequencia_entrega = NULL");
    pedido(11, "NULL");
    pedido(13, "NULL");
    pedido(12, "NULL");
    open(0, true);   // routed: nothing written, every position stays empty
    const int col = f->cxgOrdemCarregamento->columnIndex("RAZAO_SOCIAL");
    emit f->cxgOrdemCarregamento->titleClicked(col);
    const QString text = printed();
    EXPECT_TRUE(text.contains("Ordem Embarque"));
    EXPECT_LT(text.indexOf("ALFA LTDA"), text.indexOf("BETA LTDA"));
    EXPECT_LT(text.indexOf("BETA LTDA"), text.indexOf("GAMA LTDA"));
}

TEST(OrdemCarregamentoRules, ReportBlockAndRepeatedPositions)
{
    using namespace manifests::ordem;
    EXPECT_EQ(blocoRelatorio(true, "RAZAO_SOCIAL"), "P_ORDER_CARREGAMENTO");
    EXPECT_EQ(blocoRelatorio(false, "razao_social"), "P_ORDER_RAZAO");
    EXPECT_EQ(blocoRelatorio(false, "VALOR_TOTAL_FATURAR"), "P_ORDER_VALOR_FATURAR");
    EXPECT_EQ(blocoRelatorio(false, "ORDEM_CARREGAMENTO"), "");
    EXPECT_EQ(blocoRelatorio(false, "HORARIO_RECEBIMENTO"), "");
    EXPECT_EQ(blocoRelatorio(false, ""), "");
    EXPECT_EQ(ordemRepetida({1.0, 2.0, 1.0}), 1.0);
    EXPECT_EQ(ordemRepetida({0.0, std::nullopt, 0.0, 3.0}), std::nullopt);
    EXPECT_EQ(ordemRepetida({2.0, 3.0, 3.0, 2.0}), 3.0);
    EXPECT_EQ(textoOrdem(2), "2");
    EXPECT_EQ(textoOrdem(2.5), "2,5");
}

} // namespace korva::test
