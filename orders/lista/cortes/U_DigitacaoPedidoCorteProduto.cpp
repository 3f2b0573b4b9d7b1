/*
 * Lets the user cut a quantity from the item on which the order detail currently stands. FormShow
 * fills the labels from that row and sets the input's decimals; the button, the menu item and a
 * key release all lead to btnCortarProdutoClick. That handler checks the input against the values
 * on screen, then has cortes::corta check and store the cut in the database. A refusal leaves the
 * form open, and success closes it.
 */
#include "orders/lista/cortes/U_DigitacaoPedidoCorteProduto.h"
#include "core/framework/NumEdit.h"
#include "core/framework/form_parts.h"
#include "orders/detalhe/U_DigitacaoPedidoDetalhe.h"
#include "orders/lista/cortes/cortes_banco.h"
#include "orders/lista/cortes/cortes_rules.h"
#include "platform/abort.h"
#include "platform/db/query.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/guard.h"
#include "platform/ui/value_format.h"
#include <QFormLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QPlainTextEdit>
#include <QToolButton>

namespace korva::orders {

TF_DigitacaoPedidoCorteProduto* F_DigitacaoPedidoCorteProduto = nullptr;

namespace {
constexpr int kMaxJustificativa = 100;
}

TF_DigitacaoPedidoCorteProduto::TF_DigitacaoPedidoCorteProduto(TF_DigitacaoPedidoDetalhe* detalhe)
    : TF_Single_Form5(detalhe), detalhe_(detalhe)
{
    setObjectName(QStringLiteral("F_DigitacaoPedidoCorteProduto"));
    setWindowTitle(QStringLiteral("Cortar Produto do Pedido"));
    resize(560, 360);
    btnCortarProduto = framework::addToolButton(ToolBar1, QStringLiteral("btnCortarProduto"), QStringLiteral("&Cortar Produto"),
                                                QStringLiteral("Cortar Produto"));
    // The menu item calls the handler directly instead of through the button, which is why the
    // handler tests the button's enabled state itself.
    ui::onTrigger(framework::addMenuItem(this, PopupMenu3, QStringLiteral("CortarProduto1"), QStringLiteral("Cortar Produto")),
                  [this] { btnCortarProdutoClick(); });

    auto* campos = new QWidget(this);
    auto* f = new QFormLayout(campos);
    auto rotulo = [&](const char* nome, const char* legenda) {
        auto* l = new QLabel(campos);
        l->setObjectName(QString::fromLatin1(nome));
        l->setTextInteractionFlags(Qt::TextSelectableByMouse);
        f->addRow(QString::fromUtf8(legenda), l);
        return l;
    };
    lblProduto = rotulo("lblProduto", "Produto");
    lblQuantidade = rotulo("lblQuantidade", "Quantidade");
    lblValorUnitario = rotulo("lblValorUnitario", "Valor Unitário");
    lblQuantidadeOriginal = rotulo("lblQuantidadeOriginal", "Quantidade Original");
    lblQuantidadeCortada = rotulo("lblQuantidadeCortada", "Quantidade Já Cortada");
    nedtQtdeCortar = new framework::TNumEdit(campos);
    nedtQtdeCortar->setObjectName(QStringLiteral("nedtQtdeCortar"));
    nedtQtdeCortar->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    nedtQtdeCortar->setShowSeparator(true);
    f->addRow(QStringLiteral("Quantidade à Cortar"), nedtQtdeCortar);
    mmJustificativa = new QPlainTextEdit(campos);
    mmJustificativa->setObjectName(QStringLiteral("mmJustificativa"));
    mmJustificativa->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    connect(mmJustificativa, &QPlainTextEdit::textChanged, this, [this] {
        const QString t = mmJustificativa->toPlainText();
        // setPlainText fires textChanged again; the second pass finds exactly 100 characters and
        // stops there. It also puts the cursor back at the start, so the cursor is moved to the
        // end for typing to continue.
        if (t.size() > kMaxJustificativa) {
            mmJustificativa->setPlainText(t.left(kMaxJustificativa));
            mmJustificativa->moveCursor(QTextCursor::End);
        }
    });
    f->addRow(QStringLiteral("Justificativa"), mmJustificativa);
    body()->addWidget(campos, 1);
    ui::onClick(btnCortarProduto, [this] { btnCortarProdutoClick(); });
}

// Reads the live current row of the detail's query, not a copy taken when the form opened, so the
// query must stay on the item while the form is in use.
db::Value TF_DigitacaoPedidoCorteProduto::item(const char* campo) const
{
    return detalhe_->Q_Item_Pedido->fieldByName(QString::fromLatin1(campo)).value();
}

void TF_DigitacaoPedidoCorteProduto::FormShow()
{
    TF_Single_Form5::FormShow();
    // Widgets are appended to the toolbar, so both buttons are taken out and added again to place
    // the cut before the exit button. Repeating this on a later show gives the same order.
    for (QWidget* w : {static_cast<QWidget*>(btnCortarProduto), static_cast<QWidget*>(B_Sair)}) {
        ToolBar1->layout()->removeWidget(w);
        framework::addToolBarWidget(ToolBar1, w);
    }
    // The unit kind picks both the display mask and the decimals accepted in the input, so
    // quantities are typed with the precision that belongs to the item.
    const cortes::FormatoQuantidade q = cortes::formatoQuantidade(item("TIPO_UNIDADE_MEDIDA").toString());
    const QString unidade = QStringLiteral(" ") + item("DESC_UNIDADE").toString();
    lblProduto->setText(item("CODIGO_PRODUTO").toString() + QStringLiteral(" - ") + item("NOME").toString());
    lblQuantidade->setText(ui::formatValue(item("QUANTIDADE"), q.mascara) + unidade);
    lblValorUnitario->setText(ui::formatValue(item("VALOR_UNITARIO"), QStringLiteral("###,##0.0000")));
    lblQuantidadeOriginal->setText(ui::formatValue(item("QUANTIDADE_ORIGINAL"), q.mascara) + unidade);
    lblQuantidadeCortada->setText(ui::formatValue(item("QUANTIDADE_CORTE"), q.mascara) + unidade);
    nedtQtdeCortar->setDecimals(q.decimais);
    nedtQtdeCortar->clear();
    nedtQtdeCortar->setFocus();
}

void TF_DigitacaoPedidoCorteProduto::btnCortarProdutoClick()
{
    if (!btnCortarProduto->isEnabled())
        return;
    const double corte = nedtQtdeCortar->value();
    const QString justificativa = mmJustificativa->toPlainText();
    // Shows the refusal, moves the focus to the control it names, if there is one, and aborts. The
    // callers have no return after it: they rely on abortAction leaving the handler, or the cut
    // would go ahead.
    auto recusa = [this](const cortes::Recusa& r) {
        ui::message(r.texto, r.titulo, r.tipo, {ui::Ok});
        if (!r.foco.isEmpty())
            if (auto* w = findChild<QWidget*>(r.foco))
                w->setFocus();
        abortAction();
    };
    // This first check uses the quantities the detail has loaded, which another user may have
    // changed since; it spares a database call when the input is plainly wrong.
    if (const auto r = cortes::recusaCorte(corte, justificativa, item("QUANTIDADE_ORIGINAL").toDouble(),
                                           item("QUANTIDADE_CORTE").toDouble()))
        recusa(*r);
    // checked again against the stored item once it is locked
    if (!cortes::corta(detalhe_->Q_Item_Pedido->database(), item("SEQUENCIAL_ITEM_PEDIDO"), corte, justificativa))
        recusa(cortes::corteAlemDoOriginal());
    close();
}

void TF_DigitacaoPedidoCorteProduto::FormKeyUp(int tecla)
{
    // click() does nothing on a disabled button, so the key follows the same condition as the
    // mouse.
    if (cortes::teclaCorta(tecla, nedtQtdeCortar->value(), mmJustificativa->toPlainText()))
        btnCortarProduto->click();
}

// Keys released in the controls reach the form (they use none of them).
void TF_DigitacaoPedidoCorteProduto::keyReleaseEvent(QKeyEvent* e)
{
    // A key held down sends repeated release events; these are skipped so that one press cannot
    // trigger the cut several times.
    if (!e->isAutoRepeat()) {
        const int tecla = e->key();
        ui::guarded(this, [&] { FormKeyUp(tecla); });
    }
    TF_Single_Form5::keyReleaseEvent(e);
}

} // namespace korva::orders
