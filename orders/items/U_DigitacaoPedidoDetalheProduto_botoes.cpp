// The item entry's buttons, keys and closing.
#include "orders/items/U_DigitacaoPedidoDetalheProduto.h"
#include "core/framework/enter_key.h"
#include "orders/detalhe/U_DigitacaoPedidoDetalhe.h"
#include "platform/abort.h"
#include "platform/ui/data_controls.h"
#include "platform/ui/field_controls.h"
#include <QRadioButton>
#include <QTabWidget>
#include <QToolButton>

namespace korva::orders {

// Stores the current item and starts the next one in the same window. With no product code there
// is nothing to store, so it only returns the focus to the code.
void TF_DigitacaoPedidoDetalheProduto::B_NovoClick()
{
    if (Codigo_Produto->text().trimmed().isEmpty()) {
        foca(Codigo_Produto);
        return;
    }
    try {
        validaQuantidadeExpIndireta();
        Codigo_Produto->setEnabled(true);
        // The total is worked out before the save so that the stored row agrees with its quantity
        // and price.
        Valor_Total();
        if (campoItem("ID_CAMPANHA_FIFO").isNull() || campoItem("ID_CAMPANHA_FIFO").toDouble() <= 0)
            PnlItemPedidoCampanhaFIFO->setVisible(false);
        // Novo runs only if Grava did not throw, so a refused item is never replaced by a blank
        // one.
        TF_DetailGrid5::Grava();
        TF_DetailGrid5::Novo();
        Gravou = true;
        showHandlerAgain();
    } catch (const Abort&) {
        // a refusal of the item's checks has shown its message: the item stays as typed
        Estoque_Vendas(Codigo_Produto->text().trimmed());
        Gravou = false;
    } catch (...) {
        // any other failure (the database's) has not been shown yet
        Estoque_Vendas(Codigo_Produto->text().trimmed());
        Gravou = false;
        throw;
    }
}

// Saves and, on any failure, clears Gravou, refreshes the stock shown and passes the exception on.
// Unlike B_NovoClick, it also passes on a refusal by the item's checks.
void TF_DigitacaoPedidoDetalheProduto::B_GravaClick()
{
    // leaving the focused field runs its exit, which may already save the item
    foca(Codigo_Produto);
    if (Gravou)
        return;
    if (Codigo_Produto->text().trimmed().isEmpty()) {
        ui::message(QStringLiteral("Informe os dados antes de gravar !"), QStringLiteral("Atenção"), ui::MsgKind::Warning);
        FocaEditAposMensagem();
        abortAction();
    }
    try {
        validaQuantidadeExpIndireta();
        Valor_Total();
        // Set before the save, so a further call of this method meanwhile returns at once. The
        // catch must undo it, otherwise the next attempt would do nothing.
        Gravou = true;
        TF_DetailGrid5::B_GravaClick();
    } catch (...) {
        if (!Codigo_Produto->text().trimmed().isEmpty())
            Estoque_Vendas(Codigo_Produto->text().trimmed());
        Gravou = false;
        throw;
    }
}

// Goes through the button, so the locks HabilitaEdicaoItem puts on B_Novo hold for this route too.
void TF_DigitacaoPedidoDetalheProduto::Novo1Click()
{
    if (B_Novo->isEnabled())
        B_Novo->click();
}

void TF_DigitacaoPedidoDetalheProduto::Grava1Click()
{
    if (B_Grava->isEnabled())
        B_Grava->click();
}

void TF_DigitacaoPedidoDetalheProduto::B_SairClick()
{
    // "Sair" leaves the item as stored: what was typed is dropped without the save question
    db::Query& it = item();
    // The row being edited is cancelled first, then the changes still held back, and only then
    // does the form close, so that FormClose finds no edit pending.
    if (it.state() == db::DataSetState::Edit || it.state() == db::DataSetState::Insert)
        it.cancel();
    it.cancelUpdates();
    close();
}

// If the export quantity check throws, nothing after it runs: neither the base's closing nor the
// return to the detail.
void TF_DigitacaoPedidoDetalheProduto::FormClose(ui::CloseAction& action)
{
    validaQuantidadeExpIndireta();
    TF_DetailGrid5::FormClose(action);
    // The base kept the form open, so the detail must not be touched yet.
    if (action == ui::CloseAction::None)
        return;
    db::Query& it = item();
    if (db::Field* q = it.findField(QStringLiteral("QUANTIDADE")))
        q->displayFormat = QStringLiteral("###,###,##0.000");
    detalhe_->inseriu = true;
    // The focus goes to the first of these that exists and can take it; the break keeps later ones
    // from stealing it.
    for (QWidget* w : {static_cast<QWidget*>(detalhe_->DBEdit1), static_cast<QWidget*>(detalhe_->dbEquipeVenda),
                       detalhe_->Panel_AgenteCliente, static_cast<QWidget*>(detalhe_->PageControl1)})
        if (w && w->isEnabled() && w->isVisible() && w->focusPolicy() != Qt::NoFocus) {
            w->setFocus(Qt::OtherFocusReason);
            break;
        }
    // An item still being edited or inserted is not reloaded over.
    if (it.state() != db::DataSetState::Edit && it.state() != db::DataSetState::Insert)
        detalhe_->reabreItens();
}

void TF_DigitacaoPedidoDetalheProduto::FormKeyPress(QChar& key)
{
    if (key != QLatin1Char('\r'))
        return;
    // Enter on an empty product code means the user has finished entering items. The key is
    // cleared so that it is not handled a second time.
    if (activeControl() == Codigo_Produto && Codigo_Produto->text().trimmed().isEmpty()) {
        keyPreview = false;
        key = QChar();
        B_Sair->click();
        return;
    }
    // A null key afterwards means that Enter was used up, which the radio group test below relies
    // on.
    framework::handleEnter(this, key, {.gridNextColumn = true, .memoNewLine = true});
    // a radio group is passed over
    if (key.isNull() && qobject_cast<QRadioButton*>(activeControl()) &&
        qobject_cast<ui::FieldRadio*>(activeControl()->parentWidget()))
        selectNextControl();
}

// Stores a pending item and returns it to edit, so that the entry can go on with a row that
// already exists. If the save does not end in browse, the state is left alone.
void TF_DigitacaoPedidoDetalheProduto::gravaItemEmEdicao()
{
    db::Query& it = item();
    if (it.state() != db::DataSetState::Edit && it.state() != db::DataSetState::Insert)
        return;
    Grava();
    if (it.state() == db::DataSetState::Browse)
        it.edit();
}

} // namespace korva::orders
