// The order detail's item actions: add, change and delete through the item entry, the grid's
// popup menu and double click, the lock of the client and representative once the order has
// items, and the cut buttons with their dispatch check.
#include "orders/detalhe/U_DigitacaoPedidoDetalhe.h"
#include "orders/detalhe/acoes_item_rules.h"
#include "orders/detalhe/acoes_item_sql.h"
#include "orders/detalhe/detalhe_widgets.h"
#include "orders/items/U_DigitacaoPedidoDetalheProduto.h"
#include "orders/lista/U_DigitacaoPedido.h"
#include "platform/abort.h"
#include "platform/ui/data_controls.h"
#include "platform/ui/data_grid.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/guard.h"
#include <QGroupBox>
#include <QKeyEvent>
#include <QMenu>
#include <QScopeGuard>
#include <QToolButton>
#include <QVBoxLayout>

namespace korva::orders {

namespace {

bool editandoOuInserindo(const db::Query& q)
{
    return q.state() == db::DataSetState::Edit || q.state() == db::DataSetState::Insert;
}

// The popup menu's shortcuts while the items grid has the focus: they win over the form's own
// (its "&Novo" also takes Insert), as the grid's menu did.
class AtalhosGrade : public QObject {
public:
    AtalhosGrade(QObject* parent, QMenu* menu) : QObject(parent), menu_(menu) {}

protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() != QEvent::ShortcutOverride && e->type() != QEvent::KeyPress)
            return QObject::eventFilter(o, e);
        const QKeySequence tecla(static_cast<QKeyEvent*>(e)->keyCombination());
        for (QAction* a : menu_->actions()) {
            if (a->shortcut().isEmpty() || a->shortcut() != tecla || !a->isVisible())
                continue;
            if (e->type() == QEvent::ShortcutOverride) {
                e->accept();
            } else if (a->isEnabled()) {
                a->trigger();
            }
            return true;
        }
        return QObject::eventFilter(o, e);
    }

private:
    QMenu* menu_;
};

} // namespace

