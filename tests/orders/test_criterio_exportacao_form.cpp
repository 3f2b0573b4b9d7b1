// The item entry's shipping criteria and indirect export wired (offscreen): criteria added,
// capped, changed and deleted through their dialog, the radios locked by the first criterion,
// the dialog's "&Novo" checking as its save does, automatic and campaign criteria refused with a
// single "Yes"; the "Exportação" tab by the category, its references added through their dialog,
// a typed invoice checked at its exit, and the item held until its references add up.
#include "tests/orders/item_entrada_form_fixture.h"
#include "orders/items/U_DigitacaoPedidoDetalheProdutoCriterioExpedicao.h"
#include "orders/items/U_DigitacaoPedidoDetalheProdutoExportacao.h"
#include "platform/ui/data_grid.h"
#include <QDate>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QTabWidget>
#include <QToolButton>

using namespace korva;
using orders::TF_DigitacaoPedidoDetalheProduto;
using orders::TF_DigitacaoPedidoDetalheProdutoCriterioExpedicao;
using orders::TF_DigitacaoPedidoDetalheProdutoExportacao;

namespace {

// The item entry opens its dialogs modally, so a test can't act on one after the click has
// returned. The helpers here turn that round: the work on the dialog is handed over before the
// click and runs while the dialog is open.
class CriteriosForm : public test::ItemEntryForm {
protected:
    void SetUp() override
    {
        ItemEntryForm::SetUp();
        // The right is given to all employees, whoever the fixture logs in, and before a test
        // opens the item entry, where the criteria tab is expected to show.
        admin("UPDATE korva_rh.funcionario SET visualiza_criterio_expedicao = 1");
    }
    // Clicks `botao` of the item entry; `f` runs on the dialog it opens (a dialog still showing
    // afterwards is left with "&Sair").
    template <typename D>
    bool noDialogo(TF_DigitacaoPedidoDetalheProduto& e, const char* botao, const std::function<void(D&)>& f)
    {
        bool aberto = false;
        // The handler has to be queued before the click below, because the click comes back only
        // when the dialog is done.
        dialogs->modalHandlers.push_back([&](QDialog* d) {
            aberto = true;
            test::activate(d);
            auto* dialogo = qobject_cast<D*>(d);
            // A dialog of another class makes the cast null. This is an EXPECT because the lambda
            // returns a value, and the ASSERT macros work only in functions that return void; the
            // test on the next line keeps the null from being used.
            EXPECT_TRUE(dialogo);
            if (dialogo)
                f(*dialogo);
            if (d->isVisible()) {
                // The answer is queued before the click, as leaving with unsaved data may bring up
                // a question that would otherwise have no reply.
                dialogs->answers.push_back(ui::No);
                test::control<QToolButton>(d, "B_Sair")->click();
            }
            return int(ui::mrCancel);
        });
        c<QToolButton>(e, botao)->click();
        // A handler that was not used must go, or it would run on the next dialog of the test with
        // the wrong type and the wrong steps.
        if (!aberto)
            dialogs->modalHandlers.clear();
        // Tells the caller whether a dialog opened at all; the tests of refused criteria expect
        // false here.
        return aberto;
    }
    // A control of a dialog.
    static QWidget* w(QWidget& d, const char* nome) { return test::control<QWidget>(&d, nome); }
    // The old text is selected so that typing replaces it. Moving the focus to another control at
    // the end makes the field go through its exit, where its value is taken over and checked, so
    // `proximo` must be a different control that can take the focus.
    static void digitaEm(QWidget* d, const char* edit, const QString& texto, const char* proximo)
    {
        auto* e = test::control<ui::DBEdit>(d, edit);
        test::focus(e);
        e->selectAll();
        test::typeText(e, texto);
        test::focus(test::control<QWidget>(d, proximo));
    }
    // One word per criterion of item 2, in key order. concat_ws leaves nulls out, so a lot
    // criterion shows no gaps for its dates and a row without a user simply ends earlier. Without
    // criteria the aggregate is null, which the tests read as an empty text.
    QString criterios()
    {
        return adminScalar("SELECT string_agg(concat_ws(':', criterio, quantidade::float8, to_char(data_inicial, 'YYYY-MM-DD'),"
                           " to_char(data_final, 'YYYY-MM-DD'), numero_lote, usuario_criacao), ' ' ORDER BY id_criterio_expedicao)"
                           " FROM korva_ven.criterio_expedicao WHERE sequencial_item_pedido = 2");
    }
};

TEST_F(CriteriosForm, CriteriaOfAnItemInUnitsAreCappedByItsQuantity)
{
    const QString hoje = QDate::currentDate().toString(Qt::ISODate);
    // false opens an existing item, and the 2 at the end of the call says which one.
    abreItem(false, [&](TF_DigitacaoPedidoDetalheProduto& e) {
        auto* abas = c<QTabWidget>(e, "PageControl1");
        EXPECT_TRUE(abas->isTabVisible(abas->indexOf(c(e, "TabSheet2"))));
        EXPECT_TRUE(c<QRadioButton>(e, "RBDataProducao")->isChecked());
        EXPECT_TRUE(c(e, "RbDataValidade")->isEnabled());
        // 3 of the item's 4 units, produced today
        EXPECT_TRUE(noDialogo<TF_DigitacaoPedidoDetalheProdutoCriterioExpedicao>(e, "B_Adiciona", [&](auto& d) {
            EXPECT_EQ(d.windowTitle(), "Detalhes Critério Expedição");
            EXPECT_TRUE(w(d, "pnlData")->isVisible());
            EXPECT_EQ(d.MainTable->fieldByName("DATA_INICIAL").asDateTime().date(), QDate::currentDate());
            // Only the quantity is typed; both dates in the stored row below come from what the
            // dialog proposes for a new criterion.
            digitaEm(&d, "edtQuantidade", "3", "edtDataInicial");
            test::control<QToolButton>(&d, "B_Grava")->click();
            EXPECT_FALSE(d.isVisible()) << dialogs->texts().join("|").toStdString();
        }));
        EXPECT_EQ(criterios(), QString("P:3:%1:%1:KORVA_APP").arg(hoje));
        // the first criterion locks the radios to its kind
        EXPECT_FALSE(c(e, "RBDataProducao")->isEnabled());
        EXPECT_FALSE(c(e, "RbDataValidade")->isEnabled());
        EXPECT_EQ(c<ui::DataGrid>(e, "DBGrid1")->query()->recordCount(), 1);
        // 2 more is above the item's 4: the composed message, the dialog stays with what was typed
        EXPECT_TRUE(noDialogo<TF_DigitacaoPedidoDetalheProdutoCriterioExpedicao>(e, "B_Adiciona", [&](auto& d) {
            // 3 stored + 2 typed = 5, above the 4 ordered.
            digitaEm(&d, "edtQuantidade", "2", "edtDataInicial");
            test::control<QToolButton>(&d, "B_Grava")->click();
            ASSERT_EQ(dialogs->shown.size(), 1u) << dialogs->texts().join("|").toStdString();
            EXPECT_EQ(dialogs->shown[0].message.text,
                      QString::fromUtf8("Quantidade do critério(5) deve ser menor ou igual a quantidade do Pedido(4)!!\r\r"
                                        "Obs: Aqui é considerado a quantidade da composição do produto."));
            EXPECT_TRUE(d.isVisible());
            // The refusal leads back to the quantity, so the value can be corrected in the same
            // dialog.
            EXPECT_EQ(d.focusWidget(), w(d, "edtQuantidade"));
            // 3 + 1 = 4 fills the item exactly, which is still allowed.
            digitaEm(&d, "edtQuantidade", "1", "edtDataInicial");
            test::control<QToolButton>(&d, "B_Grava")->click();
            EXPECT_FALSE(d.isVisible());
        }));
        EXPECT_EQ(criterios(), QString("P:3:%1:%1:KORVA_APP P:1:%1:%1:KORVA_APP").arg(hoje));
        // the 3 changed to 4 would hold 5; to 2 it passes (its own 3 given back)
        c<ui::DataGrid>(e, "DBGrid1")->query()->first();
        // Drops the messages recorded so far, so that the first text read below belongs to this
        // change.
        dialogs->reset();
        EXPECT_TRUE(noDialogo<TF_DigitacaoPedidoDetalheProdutoCriterioExpedicao>(e, "B_Altera", [&](auto& d) {
            // The two criteria hold 3 + 1 = 4; giving back the 3 and adding 4 makes 5, which is
            // refused.
            digitaEm(&d, "edtQuantidade", "4", "edtDataInicial");
            test::control<QToolButton>(&d, "B_Grava")->click();
            EXPECT_TRUE(dialogs->texts().value(0).startsWith("Quantidade do critério(5)")) << dialogs->texts().join("|").toStdString();
            // 4 - 3 + 2 = 3 fits. The changed row keeps its key, so it stays first in the list
            // compared below.
            digitaEm(&d, "edtQuantidade", "2", "edtDataInicial");
            test::control<QToolButton>(&d, "B_Grava")->click();
            EXPECT_FALSE(d.isVisible());
        }));
        EXPECT_EQ(criterios(), QString("P:2:%1:%1:KORVA_APP P:1:%1:%1:KORVA_APP").arg(hoje));
    }, 2);
}

TEST_F(CriteriosForm, TheDialogsNovoChecksAsItsSaveDoes)
{
    abreItem(false, [&](TF_DigitacaoPedidoDetalheProduto& e) {
        EXPECT_TRUE(noDialogo<TF_DigitacaoPedidoDetalheProdutoCriterioExpedicao>(e, "B_Adiciona", [&](auto& d) {
            // The dates are set on the fields directly, one day the wrong way round, and only the
            // quantity goes through the keyboard.
            d.MainTable->fieldByName("DATA_INICIAL").setValue(db::Value(QDateTime(QDate(2024, 5, 11), QTime())));
            d.MainTable->fieldByName("DATA_FINAL").setValue(db::Value(QDateTime(QDate(2024, 5, 10), QTime())));
            digitaEm(&d, "edtQuantidade", "1", "edtDataFinal");
            test::control<QToolButton>(&d, "B_Novo")->click();
            EXPECT_EQ(dialogs->texts(), QStringList{"Data Inicial Deve Ser Menor Que a Data Final"});
            EXPECT_EQ(d.focusWidget(), w(d, "edtDataInicial"));
            EXPECT_TRUE(criterios().isEmpty()) << "nothing stored";
            // Bringing the end to the same day is enough, because a range of one day is valid.
            d.MainTable->fieldByName("DATA_FINAL").setValue(db::Value(QDateTime(QDate(2024, 5, 11), QTime())));
            // The same button now stores the criterion and at once starts another. The dialog
            // therefore stays open and is left by the helper through its exit button.
            test::control<QToolButton>(&d, "B_Novo")->click();
            EXPECT_EQ(criterios(), "P:1:2024-05-11:2024-05-11:KORVA_APP");
            EXPECT_EQ(d.MainTable->state(), db::DataSetState::Insert) << "the next criterion";
        }));
        // The criterion begun after the first was dropped on leaving, so a single row remains.
        EXPECT_EQ(c<ui::DataGrid>(e, "DBGrid1")->query()->recordCount(), 1) << "the list refreshed on return";
    }, 2);
}

TEST_F(CriteriosForm, ALotCriterionLeavesBothRadiosUncheckedAndAsksForItsLot)
{
    // The row is written without a user, which is why its entry in the final comparison ends after
    // the lot.
    admin("INSERT INTO korva_ven.criterio_expedicao (id_criterio_expedicao, sequencial_item_pedido, quantidade, numero_lote, criterio)"
          " VALUES (101, 2, 1, 'L-1', 'L')");
    abreItem(false, [&](TF_DigitacaoPedidoDetalheProduto& e) {
        // A lot has neither radio, yet the radios are locked all the same, since a first criterion
        // exists.
        EXPECT_FALSE(c<QRadioButton>(e, "RBDataProducao")->isChecked());
        EXPECT_FALSE(c<QRadioButton>(e, "RbDataValidade")->isChecked());
        EXPECT_FALSE(c(e, "RBDataProducao")->isEnabled());
        auto* grade = c<ui::DataGrid>(e, "DBGrid1");
        // The grid follows the kind too: for a lot its first column is hidden and its third one
        // shown.
        EXPECT_FALSE(grade->column(0).visible);
        EXPECT_TRUE(grade->column(2).visible);
        EXPECT_TRUE(noDialogo<TF_DigitacaoPedidoDetalheProdutoCriterioExpedicao>(e, "B_Adiciona", [&](auto& d) {
            // Without the date panel the dialog works on the lot, so the save below is refused for
            // the missing lot and not for a date.
            EXPECT_FALSE(w(d, "pnlData")->isVisible());
            digitaEm(&d, "edtQuantidade", "2", "edtNumeroLote");
            test::control<QToolButton>(&d, "B_Grava")->click();
            EXPECT_EQ(dialogs->texts(), QStringList{"Número do Lote dev ser Preenchido."});
            EXPECT_EQ(d.focusWidget(), w(d, "edtNumeroLote"));
            digitaEm(&d, "edtNumeroLote", "L-2", "edtQuantidade");
            test::control<QToolButton>(&d, "B_Grava")->click();
            EXPECT_FALSE(d.isVisible());
        }));
    }, 2);
    // The rows are ordered by key, and the new criterion comes first because the key it was given
    // is lower than the 101 inserted by hand.
    EXPECT_EQ(criterios(), "L:2:L-2:KORVA_APP L:1:L-1");
}

TEST_F(CriteriosForm, AutomaticAndCampaignCriteriaAreLeftAlone)
{
    // Two criteria that differ in their automatic flag: 101 is automatic and comes first, 102 was
    // made by hand.
    admin("INSERT INTO korva_ven.criterio_expedicao (id_criterio_expedicao, sequencial_item_pedido, quantidade, criterio, automatico)"
          " VALUES (101, 2, 1, 'P', 1), (102, 2, 1, 'P', 0)");
    abreItem(false, [&](TF_DigitacaoPedidoDetalheProduto& e) {
        // Both buttons work on the current row, which is 101 when the item opens. The messages are
        // cleared on each pass so that exactly one is counted per button.
        for (const char* botao : {"B_Altera", "B_Exclui"}) {
            dialogs->reset();
            // The refusal comes before a dialog is created, so the empty function is not called
            // and the helper returns false.
            EXPECT_FALSE(noDialogo<TF_DigitacaoPedidoDetalheProdutoCriterioExpedicao>(e, botao, [](auto&) {}));
            ASSERT_EQ(dialogs->shown.size(), 1u) << botao;
            EXPECT_TRUE(dialogs->shown[0].message.text.startsWith(
                QString::fromUtf8("Critério de Expedição incluido automaticamente, não será possível")));
            EXPECT_EQ(dialogs->shown[0].message.buttons, ui::Buttons{ui::Yes});
        }
        // the other one goes after the base's question
        c<ui::DataGrid>(e, "DBGrid1")->query()->last();
        dialogs->reset();
        // The reply must be waiting before the click, because the question is asked while the
        // click is being handled.
        dialogs->answers.push_back(ui::Yes);
        c<QToolButton>(e, "B_Exclui")->click();
        EXPECT_EQ(dialogs->texts(), QStringList{"Deseja excluir registro?"});
        EXPECT_EQ(c<ui::DataGrid>(e, "DBGrid1")->query()->recordCount(), 1);
    }, 2);
    // Read without a filter on the item: only the automatic row is left in the table.
    EXPECT_EQ(adminScalar("SELECT string_agg(id_criterio_expedicao::text, ',') FROM korva_ven.criterio_expedicao"), "101");
    // an item of a FIFO campaign gets its criteria automatically
    admin("UPDATE korva_ven.item_pedido SET id_campanha_fifo = 5 WHERE sequencial_item_pedido = 2");
    // Clears the deletion question, so the single message counted below is the refusal for the
    // campaign.
    dialogs->reset();
    abreItem(false, [&](TF_DigitacaoPedidoDetalheProduto& e) {
        EXPECT_FALSE(noDialogo<TF_DigitacaoPedidoDetalheProdutoCriterioExpedicao>(e, "B_Adiciona", [](auto&) {}));
        ASSERT_EQ(dialogs->shown.size(), 1u) << dialogs->texts().join("|").toStdString();
        EXPECT_EQ(dialogs->shown[0].message.text,
                  QString::fromUtf8("Para a campanha FIFO o critério de Expedição será incluido automaticamente!"));
        EXPECT_EQ(dialogs->shown[0].message.buttons, ui::Buttons{ui::Yes});
    }, 2);
}

// Builds on the criteria fixture for its dialog helpers, and therefore also runs with the criteria
// tab switched on.
class ExportacaoForm : public CriteriosForm {
protected:
    void SetUp() override
    {
        // The base goes first, because the statements below change rows it has stored and add
        // invoices for a material it knows.
        CriteriosForm::SetUp();
        // order 101's category exports indirectly; invoice 1 bought 100 kg of P1's material for export,
        // invoice 3 was a plain purchase
        admin(R"SQL(
UPDATE korva_ven.categoria_pedido SET sub_operacao = 'EXP', venda_exportacao_indireta = 1;
UPDATE korva.config_korva SET utiliza_exportacao = 0;
INSERT INTO korva_mat.fornecedor (codigo_fornecedor, razao_social) VALUES (9, 'FRIGORIFICO NOVE');
INSERT INTO korva_nfe.nota_fiscal (id_nota_fiscal) VALUES (1), (3);
INSERT INTO korva_mat.nota_entrada (sequencial_nota_entrada, nota_entrada, serie, especie, data_entrada, codigo_fornecedor, id_nota_fiscal)
  VALUES (1, 1001, '1', 'NFE', '2024-05-01', 9, 1), (3, 1003, '1', 'NFE', '2024-05-03', 9, 3);
INSERT INTO korva_mat.item_entrada (sequencial_nota_entrada, codigo_material, quantidade, codigo_unidade_medida, codigo_natureza_operacao)
  VALUES (1, 1, 100, 'KG', 1501), (3, 1, 100, 'KG', 1102);
)SQL");
    }
};

TEST_F(ExportacaoForm, AnIndirectExportItemIsHeldUntilItsReferencesAddUp)
{
    // Without a number at the end the call opens item 1, which is 10 kg of P1.
    abreItem(false, [&](TF_DigitacaoPedidoDetalheProduto& e) {
        auto* abas = c<QTabWidget>(e, "PageControl1");
        ASSERT_TRUE(abas->isTabVisible(abas->indexOf(c(e, "TabSheetExport"))));
        // Asked with isHidden because the group sits on a tab that is not the current one:
        // isVisible would be false there even when the group has not been hidden.
        EXPECT_FALSE(c<QGroupBox>(e, "gbExportacaoIndireta")->isHidden());
        EXPECT_FALSE(c(e, "AdrockDBRadioGroup2")->isEnabled());
        EXPECT_EQ(e.MainTable->fieldByName("MODO_EMBARQUE").asString(), "B") << "shipped by hand";
        abas->setCurrentWidget(c(e, "TabSheetExport"));
        EXPECT_EQ(c<QLabel>(e, "lblpesoexpr")->text(), "Quilos");
        EXPECT_EQ(c<QLabel>(e, "lblQuantExpt")->text(), "10");
        // no reference yet: the item stays, back on its quantity
        abas->setCurrentWidget(c(e, "TabSheet1"));
        // Saving compares the sum of the references with the kilos of the item. Here that is 0
        // against 10, so the item is not closed.
        c<QToolButton>(e, "B_Grava")->click();
        ASSERT_EQ(dialogs->shown.size(), 1u) << dialogs->texts().join("|").toStdString();
        EXPECT_TRUE(dialogs->texts()[0].contains("está menor que") && dialogs->texts()[0].contains("Quantidade exportada:0, Quantidade do pedido:10."))
            << dialogs->texts()[0].toStdString();
        EXPECT_TRUE(e.isVisible());
        // The user is put back on the quantity, which lies on the first tab.
        EXPECT_EQ(e.focusWidget(), c(e, "DBEdit2"));
        // a reference: a plain purchase is refused at its exit, invoice 1 fills its data
        dialogs->reset();
        EXPECT_TRUE(noDialogo<TF_DigitacaoPedidoDetalheProdutoExportacao>(e, "btnincluiNEEXP", [&](auto& d) {
            EXPECT_EQ(d.windowTitle(), "Detalhe Itens Exportação");
            // The field takes the key of the invoice, 3, and not its number 1003. Both invoices
            // hold 100 kg of the same material, so it is the kind of purchase that refuses this
            // one and not a lack of balance. The check runs when the field is left.
            digitaEm(&d, "DBEditnota", "3", "DBEditqtd");
            EXPECT_EQ(dialogs->texts(), QStringList{QString::fromUtf8(
                "Atenção, nota não encontrada no sistema ou já foi exportado todo o saldo deste item! Por favor verifique!")});
            // Key 1 is accepted and the dialog looks up the rest: the entry number 1001, and the
            // supplier as code and name.
            digitaEm(&d, "DBEditnota", "1", "DBEditqtd");
            EXPECT_EQ(test::control<ui::DBEdit>(&d, "edtNotaEntrada")->text(), "1001");
            EXPECT_EQ(test::control<ui::DBEdit>(&d, "edtFornecedor")->text(), "9-FRIGORIFICO NOVE");
            digitaEm(&d, "DBEditqtd", "10", "DBEditRE");
            // The refusal of invoice 3 is still recorded; without this the exact comparison after
            // the save would find two messages.
            dialogs->reset();
            test::control<QToolButton>(&d, "B_Grava")->click();
            // The export registration number is checked at the save and not at the field's exit,
            // and the focus then goes to the missing field.
            EXPECT_EQ(dialogs->texts(), QStringList{QString::fromUtf8(
                "Atenção! É obrigatório informar o Número Registro de Exportação (R.E.)! Por favor verifique!")});
            EXPECT_EQ(d.focusWidget(), w(d, "DBEditRE"));
            digitaEm(&d, "DBEditRE", "RE-2024-1", "DBEditqtd");
            test::control<QToolButton>(&d, "B_Grava")->click();
            EXPECT_FALSE(d.isVisible()) << dialogs->texts().join("|").toStdString();
        }));
        EXPECT_EQ(c<ui::DataGrid>(e, "DBGridExportacao")->query()->recordCount(), 1);
        dialogs->reset();
        // Now 10 kg are referenced against 10 kg ordered, so the same button that was refused
        // before closes the item without a message.
        c<QToolButton>(e, "B_Grava")->click();
        EXPECT_TRUE(dialogs->shown.empty()) << dialogs->texts().join("|").toStdString();
        EXPECT_FALSE(e.isVisible());
    });
    // The query has no filter and returns one value, so it stands for the only reference in the
    // table: item 1, entry 1, material 1, 10 kg and the typed registration number.
    EXPECT_EQ(adminScalar("SELECT concat_ws(':', sequencial_item_pedido, sequencial_nota_entrada, codigo_material,"
                          " quantidade_exportada::float8, numero_re) FROM korva_ven.item_pedido_exportacao"),
              "1:1:1:10:RE-2024-1");
    // The mode of shipment that the form showed at the start has been stored with the item.
    EXPECT_EQ(item("modo_embarque"), "B");
}

TEST_F(ExportacaoForm, AnItemInUnitsCountsItsKilosByItsAverage)
{
    // item 2: 4 units of P1, 1.5 kg each
    abreItem(false, [&](TF_DigitacaoPedidoDetalheProduto& e) {
        auto* abas = c<QTabWidget>(e, "PageControl1");
        abas->setCurrentWidget(c(e, "TabSheetExport"));
        EXPECT_EQ(c<QLabel>(e, "lblpesoexpr")->text(), "Unidade");
        // 4 units × 1.5 kg = 6. The label beside it names the unit of the item, while the figure
        // is in kilos.
        EXPECT_EQ(c<QLabel>(e, "lblQuantExpt")->text(), "6");
        abas->setCurrentWidget(c(e, "TabSheet1"));
        c<QToolButton>(e, "B_Grava")->click();
        ASSERT_EQ(dialogs->shown.size(), 1u) << dialogs->texts().join("|").toStdString();
        // The check uses the same 6 kilos as the label and not the 4 units, so references are
        // compared by weight whatever the unit of the item.
        EXPECT_TRUE(dialogs->texts()[0].contains("Quantidade exportada:0, Quantidade do pedido:6.")) << dialogs->texts()[0].toStdString();
    }, 2);
}

TEST_F(ExportacaoForm, SairFromANewItemIsNotHeldByAnotherItemsReferences)
{
    // item 1 (10 kg) has no references; a new item dropped with "&Sair" leaves
    const QString antes = itens();
    abreItem(true, [&](TF_DigitacaoPedidoDetalheProduto& e) {
        EXPECT_FALSE(c<QGroupBox>(e, "gbExportacaoIndireta")->isHidden());
        // Leaving drops the new item before the references are added up: there is no message and
        // no question, and the form closes.
        c<QToolButton>(e, "B_Sair")->click();
        EXPECT_FALSE(e.isVisible()) << dialogs->texts().join("|").toStdString();
        EXPECT_TRUE(dialogs->shown.empty()) << dialogs->texts().join("|").toStdString();
    });
    // The whole list is compared with the one taken before, so a row left behind by the dropped
    // item would show.
    EXPECT_EQ(itens(), antes);
}

TEST_F(ExportacaoForm, TheCategoryDecidesOnlyWhileTheSwitchIsZero)
{
    // Each setting turns the indirect export off in its own way: the first by the switch, with the
    // category still marked, the second by the category, with the switch put back to 0 after the
    // first pass.
    for (const char* ajuste : {"UPDATE korva.config_korva SET utiliza_exportacao = 1",
                               "UPDATE korva.config_korva SET utiliza_exportacao = 0;"
                               " UPDATE korva_ven.categoria_pedido SET venda_exportacao_indireta = 0"}) {
        admin(ajuste);
        // True only for the second setting, whose text names the category's column.
        const bool direta = QString(ajuste).contains("venda_exportacao_indireta");
        abreItem(false, [&](TF_DigitacaoPedidoDetalheProduto& e) {
            auto* abas = c<QTabWidget>(e, "PageControl1");
            // The tab stays for the second setting, as the category is still one of export, and
            // goes away for the first. The group for indirect export is hidden under both.
            EXPECT_EQ(abas->isTabVisible(abas->indexOf(c(e, "TabSheetExport"))), direta) << ajuste;
            EXPECT_TRUE(c<QGroupBox>(e, "gbExportacaoIndireta")->isHidden());
            // nothing to add up: the item closes
            c<QToolButton>(e, "B_Grava")->click();
            EXPECT_TRUE(dialogs->shown.empty()) << dialogs->texts().join("|").toStdString();
        });
        // Clears what closing the item recorded, so the next pass starts with an empty list.
        dialogs->reset();
    }
    // a closed order's references are not added up: its item closes without them
    admin("UPDATE korva_ven.categoria_pedido SET venda_exportacao_indireta = 1;"
          " UPDATE korva_ven.pedido SET fechado = 1 WHERE sequencial_pedido = 101");
    // The switch is still 0 from the second pass, so marking the category again brings the
    // indirect export back. Item 1 has no references against its 10 kg, which would hold it in an
    // open order.
    abreItem(false, [&](TF_DigitacaoPedidoDetalheProduto& e) {
        EXPECT_FALSE(c<QGroupBox>(e, "gbExportacaoIndireta")->isHidden());
        EXPECT_FALSE(c(e, "Panel5expindireta")->isEnabled()) << "the references of a closed order stay";
        // Closing may ask whether to save, so a No is ready for it.
        dialogs->answers.push_back(ui::No);
        e.close();
        EXPECT_FALSE(e.isVisible());
        // Other messages are allowed here; only the one that sends the user to the export tab must
        // not appear.
        for (const QString& t : dialogs->texts())
            EXPECT_FALSE(t.contains("aba exportação")) << t.toStdString();
    });
}

} // namespace
