// The order list's printing and stock buttons: the marked orders (or the focused one) go to
// the print-parameter form through IN-list key 2; "Est&oque" opens the stock balance.
#include "core/framework/form_parts.h"
#include "core/shared_routines.h"
#include "orders/lista/U_DigitacaoPedido.h"
#include "orders/lista/digitacao_pedido_rules.h"
#include "orders/lista/relatorio/U_DigitacaoPedidoConsultaSaldo.h"
#include "orders/lista/relatorio/U_DigitacaoPedidoParametroRelatorio.h"
#include "orders/lista/relatorio/relatorio_pedido_rules.h"
#include "orders/lista/relatorio/relatorio_pedido_sql.h"
#include "platform/ui/data_grid.h"
#include "platform/ui/guard.h"
#include <QComboBox>
#include <QDateEdit>
#include <QMenu>
#include <QScopeGuard>
#include <QToolButton>

namespace korva::orders {

// Passes the list's state to two modal forms, one for printing and one for the stock balance.
// Printing reads the remaining pages, collects the rows the grid shows, stores the chosen orders
// under the key and points the form's query at that key, so the key must be written before the
// form is shown. Each form is reachable through a global only while its method runs. The stock
// button is created only if the window lacks one, and the menu item clicks it, so a disabled
// button blocks the menu item as well.
void TF_DigitacaoPedido::wireRelatorios()
{
    if (!B_Pesquisa_Principal)
        B_Pesquisa_Principal = framework::addToolButton(ToolBar1, QStringLiteral("B_Pesquisa_Principal"), QString(), QString());
    B_Pesquisa_Principal->setText(QStringLiteral("Est&oque"));
    B_Pesquisa_Principal->setToolTip(QStringLiteral("Consulta saldo de estoque"));
    B_Pesquisa_Principal->setVisible(true);
    ui::onClick(B_Pesquisa_Principal, [this] { B_Pesquisa_PrincipalClick(); });
    QAction* estoque = framework::addMenuItem(this, PopupMenu1, QStringLiteral("Estoque1"), QStringLiteral("Estoque"));
    ui::onTrigger(estoque, [this] { B_Pesquisa_Principal->click(); });
}

void TF_DigitacaoPedido::B_PrintClick()
{
    // The grid's base listing is not this screen's printing.
    if (!MainTable->active() || MainTable->isEmpty())
        return;
    // Comes before the row number is taken and the rows are collected; otherwise orders on pages
    // not yet read would be left out.
    leRestante();
    // Record numbers start at 1 while row access starts at 0, hence the minus one further down:
    // record 5 is row 4.
    const int atual = MainTable->recNo();
    MainTable->disableControls();
    // The row is put back before the controls are enabled, so they do not show the moves in
    // between. This runs at the end of the method, after the form has closed.
    const auto restore = qScopeGuard([&] {
        MainTable->setRecNo(atual);
        MainTable->enableControls();
    });
    view_Pedido->setAllExpanded(false);
    // The rows the grid's filter shows, with their "Imprime" marks.
    const int sel = MainTable->fieldByName(QStringLiteral("SELECIONA")).index();
    std::vector<relatorio::LinhaMostrada> mostradas;
    for (int r : view_Pedido->shownRecords())
        mostradas.push_back({r, MainTable->valueAt(r, sel).toString() == QStringLiteral("1")});
    pedidosNaChave2(relatorio::linhasParaImprimir(mostradas, atual - 1));

    ui::FormPtr<TF_DigitacaoPedidoParametroRelatorio> form(ui::Form::create<TF_DigitacaoPedidoParametroRelatorio>(this));
    F_DigitacaoPedidoParametroRelatorio = form.get();
    const auto release = qScopeGuard([] { F_DigitacaoPedidoParametroRelatorio = nullptr; });
    // The field may be absent from the list's statement; the model is then an empty text. The
    // value is read by row number, so it does not depend on where the cursor stands now.
    db::Field* modelo = MainTable->findField(QStringLiteral("MODELO_IMPRESSAO_PEDIDO"));
    form->contexto.codigoEmpresa = empresaAtual();
    form->contexto.nomeEmpresa = ComboEmpresa->currentText();
    form->contexto.modeloImpressao = modelo ? MainTable->valueAt(atual - 1, modelo->index()).toString() : QString();
    form->contexto.consulta = origem == QStringLiteral("CO");
    // The filter replaces a marker in the query's text, so this must happen before the form is
    // shown and the marker must stay in that statement.
    core::SubstituiNoSQL(*form->Q_Pedidos, QStringLiteral("/*FILTRO*/"), relatorio::sql::filtroChave2());
    form->showModal();
}

void TF_DigitacaoPedido::B_Pesquisa_PrincipalClick()
{
    ui::FormPtr<TF_DigitacaoPedidoConsultaSaldo> form(ui::Form::create<TF_DigitacaoPedidoConsultaSaldo>(this));
    F_DigitacaoPedidoConsultaSaldo = form.get();
    // Declared after the form, so the global is cleared before the form is destroyed and never
    // points to a dead one.
    const auto release = qScopeGuard([] { F_DigitacaoPedidoConsultaSaldo = nullptr; });
    form->contexto.codigoEmpresa = empresaAtual();
    form->contexto.data = Data->date();
    form->contexto.regiaoVenda = RegVenda();
    form->contexto.equipeVenda = EqpVenda();
    form->showModal();
}

} // namespace korva::orders