// The action buttons beside the items grid that come after add, change and delete, and the grid's
// popup menu.
void TF_DigitacaoPedidoDetalhe::criaAcoesItem(QWidget* tab, QVBoxLayout* lado)
{
    auto botao = [&](QWidget* pai, const char* nome, const char* dica) {
        auto* b = new QToolButton(pai);
        b->setObjectName(QString::fromLatin1(nome));
        b->setText(QString::fromUtf8(dica));
        b->setToolTip(QString::fromUtf8(dica));
        b->setEnabled(false);
        return b;
    };
    // The cuts (U_DigitacaoPedidoDetalhe_cortes.cpp).
    btnListaCortesProdutos = botao(tab, "btnListaCortesProdutos", "Lista de Cortes de Produtos");
    btnCortarProdutoPedido = botao(tab, "btnCortarProdutoPedido", "Cortar Produto do Pedido");
    lado->addWidget(btnListaCortesProdutos);
    lado->addWidget(btnCortarProdutoPedido);
    // The return bulletin's actions: shown for an order opened from a bulletin.
    gbAdicionaItensBO = new QGroupBox(tab);
    gbAdicionaItensBO->setObjectName(QStringLiteral("gbAdicionaItensBO"));
    auto* lb = new QVBoxLayout(gbAdicionaItensBO);
    B_AdicionaItens = botao(gbAdicionaItensBO, "B_AdicionaItens", "Inclui Produto do Boletim de Ocorrência");
    b_Composicao = botao(gbAdicionaItensBO, "b_Composicao", "Inclui Produto Composição");
    lb->addWidget(B_AdicionaItens);
    lb->addWidget(b_Composicao);
    gbAdicionaItensBO->hide();
    lado->addWidget(gbAdicionaItensBO);

    PopupMenu5 = new QMenu(this);
    PopupMenu5->setObjectName(QStringLiteral("PopupMenu5"));
    auto item = [this](const char* nome, const char* texto, const QKeySequence& tecla = {}) {
        auto* a = PopupMenu5->addAction(QString::fromUtf8(texto));
        a->setObjectName(QString::fromLatin1(nome));
        a->setShortcut(tecla);
        a->setShortcutContext(Qt::WidgetShortcut);
        return a;
    };
    ui::onTrigger(item("Adiciona5", "&Adiciona", QKeySequence(Qt::Key_Insert)), [this] { B_AdicionaClick(); });
    item("Modifica5", "&Modifica", QKeySequence(Qt::CTRL | Qt::Key_Return));   // no action of its own
    ui::onTrigger(item("Exclui5", "Exclui", QKeySequence(Qt::CTRL | Qt::Key_Delete)), [this] { B_ExcluiClick(); });
    ui::onTrigger(item("ListaCortes5", "Lista de Cortes de Produtos"), [this] { btnListaCortesProdutosClick(); });
    ui::onTrigger(item("CortarProduto5", "Cortar Produto"), [this] { btnCortarProdutoPedidoClick(); });
    item("AdicionaItensBO5", "Incluir Produto do Boletim Ocorrência");
    item("Composicao5", "Incluir Produto Composição");

    cxGridItens->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(cxGridItens, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& p) { PopupMenu5->popup(cxGridItens->viewport()->mapToGlobal(p)); });
    cxGridItens->installEventFilter(new AtalhosGrade(this, PopupMenu5));
    connect(cxGridItens, &QAbstractItemView::doubleClicked, this,
            [this](const QModelIndex&) { ui::guarded(this, [this] { B_AlteraClick(); }); });
    ui::onClick(btnIncluiItem, [this] { B_AdicionaClick(); });
    ui::onClick(btnAlteraItem, [this] { B_AlteraClick(); });
    ui::onClick(btnExcluiItem, [this] { B_ExcluiClick(); });
    ui::onClick(btnListaCortesProdutos, [this] { btnListaCortesProdutosClick(); });
    ui::onClick(btnCortarProdutoPedido, [this] { btnCortarProdutoPedidoClick(); });
    criaAcoesBoletim();
}

// Opening: the cut buttons and their entries where the company cuts automatically, the bulletin
// panel and its entries for an order opened from a return bulletin.
void TF_DigitacaoPedidoDetalhe::mostraAcoesItem()
{
    TF_DigitacaoPedido& l = lista();
    const bool cortes = l.Q_Parametros->active() && !l.Q_Parametros->isEmpty() &&
                        l.Q_Parametros->fieldByName(QStringLiteral("CORTE_AUTOMATICO_PEDIDO")).asInteger() != 0;
    const bool boletim = l.origem == QLatin1String("BO");
    for (QToolButton* b : {btnListaCortesProdutos, btnCortarProdutoPedido}) {
        b->setVisible(cortes);
        b->setEnabled(cortes);
    }
    gbAdicionaItensBO->setVisible(boletim);
    for (QAction* a : PopupMenu5->actions()) {
        const QString n = a->objectName();
        if (n == QLatin1String("ListaCortes5") || n == QLatin1String("CortarProduto5")) {
            a->setVisible(cortes);
            a->setEnabled(cortes);
        }
        else if (n == QLatin1String("AdicionaItensBO5") || n == QLatin1String("Composicao5"))
            a->setVisible(boletim);
    }
}

// One item action at a time: a click while one runs does nothing.
void TF_DigitacaoPedidoDetalhe::executaAcaoItem(const std::function<void()>& acao)
{
    if (acaoItemEmCurso_)
        return;
    acaoItemEmCurso_ = true;
    const auto fim = qScopeGuard([this] { acaoItemEmCurso_ = false; });
    acao();
}

