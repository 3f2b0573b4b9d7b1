/*
 * Lets the user fill in one shipping criterion on the current row of MainTable through data-bound
 * edits. Showing the form gives an inserted row its default dates, then asks a callback whether
 * the date panel applies. That panel's visibility is later read back by the save, so it decides
 * both what the user sees and which checks run. Both save buttons pass through the same check
 * before the base form stores anything.
 */
#include "orders/items/U_DigitacaoPedidoDetalheProdutoCriterioExpedicao.h"
#include "orders/items/criterio_expedicao_rules.h"
#include "platform/abort.h"
#include "platform/ui/data_controls.h"
#include "platform/ui/data_source.h"
#include "platform/ui/field_controls.h"
#include <QDate>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>

namespace korva::orders {

// The constructor does not assign this pointer; the destructor resets it when it points at the
// form being destroyed.
TF_DigitacaoPedidoDetalheProdutoCriterioExpedicao* F_DigitacaoPedidoDetalheProdutoCriterioExpedicao = nullptr;

namespace {

// Returns a panel whose form layout comes back through `layout`. The layout belongs to the panel,
// so the caller only borrows it to add rows.
QWidget* painel(QWidget* parent, const char* name, QFormLayout*& layout)
{
    auto* w = new QWidget(parent);
    w->setObjectName(QString::fromLatin1(name));
    layout = new QFormLayout(w);
    layout->setContentsMargins(0, 0, 0, 0);
    return w;
}

} // namespace

TF_DigitacaoPedidoDetalheProdutoCriterioExpedicao::TF_DigitacaoPedidoDetalheProdutoCriterioExpedicao(
    QWidget* owner, ui::DataSource* ds, std::function<bool()> criterioData)
    : TF_DetailGrid5(owner), criterioData_(std::move(criterioData))
{
    setObjectName(QStringLiteral("F_DigitacaoPedidoDetalheProdutoCriterioExpedicao"));
    setWindowTitle(QStringLiteral("Detalhes Critério Expedição"));
    resize(380, 220);
    QFormLayout* l = nullptr;
    // `l` is reused for the second panel, so the date rows must be added before painel runs again
    // and redirects it.
    pnlData = painel(this, "pnlData", l);
    edtDataInicial = ui::dataEdit(pnlData, QStringLiteral("edtDataInicial"), ds, QStringLiteral("DATA_INICIAL"), 110);
    edtDataFinal = ui::dataEdit(pnlData, QStringLiteral("edtDataFinal"), ds, QStringLiteral("DATA_FINAL"), 110);
    edtDataInicial->dateOnly = edtDataFinal->dateOnly = true;
    l->addRow(QStringLiteral("Data Inicial"), edtDataInicial);
    l->addRow(QStringLiteral("Data Final"), edtDataFinal);
    body()->addWidget(pnlData);
    pnlNumeroLote = painel(this, "pnlNumeroLote", l);
    edtNumeroLote = ui::dataEdit(pnlNumeroLote, QStringLiteral("edtNumeroLote"), ds, QStringLiteral("NUMERO_LOTE"), 160);
    l->addRow(QStringLiteral("Número Lote"), edtNumeroLote);
    body()->addWidget(pnlNumeroLote);
    // The quantity sits outside both named panels, so hiding either one leaves it on screen.
    auto* q = new QWidget(this);
    auto* lq = new QFormLayout(q);
    lq->setContentsMargins(0, 0, 0, 0);
    edtQuantidade = ui::dataEdit(q, QStringLiteral("edtQuantidade"), ds, QStringLiteral("QUANTIDADE"), 110);
    lq->addRow(QStringLiteral("Quantidade"), edtQuantidade);
    body()->addWidget(q);
    body()->addStretch();
}

TF_DigitacaoPedidoDetalheProdutoCriterioExpedicao::~TF_DigitacaoPedidoDetalheProdutoCriterioExpedicao()
{
    // The comparison keeps one instance's destruction from clearing a pointer that already refers
    // to another.
    if (F_DigitacaoPedidoDetalheProdutoCriterioExpedicao == this)
        F_DigitacaoPedidoDetalheProdutoCriterioExpedicao = nullptr;
}

void TF_DigitacaoPedidoDetalheProdutoCriterioExpedicao::FormShow()
{
    TF_DetailGrid5::FormShow();
    if (MainTable && MainTable->state() == db::DataSetState::Insert && !pnlData->isHidden()) {
        // A null QTime with a valid date gives midnight, so both ends start as the same day at
        // 00:00, a one-day range.
        const db::Value hoje(QDateTime(QDate::currentDate(), QTime()));
        MainTable->fieldByName(QStringLiteral("DATA_INICIAL")).setValue(hoje);
        MainTable->fieldByName(QStringLiteral("DATA_FINAL")).setValue(hoje);
    }
    pnlData->setVisible(criterioData_());
}

void TF_DigitacaoPedidoDetalheProdutoCriterioExpedicao::validaGravacao()
{
    // what is typed in the focused edit counts
    if (auto* dc = dynamic_cast<ui::DataControl*>(activeControl()))
        dc->updateRecord();
    items::DialogoCriterio d;
    // isHidden reads the panel's own flag, whereas isVisible would also depend on its ancestors
    // being shown.
    d.painelData = !pnlData->isHidden();
    d.painelLote = !pnlNumeroLote->isHidden();
    d.dataInicial = MainTable->fieldByName(QStringLiteral("DATA_INICIAL")).value();
    d.dataFinal = MainTable->fieldByName(QStringLiteral("DATA_FINAL")).value();
    d.numeroLote = MainTable->fieldByName(QStringLiteral("NUMERO_LOTE")).asString();
    try {
        items::validaDialogoCriterio(d);
    } catch (const detalhe::PedidoRecusado& r) {
        // The refusal carries a control's objectName. Returning false means it is missing,
        // disabled or not visible, for example inside a hidden panel, and the focus stays where it
        // was.
        detalhe::mostraRecusa(r.recusa, [this](const QString& nome) {
            auto* w = findChild<QWidget*>(nome);
            if (!w || !w->isEnabled() || !w->isVisible())
                return false;
            w->setFocus(Qt::OtherFocusReason);
            return true;
        });
        abortAction();
    }
}

void TF_DigitacaoPedidoDetalheProdutoCriterioExpedicao::B_NovoClick()
{
    // "&Novo" saves the criterion as "&Grava" does: the same checks first
    validaGravacao();
    TF_DetailGrid5::B_NovoClick();
}

void TF_DigitacaoPedidoDetalheProdutoCriterioExpedicao::B_GravaClick()
{
    // The check must come first: a refusal aborts here, so the base save is not reached.
    validaGravacao();
    TF_DetailGrid5::B_GravaClick();
}

} // namespace korva::orders
