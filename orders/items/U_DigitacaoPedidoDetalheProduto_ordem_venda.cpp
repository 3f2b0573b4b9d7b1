// The item entry's sales order ("Ordem de Venda", with the switch that lets authorised users turn
// its validation off) and slaughter destination ("Mercado Destino").
#include "orders/items/U_DigitacaoPedidoDetalheProduto.h"
#include "core/framework/pesquisa_campo.h"
#include "orders/items/ordem_venda_rules.h"
#include "orders/items/ordem_venda_sql.h"
#include "platform/abort.h"
#include "platform/ui/data_controls.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/guard.h"
#include <QApplication>
#include <QToolButton>

namespace korva::orders {

namespace {
// Null counts as 0, so an item without a shipped value is treated as not shipped.
int inteiro(const db::Value& v) { return v.isNull() ? 0 : v.toInt(); }
} // namespace

void TF_DigitacaoPedidoDetalheProduto::ligaOrdemVendaDestino()
{
    // clicked is emitted for user actions but not for setChecked, so setting the box from code
    // doesn't run the handler and clear the item's sales order. The guard keeps exceptions from
    // passing through Qt's signal delivery.
    connect(DBCheckBox2, &QCheckBox::clicked, this, [this] { ui::guarded(this, [this] { DBCheckBox2Click(); }); });
    framework::ligaPesquisa(this, b_OrdemVenda, DBEdit9, [this] { b_OrdemVendaClick(); });
    DBEdit9->onExit = [this](QWidget*) { DBEdit9Exit(); };
    framework::ligaPesquisa(this, btnDestinoAbate, dbedtDestinoAbate, [this] { btnDestinoAbateClick(); });
    dbedtDestinoAbate->onExit = [this](QWidget*) { dbedtDestinoAbateExit(); };
}

// Locks or frees both fields together, from the order's own state and the item's shipped value.
void TF_DigitacaoPedidoDetalheProduto::habilitaOrdemVendaDestino(bool pedidoAlteravel)
{
    const bool editavel = items::ordemVendaDestinoEditavel(pedidoAlteravel, inteiro(campoItem("EXPEDIDO")));
    for (QWidget* w : {static_cast<QWidget*>(DBEdit9), static_cast<QWidget*>(b_OrdemVenda), findChild<QWidget*>(QStringLiteral("lbOrdemVenda")),
                       static_cast<QWidget*>(dbedtDestinoAbate), static_cast<QWidget*>(btnDestinoAbate),
                       findChild<QWidget*>(QStringLiteral("lbDestinoAbate"))})
        if (w)
            w->setEnabled(editavel);
    // The data controls get a read-only flag as well as the enabled state. mostraOrdemVenda
    // changes only the enabled state, so this flag is decided here alone.
    DBEdit9->setDataReadOnly(!editavel);
    dbedtDestinoAbate->setDataReadOnly(!editavel);
    // a switched-off validation keeps the sales order locked
    if (editavel && DBCheckBox2->isChecked())
        mostraOrdemVenda(false);
}

// Enables or disables only the sales order, leaving the slaughter destination alone. The field's
// background follows the state, taking the window colour when disabled and the normal one when
// enabled.
void TF_DigitacaoPedidoDetalheProduto::mostraOrdemVenda(bool habilitada)
{
    for (QWidget* w : {static_cast<QWidget*>(DBEdit9), static_cast<QWidget*>(b_OrdemVenda), findChild<QWidget*>(QStringLiteral("lbOrdemVenda"))})
        if (w)
            w->setEnabled(habilitada);
    QPalette p = DBEdit9->palette();
    p.setColor(QPalette::Base, QApplication::palette().color(habilitada ? QPalette::Base : QPalette::Window));
    DBEdit9->setPalette(p);
}

// The decision depends on the item's shipped value, the box's new state and whether the row is
// being edited. When the rule says it doesn't apply, neither the controls nor the row change.
void TF_DigitacaoPedidoDetalheProduto::DBCheckBox2Click()
{
    const db::DataSetState estado = item().state();
    const items::DesativarOrdemVenda d = items::desativarValidacaoOrdemVenda(
        inteiro(campoItem("EXPEDIDO")), DBCheckBox2->isChecked(),
        estado == db::DataSetState::Edit || estado == db::DataSetState::Insert);
    if (!d.aplica)
        return;
    mostraOrdemVenda(d.habilitaOrdemVenda);
    // Key and description are cleared together, so no description remains for an order that was
    // removed, and the control is then redrawn from the row.
    if (d.limpaOrdemVenda) {
        item().fieldByName(QStringLiteral("ID_ORDEM_VENDA")).clear();
        item().fieldByName(QStringLiteral("DESC_ORDEM_VENDA")).clear();
        DBEdit9->refresh();
    }
}

void TF_DigitacaoPedidoDetalheProduto::b_OrdemVendaClick()
{
    foca(DBEdit9);
    // The search is limited by the product key held in the form, which the product exit sets,
    // rather than by the key stored in the row.
    const detalhe::sql::Pesquisa p = items::sql::pesquisaOrdensVenda(db::Value(sequencial_produto));
    escolhe(framework::pesquisa5(this, p.sql, 1, 2, 3, p.params), DBEdit9, &TF_DigitacaoPedidoDetalheProduto::DBEdit9Exit);
}

// Also runs after a choice in the search. Merely leaving the field while browsing must not write
// the description, so it returns unless the row is in edit or insert state.
void TF_DigitacaoPedidoDetalheProduto::DBEdit9Exit()
{
    const db::DataSetState estado = item().state();
    if (estado != db::DataSetState::Edit && estado != db::DataSetState::Insert)
        return;
    item().fieldByName(QStringLiteral("DESC_ORDEM_VENDA")).setValue(items::sql::descricaoOrdemVenda(campoItem("ID_ORDEM_VENDA")));
}

void TF_DigitacaoPedidoDetalheProduto::btnDestinoAbateClick()
{
    foca(dbedtDestinoAbate);
    const detalhe::sql::Pesquisa p = items::sql::pesquisaDestinosAbate();
    escolhe(framework::pesquisa5(this, p.sql, 1, 2, 3, p.params), dbedtDestinoAbate,
            &TF_DigitacaoPedidoDetalheProduto::dbedtDestinoAbateExit);
}

// Keeps the description in step with the code: an empty code clears it, an active destination
// fills it in, and any other code is refused.
void TF_DigitacaoPedidoDetalheProduto::dbedtDestinoAbateExit()
{
    db::Field& descricao = item().fieldByName(QStringLiteral("DESCRICAO_DESTINO_ABATE"));
    const db::Value codigo = campoItem("ID_DESTINO_ABATE");
    if (codigo.isNull()) {
        descricao.clear();
        return;
    }
    // An empty optional means no active destination has this code, which differs from a
    // destination found with a null name.
    const std::optional<db::Value> nome = items::sql::destinoAbateAtivo(codigo);
    if (!nome) {
        ui::message(items::kDestinoAbateInvalido, QStringLiteral("Atenção"), ui::MsgKind::Warning, {ui::Ok});
        item().fieldByName(QStringLiteral("ID_DESTINO_ABATE")).clear();
        dbedtDestinoAbate->refresh();
        // The exit must stop here: the line below reads nome, which is empty on this path, so the
        // code relies on abortAction not returning.
        abortAction();
    }
    descricao.setValue(*nome);
}

} // namespace korva::orders
