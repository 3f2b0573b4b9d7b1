/*
 * Shows an order item's shipping criteria in a read-only grid and drives adding, changing and
 * deleting them through a dialog. Clicks pass the refusal rules first; for an add or a change the
 * item is then saved and the dialog works on the panel's query. That query's events fill the key,
 * clear the fields the kind does not use and check the quantity before a row is posted. Posts and
 * deletes feed back into the radios, which decide the stored kind and the visible columns. The
 * quantity check relies on values abreDialogo leaves on the form.
 */
#include "orders/items/criterio_expedicao_painel.h"
#include "core/shared_routines.h"
#include "orders/items/U_DigitacaoPedidoDetalheProduto.h"
#include "orders/items/U_DigitacaoPedidoDetalheProdutoCriterioExpedicao.h"
#include "orders/items/criterio_expedicao_rules.h"
#include "orders/items/criterio_expedicao_sql.h"
#include "platform/abort.h"
#include "platform/ui/data_grid.h"
#include "platform/ui/data_source.h"
#include "platform/ui/form.h"
#include "platform/ui/guard.h"
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace korva::orders {

namespace {

QToolButton* botao(QWidget* parent, QBoxLayout* l, const char* name, const char* caption)
{
    auto* b = new QToolButton(parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setText(QString::fromUtf8(caption));
    b->setToolTip(QString::fromUtf8(caption));
    l->addWidget(b);
    return b;
}

// Shows a refusal and focuses its control in the dialog open on the criteria (or in `janela`).
void mostra(const detalhe::PedidoRecusa& r, QWidget* janela)
{
    detalhe::mostraRecusa(r, [janela](const QString& nome) {
        QWidget* w = janela ? janela->findChild<QWidget*>(nome) : nullptr;
        // Returning false tells mostraRecusa that nothing took the focus: there is no window, no
        // control of that name, or one that is disabled or not on screen.
        if (!w || !w->isEnabled() || !w->isVisible())
            return false;
        w->setFocus(Qt::OtherFocusReason);
        return true;
    });
}

} // namespace

ShippingCriteriaPanel::ShippingCriteriaPanel(TF_DigitacaoPedidoDetalheProduto& form, QWidget* parent)
    : QWidget(parent), form_(form)
{
    setObjectName(QStringLiteral("pnlCriterioExpedicao"));
    Q_CriterioExpedicao = new db::Query(this);
    Q_CriterioExpedicao->setObjectName(QStringLiteral("Q_CriterioExpedicao"));
    Q_CriterioExpedicao->setSql(items::sql::criteriosExpedicao());
    // Edits are held in the query and written through the three statements of the update object
    // set below.
    Q_CriterioExpedicao->setCachedUpdates(true);
    Upd_CriterioExpedicao = items::sql::updCriterioExpedicao();
    Q_CriterioExpedicao->setUpdateObject(&Upd_CriterioExpedicao);
    DS_CriterioExpedicao = new ui::DataSource(this, Q_CriterioExpedicao);
    DS_CriterioExpedicao->setObjectName(QStringLiteral("DS_CriterioExpedicao"));

    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    auto* topo = new QHBoxLayout;
    topo->addWidget(new QLabel(QStringLiteral("Critério"), this));
    RBDataProducao = new QRadioButton(QStringLiteral("Data de Produção"), this);
    RBDataProducao->setObjectName(QStringLiteral("RBDataProducao"));
    // Production date is the starting kind, so a list without criteria begins with the date
    // columns showing.
    RBDataProducao->setChecked(true);
    RbDataValidade = new QRadioButton(QStringLiteral("Data de Validade"), this);
    RbDataValidade->setObjectName(QStringLiteral("RbDataValidade"));
    topo->addWidget(RBDataProducao);
    topo->addWidget(RbDataValidade);
    topo->addSpacing(20);
    B_Adiciona = botao(this, topo, "B_Adiciona", "Inclui Itens Pedido");
    B_Altera = botao(this, topo, "B_Altera", "Altera Itens Pedido");
    B_Exclui = botao(this, topo, "B_Exclui", "Exclui Itens Pedido");
    topo->addStretch();
    l->addLayout(topo);
    DBGrid1 = new ui::DataGrid(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setDataSource(DS_CriterioExpedicao);
    DBGrid1->setReadOnly(true);
    DBGrid1->addColumn(QStringLiteral("DATA_INICIAL"), QStringLiteral("Data Inicial"), 100).displayFormat = QStringLiteral("dd/mm/yyyy");
    DBGrid1->addColumn(QStringLiteral("DATA_FINAL"), QStringLiteral("Data Final"), 100).displayFormat = QStringLiteral("dd/mm/yyyy");
    DBGrid1->addColumn(QStringLiteral("QUANTIDADE"), QStringLiteral("Quantidade"), 100);
    DBGrid1->columnsChanged();
    DBGrid1->setMinimumHeight(110);
    l->addWidget(DBGrid1, 1);

    ui::onClick(B_Adiciona, [this] { b_adicionaClick(); });
    // The button handler and the grid's double click share b_alteraClick, which therefore has to
    // cope with an empty list itself.
    ui::onClick(B_Altera, [this] { b_alteraClick(); });
    ui::onClick(B_Exclui, [this] { B_ExcluiClick(); });
    connect(DBGrid1, &QAbstractItemView::doubleClicked, this, [this] { ui::guarded(this, [this] { b_alteraClick(); }); });
    // The clicked signal comes from the user, not from setChecked, so the radio changes made in
    // ConfiguraCriterioExpedicao do not come back through this connection; that method updates the
    // columns itself.
    for (QRadioButton* r : {RBDataProducao, RbDataValidade})
        connect(r, &QRadioButton::clicked, this, [this] { ConfiguraColunasCriterio(); });

    Q_CriterioExpedicao->afterInsert = [this](db::Query&) { Q_CriterioExpedicaoAfterInsert(); };
    Q_CriterioExpedicao->beforePost = [this](db::Query&) { Q_CriterioExpedicaoBeforePost(); };
    // Posting the first criterion locks the radios and deleting the last one frees them, hence the
    // same call after both events.
    Q_CriterioExpedicao->afterPost = [this](db::Query&) { ConfiguraCriterioExpedicao(); };
    Q_CriterioExpedicao->afterDelete = [this](db::Query&) { ConfiguraCriterioExpedicao(); };
}

db::Query& ShippingCriteriaPanel::item() const
{
    return *form_.MainTable;
}

// False means that neither radio is checked, which is the lot kind.
bool ShippingCriteriaPanel::criterioData() const
{
    return RBDataProducao->isChecked() || RbDataValidade->isChecked();
}

void ShippingCriteriaPanel::ConfiguraCriterioExpedicao()
{
    // Stays empty when the query is closed or has no rows, which radiosCriterio takes as "no
    // criteria yet". The kind is read from row 0, whichever row is current in the grid, so one
    // item's criteria are all treated as being of the first one's kind.
    std::optional<QString> primeiro;
    if (Q_CriterioExpedicao->active() && !Q_CriterioExpedicao->isEmpty()) {
        const db::Field& f = Q_CriterioExpedicao->fieldByName(QStringLiteral("CRITERIO"));
        const int coluna = f.index();
        primeiro = Q_CriterioExpedicao->valueAt(0, coluna).toString();
    }
    const items::RadiosCriterio r =
        items::radiosCriterio(primeiro, {true, RBDataProducao->isChecked(), RbDataValidade->isChecked()});
    // exclusive radios: unchecking both needs the group's exclusivity off for a moment
    RBDataProducao->setAutoExclusive(false);
    // For a first criterion of kind 'L' both radios must end up unchecked. With exclusivity on, Qt
    // would refuse to uncheck the checked one and the panel would still look like a date kind.
    RbDataValidade->setAutoExclusive(false);
    RBDataProducao->setChecked(r.producao);
    RbDataValidade->setChecked(r.validade);
    RBDataProducao->setAutoExclusive(true);
    RbDataValidade->setAutoExclusive(true);
    // (the radios are never opened where the criteria cannot be changed)
    RBDataProducao->setEnabled(r.habilitados && B_Adiciona->isEnabled());
    // The state of B_Adiciona stands for the right to change criteria: where it is disabled the
    // radios stay disabled, even when the list is empty.
    RbDataValidade->setEnabled(r.habilitados && B_Adiciona->isEnabled());
    ConfiguraColunasCriterio();
}

// Columns are addressed by position, in the order the constructor adds them: 0 and 1 are the
// dates, 2 is the quantity. Either the dates or the quantity show, not both. A new column placed
// before these would shift the indexes.
void ShippingCriteriaPanel::ConfiguraColunasCriterio()
{
    const bool datas = criterioData();
    DBGrid1->column(0).visible = datas;
    DBGrid1->column(1).visible = datas;
    DBGrid1->column(2).visible = !datas;
    DBGrid1->columnsChanged();
}

// Closes and reopens the query, since the parameter has to be set before opening to list another
// item. The radios are not adjusted here; that takes a separate call to
// ConfiguraCriterioExpedicao.
void ShippingCriteriaPanel::AtualizaCriteriosExpedicao()
{
    Q_CriterioExpedicao->close();
    Q_CriterioExpedicao->paramByName(QStringLiteral("SEQUENCIAL_ITEM_PEDIDO"))
        .setValue(item().fieldByName(QStringLiteral("SEQUENCIAL_ITEM_PEDIDO")).value());
    Q_CriterioExpedicao->open();
}

// Since abortAction ends the action, a handler may put its next step right after executa and rely
// on the rule having passed.
void ShippingCriteriaPanel::executa(const std::function<void()>& regra)
{
    try {
        regra();
    } catch (const detalhe::PedidoRecusado& r) {
        mostra(r.recusa, &form_);
        abortAction();
    }
}

void ShippingCriteriaPanel::gravaItem()
{
    form_.gravaItemEmEdicao();
}

// Callers run their refusal rules before coming here, because the item is saved on the way in. The
// dialog receives criterioData as a callable, so it asks for the kind when it needs it instead of
// keeping a copy.
void ShippingCriteriaPanel::abreDialogo(bool novo)
{
    ui::FormPtr<TF_DigitacaoPedidoDetalheProdutoCriterioExpedicao> dialogo(
        ui::Form::create<TF_DigitacaoPedidoDetalheProdutoCriterioExpedicao>(&form_, DS_CriterioExpedicao,
                                                                             [this] { return criterioData(); }));
    F_DigitacaoPedidoDetalheProdutoCriterioExpedicao = dialogo.get();
    gravaItem();
    // The limit is read from the database after gravaItem, so it reflects the quantity just saved.
    // Q_CriterioExpedicaoBeforePost compares against it.
    form_.quantidade_pedido = items::sql::quantidadeItemUnidades(item().fieldByName(QStringLiteral("SEQUENCIAL_ITEM_PEDIDO")).value());
    if (novo) {
        // 0 marks a new criterion and 1 a change; the check before posting uses it to decide
        // whether an old quantity is taken back.
        form_.situacao_alteracao = 0;
        dialogo->NovoRegistro(*Q_CriterioExpedicao);
        // Reopened so that the list shows the rows as stored, in the order of the statement.
        AtualizaCriteriosExpedicao();
    } else {
        form_.situacao_alteracao = 1;
        dialogo->AlteraRegistro(*Q_CriterioExpedicao);
    }
}

void ShippingCriteriaPanel::b_adicionaClick()
{
    executa([this] { items::recusaCriterioCampanha(item().fieldByName(QStringLiteral("ID_CAMPANHA_FIFO")).value()); });
    abreDialogo(true);
}

void ShippingCriteriaPanel::b_alteraClick()
{
    if (!Q_CriterioExpedicao->active() || Q_CriterioExpedicao->isEmpty())
        return;
    executa([this] {
        items::recusaCriterioAutomatico(Q_CriterioExpedicao->fieldByName(QStringLiteral("AUTOMATICO")).value(),
                                        items::AcaoCriterio::Alterar);
        items::recusaCriterioCampanha(item().fieldByName(QStringLiteral("ID_CAMPANHA_FIFO")).value());
    });
    // The stored quantity has to be remembered before the dialog opens, as the field will hold the
    // typed value by the time the row is posted. Null counts as 0.
    form_.peso_anterior = Q_CriterioExpedicao->fieldByName(QStringLiteral("QUANTIDADE")).isNull()
                              ? 0.0
                              : Q_CriterioExpedicao->fieldByName(QStringLiteral("QUANTIDADE")).asFloat();
    abreDialogo(false);
}

void ShippingCriteriaPanel::B_ExcluiClick()
{
    if (!Q_CriterioExpedicao->active() || Q_CriterioExpedicao->isEmpty())
        return;
    // Deleting checks the automatic flag alone; the item's campaign does not stop it, and the item
    // is not saved first.
    executa([this] {
        items::recusaCriterioAutomatico(Q_CriterioExpedicao->fieldByName(QStringLiteral("AUTOMATICO")).value(),
                                        items::AcaoCriterio::Excluir);
    });
    ui::FormPtr<TF_DigitacaoPedidoDetalheProdutoCriterioExpedicao> dialogo(
        ui::Form::create<TF_DigitacaoPedidoDetalheProdutoCriterioExpedicao>(&form_, DS_CriterioExpedicao,
                                                                             [this] { return criterioData(); }));
    dialogo->ExcluiRegistro(*Q_CriterioExpedicao);
    AtualizaCriteriosExpedicao();
}

// Gives a new row its key from the sequence and ties it to the current item as soon as it is
// started, before the dialog's values are entered.
void ShippingCriteriaPanel::Q_CriterioExpedicaoAfterInsert()
{
    db::Query& q = *Q_CriterioExpedicao;
    q.fieldByName(QStringLiteral("ID_CRITERIO_EXPEDICAO"))
        .setValue(db::Value(qint64(core::ProximoValorSequencia(QStringLiteral("Korva_Ven.SQ_Criterio_Expedicao")))));
    q.fieldByName(QStringLiteral("SEQUENCIAL_ITEM_PEDIDO")).setValue(item().fieldByName(QStringLiteral("SEQUENCIAL_ITEM_PEDIDO")).value());
}

// Runs on each post, new or changed. It stamps the user, leaves the fields of one kind only,
// derives the kind from the radios and, for items in units, refuses a total above the item's
// quantity. An abort here keeps the row from being posted.
void ShippingCriteriaPanel::Q_CriterioExpedicaoBeforePost()
{
    db::Query& q = *Q_CriterioExpedicao;
    q.fieldByName(QStringLiteral("USUARIO_CRIACAO")).setAsString(core::RetornaUsuario());
    if (criterioData()) {
        // A date criterion keeps no lot number and a lot criterion keeps no dates, whatever was
        // typed earlier in the hidden fields.
        q.fieldByName(QStringLiteral("NUMERO_LOTE")).clear();
    } else {
        q.fieldByName(QStringLiteral("DATA_INICIAL")).clear();
        q.fieldByName(QStringLiteral("DATA_FINAL")).clear();
    }
    q.fieldByName(QStringLiteral("CRITERIO")).setAsString(items::tipoCriterio(RBDataProducao->isChecked(), RbDataValidade->isChecked()));
    const QString tipo = item().fieldByName(QStringLiteral("TIPO_UNIDADE_MEDIDA")).asString();
    // Items in other units leave here, which also spares them the database read of the stored
    // total.
    if (tipo.trimmed() != QLatin1String("U"))
        return;
    // a change takes back the stored quantity of the criterion itself (a new one, also one started
    // by the dialog's "&Novo" after a change, takes back nothing)
    const bool alterando = form_.situacao_alteracao == 1 && q.state() == db::DataSetState::Edit;
    const db::Field& digitada = q.fieldByName(QStringLiteral("QUANTIDADE"));
    // With 30 stored, a criterion changed from 10 to 15 gives 30 - 10 + 15 = 35. Without taking
    // back the 10 it would count twice, as 45, and an item of 40 would be refused.
    const double total = items::totalCriterios(
        items::sql::quantidadeCriterios(item().fieldByName(QStringLiteral("SEQUENCIAL_ITEM_PEDIDO")).value()),
        alterando ? std::optional<double>(form_.peso_anterior) : std::nullopt, digitada.isNull() ? 0.0 : digitada.asFloat());
    try {
        items::validaQuantidadeCriterio(tipo, total, form_.quantidade_pedido);
    } catch (const detalhe::PedidoRecusado& r) {
        // The focus goes to a control of the criterion dialog, not of the item form, because that
        // is where the quantity was typed.
        mostra(r.recusa, F_DigitacaoPedidoDetalheProdutoCriterioExpedicao);
        abortAction();
    }
}

} // namespace korva::orders
