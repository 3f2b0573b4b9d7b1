/*
 * Builds the export tab of the item form and manages the entry notes an order item refers to for
 * indirect export. The order category's configuration decides whether the tab and its group
 * appear; when the group does, the references of the current item are opened. The buttons save the
 * item, run the dialog on the shared query and reopen the list, while the query's events fill and
 * check each row. A last check compares the exported total with the item's weight. leConfiguracao
 * has to run before ConfiguraAbaExportacao, which uses what it stored.
 */
#include "orders/items/exportacao_aba.h"
#include "core/shared_routines.h"
#include "orders/detalhe/U_DigitacaoPedidoDetalhe.h"
#include "orders/items/U_DigitacaoPedidoDetalheProduto.h"
#include "orders/items/U_DigitacaoPedidoDetalheProdutoExportacao.h"
#include "orders/items/exportacao_rules.h"
#include "platform/abort.h"
#include "platform/ui/data_controls.h"
#include "platform/ui/data_grid.h"
#include "platform/ui/data_source.h"
#include "platform/ui/field_controls.h"
#include "platform/ui/form.h"
#include "platform/ui/guard.h"
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace korva::orders {

namespace {

// The parent must already have a layout, since the button is added to it directly.
QToolButton* botao(QWidget* parent, const char* name, const char* caption)
{
    auto* b = new QToolButton(parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setText(QString::fromUtf8(caption));
    b->setToolTip(QString::fromUtf8(caption));
    parent->layout()->addWidget(b);
    return b;
}

// Returns false without moving the focus if the control is missing, disabled or not on screen, so
// the caller knows that the name led nowhere.
bool focaEm(QWidget* janela, const QString& nome)
{
    QWidget* w = janela ? janela->findChild<QWidget*>(nome) : nullptr;
    if (!w || !w->isEnabled() || !w->isVisible())
        return false;
    w->setFocus(Qt::OtherFocusReason);
    return true;
}

} // namespace

IndirectExportTab::IndirectExportTab(TF_DigitacaoPedidoDetalheProduto& form, TF_DigitacaoPedidoDetalhe& detalhe)
    : QObject(&form), form_(form), detalhe_(detalhe)
{
    setObjectName(QStringLiteral("IndirectExportTab"));
    Q_ItemPedidoExportacao = new db::Query(this);
    Q_ItemPedidoExportacao->setObjectName(QStringLiteral("Q_ItemPedidoExportacao"));
    Q_ItemPedidoExportacao->setSql(items::sql::itensPedidoExportacao());
    Q_ItemPedidoExportacao->setCachedUpdates(true);
    Upd_ItemPedidoExportacao = items::sql::updItemPedidoExportacao();
    Q_ItemPedidoExportacao->setUpdateObject(&Upd_ItemPedidoExportacao);
    DS_ItemPedidoExportacao = new ui::DataSource(this, Q_ItemPedidoExportacao);
    DS_ItemPedidoExportacao->setObjectName(QStringLiteral("DS_ItemPedidoExportacao"));

    QWidget* aba = form.TabSheetExport;
    // The cast is not checked at run time: the form must have given this tab a QVBoxLayout before
    // the object is created.
    auto* l = static_cast<QVBoxLayout*>(aba->layout());
    ui::DataSource* dsItem = detalhe.DSQ_Item_Pedido;
    auto* topo = new QHBoxLayout;
    topo->addWidget(new QLabel(QStringLiteral("Produto"), aba));
    topo->addWidget(ui::dataEdit(aba, QStringLiteral("lbNomeExportacao"), dsItem, QStringLiteral("NOME"), 0, true), 1);
    topo->addWidget(new QLabel(QStringLiteral("Quantidade"), aba));
    lblQuantExpt = new QLabel(aba);
    lblQuantExpt->setObjectName(QStringLiteral("lblQuantExpt"));
    lblpesoexpr = new QLabel(aba);
    lblpesoexpr->setObjectName(QStringLiteral("lblpesoexpr"));
    topo->addWidget(lblQuantExpt);
    topo->addWidget(lblpesoexpr);
    topo->addSpacing(20);
    auto* drawnback = ui::dataEdit(aba, QStringLiteral("edtDrawnback"), dsItem, QStringLiteral("NUMERO_DRAWNBACK"), 140);
    auto* rotulo = new QLabel(QStringLiteral("Drawnback"), aba);
    rotulo->setBuddy(drawnback);
    topo->addWidget(rotulo);
    topo->addWidget(drawnback);
    // Index 0 puts the product line on top of whatever the form already placed in the tab; the
    // group goes in at index 1 further down, right below it.
    l->insertLayout(0, topo);

    gbExportacaoIndireta = new QGroupBox(QStringLiteral("Nota Entrada Referenciada (Exportação Indireta)"), aba);
    gbExportacaoIndireta->setObjectName(QStringLiteral("gbExportacaoIndireta"));
    auto* g = new QVBoxLayout(gbExportacaoIndireta);
    QWidget* botoes = form.Panel5expindireta;
    // The form's button panel is moved into the group: it leaves the tab's layout before it gets
    // its new parent and joins the group's layout. Hiding the group then hides the buttons too.
    l->removeWidget(botoes);
    botoes->setParent(gbExportacaoIndireta);
    g->addWidget(botoes);
    btnincluiNEEXP = botao(botoes, "btnincluiNEEXP", "Inclui Nota Referenciada");
    btnAlteraItemExp = botao(botoes, "btnAlteraItemExp", "Altera Nota Relacionada de exportação");
    btnexcluiItemExp = botao(botoes, "btnexcluiItemExp", "Exclui Nota Relacionada de Exportação");
    static_cast<QBoxLayout*>(botoes->layout())->addStretch();
    DBGridExportacao = new ui::DataGrid(gbExportacaoIndireta);
    DBGridExportacao->setObjectName(QStringLiteral("DBGridExportacao"));
    DBGridExportacao->setDataSource(DS_ItemPedidoExportacao);
    DBGridExportacao->setReadOnly(true);
    for (auto [campo, titulo, largura] : std::initializer_list<std::tuple<const char*, const char*, int>>{
             {"ESPECIE", "Espécie", 60}, {"SERIE", "Série", 50}, {"NOTA_ENTRADA", "Documento", 80},
             {"FORNECEDOR", "Fornecedor", 280}, {"DATA_ENTRADA", "Emissão", 90}, {"QUANTIDADE", "Qtd. Compra", 100},
             {"QUANTIDADE_EXPORTADA", "Qtd. Exportada", 100}, {"NUMERO_RE", "Nro. RE", 120}})
        DBGridExportacao->addColumn(QString::fromLatin1(campo), QString::fromUtf8(titulo), largura);
    // Positions follow the list above: 6 is QUANTIDADE_EXPORTADA, which gets the footer total, and
    // 4 is DATA_ENTRADA. Reordering the list means changing both numbers.
    ui::GridColumn& exportada = DBGridExportacao->column(6);
    exportada.footerSum = true;
    exportada.footerFormat = QStringLiteral(" ,0.000;- ,0.000");
    DBGridExportacao->column(4).displayFormat = QStringLiteral("dd/mm/yyyy");
    DBGridExportacao->columnsChanged();
    DBGridExportacao->setFooterVisible(true);
    g->addWidget(DBGridExportacao, 1);
    l->insertWidget(1, gbExportacaoIndireta, 1);

    // One dialog is created here and reused for each add, change and delete. Product code and item
    // key are passed as callables because the current item changes during the dialog's life;
    // copies taken now would go stale.
    dialogo = ui::Form::create<TF_DigitacaoPedidoDetalheProdutoExportacao>(
        &form, DS_ItemPedidoExportacao,
        TF_DigitacaoPedidoDetalheProdutoExportacao::Item{
            [this] { return form_.Codigo_Produto->text().trimmed(); },
            [this] { return campoItem("SEQUENCIAL_ITEM_PEDIDO"); }});
    F_DigitacaoPedidoDetalheProdutoExportacao = dialogo;

    ui::onClick(btnincluiNEEXP, [this] { btnincluiNEEXPClick(); });
    ui::onClick(btnAlteraItemExp, [this] { btnAlteraItemExpClick(); });
    ui::onClick(btnexcluiItemExp, [this] { btnexcluiItemExpClick(); });
    // The new tab's index is ignored, so the weight labels are recalculated on a change to any
    // tab.
    connect(form.PageControl1, &QTabWidget::currentChanged, this,
            [this](int) { ui::guarded(&form_, [this] { PageControl1Change(); }); });
    Q_ItemPedidoExportacao->afterInsert = [this](db::Query&) { Q_ItemPedidoExportacaoAfterInsert(); };
    Q_ItemPedidoExportacao->beforePost = [this](db::Query&) { Q_ItemPedidoExportacaoBeforePost(); };
    // The formats are set after each opening, as the list is closed and reopened for every item
    // and after every button action.
    Q_ItemPedidoExportacao->afterOpen = [](db::Query& q) {
        for (const char* c : {"QUANTIDADE", "QUANTIDADE_EXPORTADA"})
            q.fieldByName(QString::fromLatin1(c)).displayFormat = QStringLiteral("###,###0.000");
    };
}

IndirectExportTab::~IndirectExportTab()
{
    // The global pointer is cleared only if it still points to this object's dialog; a newer one
    // may have taken its place and must be left alone.
    if (F_DigitacaoPedidoDetalheProdutoExportacao == dialogo)
        F_DigitacaoPedidoDetalheProdutoExportacao = nullptr;
}

db::Query& IndirectExportTab::item() const
{
    return *detalhe_.Q_Item_Pedido;
}

// Reads the detail's current item at the moment of the call, so the result follows the record the
// detail stands on.
db::Value IndirectExportTab::campoItem(const char* nome) const
{
    return item().fieldByName(QString::fromLatin1(nome)).value();
}

void IndirectExportTab::leConfiguracao()
{
    configuracao_ = items::sql::configuracaoExportacao(
        detalhe_.MainTable->fieldByName(QStringLiteral("SEQUENCIAL_CATEGORIA_PEDIDO")).value());
}

// isHidden asks whether the group itself was hidden. isVisible would also be false whenever
// another tab is in front, and the check of the exported quantity would then be skipped.
bool IndirectExportTab::referenciasVisiveis() const
{
    QTabWidget* abas = form_.PageControl1;
    return abas->isTabVisible(abas->indexOf(form_.TabSheetExport)) && !gbExportacaoIndireta->isHidden();
}

// The parameter takes the key of the current item, and validaQuantidadeExpIndireta later reads it
// back to learn whose references are open.
void IndirectExportTab::reabre()
{
    Q_ItemPedidoExportacao->close();
    Q_ItemPedidoExportacao->paramByName(QStringLiteral("SEQUENCIAL_ITEM_PEDIDO")).setValue(campoItem("SEQUENCIAL_ITEM_PEDIDO"));
    Q_ItemPedidoExportacao->open();
}

void IndirectExportTab::ConfiguraAbaExportacao()
{
    QTabWidget* abas = form_.PageControl1;
    // Group and tab both start hidden, so that nothing remains from the previous item if the rules
    // below turn them off.
    gbExportacaoIndireta->setVisible(false);
    abas->setTabVisible(abas->indexOf(form_.TabSheetExport), false);
    const items::AbaExportacao a = items::abaExportacao(configuracao_.utilizaExportacao, configuracao_.subOperacao,
                                                        configuracao_.vendaExportacaoIndireta);
    abas->setTabVisible(abas->indexOf(form_.TabSheetExport), a.aba);
    // Without the group the references are not reopened and the shipping mode is left alone.
    if (!a.grupo)
        return;
    gbExportacaoIndireta->setVisible(true);
    reabre();
    // references are shipped by hand
    db::Query& it = item();
    // The field can be written only while the item is being edited or inserted; an item merely
    // being viewed keeps its stored mode. One that already has 'B' is not written again.
    if ((it.state() == db::DataSetState::Edit || it.state() == db::DataSetState::Insert) &&
        it.fieldByName(QStringLiteral("MODO_EMBARQUE")).asString() != QLatin1String("B")) {
        it.fieldByName(QStringLiteral("MODO_EMBARQUE")).setAsString(QStringLiteral("B"));
    }
    form_.AdrockDBRadioGroup2->refresh();
    form_.AdrockDBRadioGroup2->setEnabled(false);
}

// Fallback weight of one unit: the average weight in stock if there is one, otherwise the
// product's net weight from the database, otherwise 0. A stock average of 0 is not null and is
// therefore returned as it is.
double IndirectExportTab::pesoSemMedia()
{
    const db::Value estoque = campoItem("PESO_MEDIO_ESTOQUE");
    if (!estoque.isNull())
        return estoque.toDouble();
    const db::Value liquido = items::sql::pesoLiquidoProduto(campoItem("SEQUENCIAL_PRODUTO"));
    return liquido.isNull() ? 0.0 : liquido.toDouble();
}

// Fills the two labels with the item's quantity. Items in kilos show QUANTIDADE directly, the
// others the number of units times a unit weight: 10 units at 2.5 show 25.
void IndirectExportTab::PageControl1Change()
{
    db::Query& it = item();
    // (nothing to weigh before a product is typed)
    if (!it.active() || campoItem("SEQUENCIAL_PRODUTO").isNull())
        return;
    // The radio group is asked instead of the field, so a choice just made on screen already
    // counts.
    if (form_.dbRgTipoUnidadeMedida->value() == QLatin1String("P")) {
        lblpesoexpr->setText(QStringLiteral("Quilos"));
        lblQuantExpt->setText(items::numeroGeral(campoItem("QUANTIDADE").isNull() ? 0.0 : campoItem("QUANTIDADE").toDouble()));
        return;
    }
    double w = campoItem("PESO_MEDIO").isNull() ? 0.0 : campoItem("PESO_MEDIO").toDouble();
    const QString tipo = campoItem("TIPO_UNIDADE_MEDIDA").toString().trimmed();
    // An average weight of 0, null included, is taken as unknown. Both spellings of the unit are
    // accepted here, and an item under edit is brought to 'U'.
    if ((tipo == QLatin1String("UN") || tipo == QLatin1String("U")) && w == 0) {
        if (it.state() == db::DataSetState::Edit || it.state() == db::DataSetState::Insert) {
            // Saving leaves the item in edit, which the write to the unit field right after it
            // depends on.
            gravaItem();
            it.fieldByName(QStringLiteral("TIPO_UNIDADE_MEDIDA")).setAsString(QStringLiteral("U"));
        }
        w = pesoSemMedia();
    }
    lblpesoexpr->setText(QStringLiteral("Unidade"));
    const double unidades = campoItem("QUANTIDADE_ITEM").isNull() ? 0.0 : campoItem("QUANTIDADE_ITEM").toDouble();
    lblQuantExpt->setText(items::numeroGeral(unidades * w));
}

void IndirectExportTab::gravaItem()
{
    form_.gravaItemEmEdicao();
}

// The item is saved first so that a reference to a new item has a stored row to belong to. The
// reopening afterwards replaces the query's rows with those of the database.
void IndirectExportTab::btnincluiNEEXPClick()
{
    gravaItem();
    dialogo->NovoRegistro(*Q_ItemPedidoExportacao);
    reabre();
}

void IndirectExportTab::btnAlteraItemExpClick()
{
    // Saving comes before the test for an empty list, so the item is stored even if there turns
    // out to be nothing to change.
    gravaItem();
    if (!Q_ItemPedidoExportacao->active() || Q_ItemPedidoExportacao->isEmpty())
        return;
    dialogo->AlteraRegistro(*Q_ItemPedidoExportacao);
    reabre();
}

void IndirectExportTab::btnexcluiItemExpClick()
{
    gravaItem();
    // Without an open list or a row there is nothing to delete, and the dialog is not called.
    if (!Q_ItemPedidoExportacao->active() || Q_ItemPedidoExportacao->isEmpty())
        return;
    dialogo->ExcluiRegistro(*Q_ItemPedidoExportacao);
    reabre();
}

// Prepares a new reference with what the user does not type: its key from the sequence, the item
// it belongs to and the material code looked up from the item's product.
void IndirectExportTab::Q_ItemPedidoExportacaoAfterInsert()
{
    db::Query& q = *Q_ItemPedidoExportacao;
    q.fieldByName(QStringLiteral("ID_ITEM_PEDIDO_EXPORTACAO"))
        .setValue(db::Value(qint64(core::ProximoValorSequencia(QStringLiteral("korva_Ven.sq_item_pedido_exportacao")))));
    q.fieldByName(QStringLiteral("SEQUENCIAL_ITEM_PEDIDO")).setValue(campoItem("SEQUENCIAL_ITEM_PEDIDO"));
    q.fieldByName(QStringLiteral("CODIGO_MATERIAL")).setValue(items::sql::materialDoProduto(campoItem("SEQUENCIAL_PRODUTO")));
}

// A refusal is shown with the focus on the dialog's control, then the abort keeps the row from
// being posted.
void IndirectExportTab::Q_ItemPedidoExportacaoBeforePost()
{
    db::Query& q = *Q_ItemPedidoExportacao;
    try {
        items::validaReferencia(q.fieldByName(QStringLiteral("NUMERO_RE")).value(),
                                q.fieldByName(QStringLiteral("QUANTIDADE_EXPORTADA")).value());
    } catch (const detalhe::PedidoRecusado& r) {
        detalhe::mostraRecusa(r.recusa, [this](const QString& nome) { return focaEm(dialogo, nome); });
        abortAction();
    }
}

// Compares the sum exported through the references with the item's quantity in kilos and stops the
// action if the rule refuses it. It does nothing while the references are not on offer or when the
// order is closed.
void IndirectExportTab::validaQuantidadeExpIndireta()
{
    // Null and 0 both mean that the order is still open.
    const db::Value fechado = detalhe_.MainTable->fieldByName(QStringLiteral("FECHADO")).value();
    if (!referenciasVisiveis() || (!fechado.isNull() && fechado.toInt() != 0))
        return;
    // the references open are those of the item shown: once "Sair" has dropped a new item the
    // detail stands on another one, whose references were never read here
    if (Q_ItemPedidoExportacao->active()) {
        const db::Value lidas = Q_ItemPedidoExportacao->paramByName(QStringLiteral("SEQUENCIAL_ITEM_PEDIDO")).value();
        const db::Value atual = campoItem("SEQUENCIAL_ITEM_PEDIDO");
        // Two null keys count as the same item; one null against a value, or two different values,
        // mean the list belongs to another item and its sum says nothing about this one.
        if (lidas.isNull() != atual.isNull() || (!lidas.isNull() && lidas.toDouble() != atual.toDouble()))
            return;
    }
    const bool emQuilos = form_.dbRgTipoUnidadeMedida->value() == QLatin1String("P");
    // The fallback is passed as a callable so that its possible database read happens only if
    // pesoUnidadeItem asks for it. Items in kilos need no unit weight and pass 0.
    const double w = emQuilos ? 0.0 : items::pesoUnidadeItem(campoItem("PESO_MEDIO"), [this] { return pesoSemMedia(); });
    const double q = items::quantidadeQuilos(emQuilos, campoItem("QUANTIDADE"), campoItem("QUANTIDADE_ITEM"), w);
    // Remains 0 when the list is not open, and null quantities add nothing; the rule is still
    // applied to that 0.
    double e = 0;
    if (Q_ItemPedidoExportacao->active()) {
        const db::Field& f = Q_ItemPedidoExportacao->fieldByName(QStringLiteral("QUANTIDADE_EXPORTADA"));
        const int coluna = f.index();
        for (int i = 0; i < Q_ItemPedidoExportacao->recordCount(); ++i) {
            const db::Value v = Q_ItemPedidoExportacao->valueAt(i, coluna);
            e += v.isNull() ? 0.0 : v.toDouble();
        }
    }
    try {
        items::validaQuantidadeExportada(e, q);
    } catch (const detalhe::PedidoRecusado& r) {
        // The callback declines the named control because the focus is placed by
        // FocaEditAposMensagem once the message has been shown; the abort has to come last, as it
        // ends the action.
        detalhe::mostraRecusa(r.recusa, [](const QString&) { return false; });
        form_.FocaEditAposMensagem();
        abortAction();
    }
}

} // namespace korva::orders