// The item entry, owned by the detail, while `f` works with it; freed afterwards, also on failure.
void TF_DigitacaoPedidoDetalhe::comEntradaItem(const std::function<void(TF_DigitacaoPedidoDetalheProduto&)>& f)
{
    ui::FormPtr<TF_DigitacaoPedidoDetalheProduto> entrada(ui::Form::create<TF_DigitacaoPedidoDetalheProduto>(this));
    F_DigitacaoPedidoDetalheProduto = entrada.get();
    const auto fim = qScopeGuard([] { F_DigitacaoPedidoDetalheProduto = nullptr; });
    f(*entrada);
}

void TF_DigitacaoPedidoDetalhe::B_AdicionaClick()
{
    executaAcaoItem([this] {
        // The items are read again whatever happened (nothing typed, a failure).
        const auto reabre = qScopeGuard([this] {
            try {
                reabreItens();
                travaPartesPorItens();
            } catch (const std::exception& e) {
                ui::message(QString::fromUtf8(e.what()), QStringLiteral("Erro"), ui::MsgKind::Error, {ui::Ok});
            }
        });
        const bool mix = F_DigitacaoPedido && lista().vExibirQtdeNegociadaMixProduto;
        auto* prevista = findChild<ui::DBEdit*>(QStringLiteral("DBQuantidadePrevista"));
        if (const auto recusa = detalhe::recusaAdicionaItem(mix, prevista ? prevista->text() : QString())) {
            ui::information(*recusa);
            abortAction();
        }
        Visualiza_Descontos();
        if (!btnIncluiItem->isEnabled())
            return;
        if (editandoOuInserindo(*MainTable)) {
            modifica_item = false;
            TF_DetailGrid5::Grava();
            MainTable->edit();
        }
        Q_Item_Pedido->cancelUpdates();
        comEntradaItem([this](TF_DigitacaoPedidoDetalheProduto& e) { e.NovoRegistro(*Q_Item_Pedido); });
    });
}

void TF_DigitacaoPedidoDetalhe::B_AlteraClick()
{
    executaAcaoItem([this] {
        if (Q_Item_Pedido->isEmpty() || !btnAlteraItem->isEnabled())
            return;
        if (editandoOuInserindo(*MainTable)) {
            modifica_item = true;
            if (alterarPedido())
                TF_DetailGrid5::Grava();
            else
                MainTable->cancel();
            MainTable->edit();
        }
        comEntradaItem([this](TF_DigitacaoPedidoDetalheProduto& e) { e.AlteraRegistro(*Q_Item_Pedido); });
        reabreItens();
    });
}

void TF_DigitacaoPedidoDetalhe::B_ExcluiClick()
{
    executaAcaoItem([this] {
        if (Q_Item_Pedido->isEmpty() || !btnExcluiItem->isEnabled())
            return;
        if (editandoOuInserindo(*MainTable)) {
            TF_DetailGrid5::Grava();
            MainTable->edit();
        }
        comEntradaItem([this](TF_DigitacaoPedidoDetalheProduto& e) { e.ExcluiRegistro(*Q_Item_Pedido, true); });
        reabreItens();
    });
}

// The representative and client may change only while the order has no item.
void TF_DigitacaoPedidoDetalhe::travaPartesPorItens()
{
    const detalhe::TravaPartesItens t = detalhe::travaPartesItens(!Q_Item_Pedido->isEmpty(), vFiltro_digitacao_pedido,
                                                                  vRepresentanteDigitando, vTipoRepresentante);
    for (ui::DBEdit* e : {DBEdit1, DBEdit4}) {
        e->setEnabled(t.editsHabilitados);
        detalhe::setGrey(e, !t.editsHabilitados);
    }
    B_Cliente->setEnabled(t.clienteHabilitado);
    b_representante->setEnabled(t.representanteHabilitado);
}

bool TF_DigitacaoPedidoDetalhe::VerificaItemEmExpedicao(const db::Value& sequencialItemPedido)
{
    const auto recusa = detalhe::recusaCorteItem(detalhe::sql::itemParaCorte(sequencialItemPedido));
    if (recusa)
        ui::information(*recusa);
    return !recusa;
}

} // namespace korva::orders
