// The single release form's widgets, its showing, the order context and the check boxes.
#include "approvals/liberacao/U_LiberacaoPrecoDetalhe.h"
#include "approvals/liberacao/U_LiberacaoPreco.h"
#include "approvals/liberacao/liberacao_preco_sql.h"
#include "platform/ui/data_controls.h"
#include "platform/ui/data_source.h"
#include "platform/ui/guard.h"
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QShortcut>
#include <QToolButton>

namespace korva::approvals {

namespace {

// The object name is more than a label: focaControle finds a control by it when a save is refused.
// A width of 0 leaves the field free to grow with the layout.
ui::DBEdit* edit(QWidget* parent, const char* name, ui::DataSource* ds, const QString& field, int width = 0)
{
    auto* e = new ui::DBEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    e->bind(ds, field);
    if (width)
        e->setMaximumWidth(width);
    return e;
}

// A read-only text of a field (a label bound to the row).
ui::DBEdit* texto(QWidget* parent, const char* name, ui::DataSource* ds, const QString& field)
{
    auto* e = edit(parent, name, ds, field);
    e->setDataReadOnly(true);
    // Without focus the text stays out of the tab order, so the user goes from one entry field to
    // the next.
    e->setFocusPolicy(Qt::NoFocus);
    e->setFrame(false);
    return e;
}

// Takes the field name as Latin-1, which suits the unaccented column names used here; edit() takes
// a QString because some of its fields have accents.
ui::DBCheckBox* check(QWidget* parent, const char* name, const QString& caption, ui::DataSource* ds, const char* field)
{
    auto* c = new ui::DBCheckBox(caption, parent);
    c->setObjectName(QString::fromLatin1(name));
    c->bind(ds, QString::fromLatin1(field));
    return c;
}

QToolButton* pesquisa(QWidget* parent, const char* name, const QString& hint)
{
    auto* b = new QToolButton(parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setText(QStringLiteral("..."));
    b->setToolTip(hint);
    return b;
}

} // namespace

// The form has no dataset of its own for the release. It keeps a reference to the list, which is
// also its parent and must outlive it.
TF_LiberacaoPrecoDetalhe::TF_LiberacaoPrecoDetalhe(TF_LiberacaoPreco& lista) : TF_DetailGrid5(&lista), lista_(lista)
{
    setObjectName(QStringLiteral("F_LiberacaoPrecoDetalhe"));
    setWindowTitle(QStringLiteral("Detalhes da Liberação de Preço"));
    Q_Entidade = new db::Query(this);
    Q_Entidade->setObjectName(QStringLiteral("Q_Entidade"));
    Q_Entidade->setSql(sql::entidade());
    buildScreen();
}

// The list's pointer is cleared here as well as in its FormDestroy, so it does not dangle when the
// form is destroyed by another route. The comparison spares a newer form already stored there.
TF_LiberacaoPrecoDetalhe::~TF_LiberacaoPrecoDetalhe()
{
    if (lista_.F_LiberacaoPrecoDetalhe == this)
        lista_.F_LiberacaoPrecoDetalhe = nullptr;
}

// Reads and writes of the release go through this row, so a change made here is at once a change
// in the list's MainTable.
db::Query& TF_LiberacaoPrecoDetalhe::row() const { return *lista_.MainTable; }

// Writing to a field needs the dataset in edit or insert; helpers that also run while a release is
// only viewed ask this first.
bool TF_LiberacaoPrecoDetalhe::editando() const
{
    const db::DataSetState s = row().state();
    return s == db::DataSetState::Edit || s == db::DataSetState::Insert;
}

// Creates the controls bound to the list's data source, then connects the exits, searches and
// check boxes. The object names must stay unique within the form, since the focus after a refused
// save is found by name.
void TF_LiberacaoPrecoDetalhe::buildScreen()
{
    ui::DataSource* ds = lista_.DS_MainTable;
    pnlLiberacao = new QWidget(this);
    pnlLiberacao->setObjectName(QStringLiteral("pnlLiberacao"));
    auto* g = new QGridLayout(pnlLiberacao);
    int r = 0;
    // Lays out one search row and moves the shared counter r on. Representative takes row 0,
    // client 1, the network check box 2, price table 3, condition 4, product 5 and date 6, so
    // inserting a row shifts those after it without renumbering.
    auto linha = [&](const QString& rotulo, ui::DBEdit* codigo, QToolButton* botao, ui::DBEdit* nome) {
        g->addWidget(new QLabel(rotulo, pnlLiberacao), r, 0);
        g->addWidget(codigo, r, 1);
        g->addWidget(botao, r, 2);
        g->addWidget(nome, r, 3);
        ++r;
    };
    DBEdit3 = edit(pnlLiberacao, "DBEdit3", ds, QStringLiteral("CODIGO_ENTIDADE_REPRESENTANTE"), 100);
    SpeedButton2 = pesquisa(pnlLiberacao, "SpeedButton2", QStringLiteral("Pesquisa Representantes"));
    DBText3 = texto(pnlLiberacao, "DBText3", ds, QStringLiteral("Representante"));
    linha(QStringLiteral("Representante"), DBEdit3, SpeedButton2, DBText3);
    DBEdit1 = edit(pnlLiberacao, "DBEdit1", ds, QStringLiteral("CODIGO_ENTIDADE_CLIENTE"), 100);
    SpeedButton8 = pesquisa(pnlLiberacao, "SpeedButton8", QStringLiteral("Pesquisa Clientes"));
    DBText1 = texto(pnlLiberacao, "DBText1", ds, QStringLiteral("Cliente"));
    linha(QStringLiteral("Cliente"), DBEdit1, SpeedButton8, DBText1);
    ckhLiberarRede = check(pnlLiberacao, "ckhLiberarRede", QStringLiteral("Liberar Rede"), ds, "REDE");
    g->addWidget(ckhLiberarRede, r++, 1, 1, 3);
    DBEdit5 = edit(pnlLiberacao, "DBEdit5", ds, QStringLiteral("Número Tabela"), 100);
    SpeedButton3 = pesquisa(pnlLiberacao, "SpeedButton3", QStringLiteral("Pesquisa Tabela de Preços"));
    DBText5 = texto(pnlLiberacao, "DBText5", ds, QStringLiteral("Tabela Preço"));
    linha(QStringLiteral("Tabela de Preço"), DBEdit5, SpeedButton3, DBText5);
    DBEdit6 = edit(pnlLiberacao, "DBEdit6", ds, QStringLiteral("CODIGO_CONDICAO_PAGAMENTO"), 100);
    SpeedButton4 = pesquisa(pnlLiberacao, "SpeedButton4", QStringLiteral("Pesquisa Condições de Pagamento"));
    DBText6 = texto(pnlLiberacao, "DBText6", ds, QStringLiteral("Condição Pagamento"));
    linha(QStringLiteral("Condição"), DBEdit6, SpeedButton4, DBText6);
    DBEdit2 = edit(pnlLiberacao, "DBEdit2", ds, QStringLiteral("CODIGO_PRODUTO"), 100);
    SpeedButton1 = pesquisa(pnlLiberacao, "SpeedButton1", QStringLiteral("Pesquisa Produtos"));
    DBText2 = texto(pnlLiberacao, "DBText2", ds, QStringLiteral("Produto"));
    linha(QStringLiteral("Produto"), DBEdit2, SpeedButton1, DBText2);
    g->addWidget(new QLabel(QStringLiteral("Data"), pnlLiberacao), r, 0);
    AdrockDBDateTimeEdit1 = edit(pnlLiberacao, "AdrockDBDateTimeEdit1", ds, QStringLiteral("Data"), 110);
    g->addWidget(AdrockDBDateTimeEdit1, r++, 1);
    body()->addWidget(pnlLiberacao);

    Panel2 = new QWidget(this);
    Panel2->setObjectName(QStringLiteral("Panel2"));
    auto* lq = new QHBoxLayout(Panel2);
    lq->addWidget(new QLabel(QStringLiteral("Quantidade Prevista"), Panel2));
    DBEdit9 = edit(Panel2, "DBEdit9", ds, QStringLiteral("PESO_MINIMO_LIBERACAO"), 110);
    lq->addWidget(DBEdit9);
    lq->addStretch();
    body()->addWidget(Panel2);

    pnlValores = new QWidget(this);
    pnlValores->setObjectName(QStringLiteral("pnlValores"));
    auto* v = new QGridLayout(pnlValores);
    v->addWidget(new QLabel(QStringLiteral("Preço Anterior"), pnlValores), 0, 0);
    DBText4 = texto(pnlValores, "DBText4", ds, QStringLiteral("Preço Anterior"));
    v->addWidget(DBText4, 0, 1);
    lblPrecoLiberado = new QLabel(QStringLiteral("Preço Liberado"), pnlValores);
    lblPrecoLiberado->setObjectName(QStringLiteral("lblPrecoLiberado"));
    v->addWidget(lblPrecoLiberado, 1, 0);
    DBEdit4 = edit(pnlValores, "DBEdit4", ds, QStringLiteral("Preço Liberado"), 120);
    v->addWidget(DBEdit4, 1, 1);
    DBChk_VendaLiberada = check(pnlValores, "DBChk_VendaLiberada", QStringLiteral("Forçar Venda Liberada"), ds, "VENDA_LIBERADA");
    DBChk_VendaLiberada->setToolTip(
        QStringLiteral("A venda para o produto ficará liberada, independentemente de estar bloqueada na tabela de preços"));
    v->addWidget(DBChk_VendaLiberada, 1, 2);
    v->addWidget(new QLabel(QStringLiteral("Preço Custo Anterior"), pnlValores), 2, 0);
    DBText8 = texto(pnlValores, "DBText8", ds, QStringLiteral("PRECO_CUSTO_ANTERIOR"));
    v->addWidget(DBText8, 2, 1);
    v->addWidget(new QLabel(QStringLiteral("Preço Custo Liberado"), pnlValores), 3, 0);
    DBEdit8 = edit(pnlValores, "DBEdit8", ds, QStringLiteral("PRECO_CUSTO_LIBERADO"), 120);
    v->addWidget(DBEdit8, 3, 1);
    cxDBCheckBox1 = check(pnlValores, "cxDBCheckBox1", QStringLiteral("Altera Preço Custo"), ds, "ALTERA_PRECO_CUSTO");
    v->addWidget(cxDBCheckBox1, 3, 2);
    v->addWidget(new QLabel(QStringLiteral("Comissão"), pnlValores), 4, 0);
    DBEdit7 = edit(pnlValores, "DBEdit7", ds, QStringLiteral("COMISSAO"), 120);
    v->addWidget(DBEdit7, 4, 1);
    AdrockDBCheckBox1 = check(pnlValores, "AdrockDBCheckBox1", QStringLiteral("Altera Comissão"), ds, "ALTERA_COMISSAO");
    v->addWidget(AdrockDBCheckBox1, 4, 2);
    v->addWidget(new QLabel(QStringLiteral("Usuário Liberação"), pnlValores), 5, 0);
    DBText7 = texto(pnlValores, "DBText7", ds, QStringLiteral("Usuário Liberação"));
    v->addWidget(DBText7, 5, 1);
    body()->addWidget(pnlValores);
    body()->addStretch();

    // Adapts a handler without arguments to onExit, which passes a widget that these handlers do
    // not need.
    auto saida = [](ui::DBEdit* e, std::function<void()> fn) { e->onExit = [fn](QWidget*) { fn(); }; };
    saida(DBEdit3, [this] { DBEdit3Exit(); });
    saida(DBEdit1, [this] { DBEdit1Exit(); });
    saida(DBEdit5, [this] { DBEdit5Exit(); });
    saida(DBEdit6, [this] { DBEdit6Exit(); });
    saida(DBEdit2, [this] { DBEdit2Exit(); });
    saida(AdrockDBDateTimeEdit1, [this] { AdrockDBDateTimeEdit1Exit(); });
    saida(DBEdit9, [this] { DBEdit9Exit(); });
    saida(DBEdit4, [this] { DBEdit4Exit(); });
    // Gives a search button and the F3 key of its field the same action. The shortcut works only
    // while that field has the focus; with a wider context the five F3 shortcuts would compete and
    // Qt would treat the key as ambiguous.
    auto busca = [this](ui::DBEdit* e, QToolButton* b, std::function<void()> fn) {
        ui::onClick(b, std::move(fn));
        auto* f3 = new QShortcut(QKeySequence(Qt::Key_F3), e, nullptr, nullptr, Qt::WidgetShortcut);
        f3->setObjectName(e->objectName() + QStringLiteral("_F3"));
        // F3 goes through the button, so a search disabled by FormShow or CarregaDadosPedido is
        // disabled for the key too.
        connect(f3, &QShortcut::activated, this, [b] {
            if (b->isEnabled())
                b->click();
        });
    };
    busca(DBEdit3, SpeedButton2, [this] { SpeedButton2Click(); });
    busca(DBEdit1, SpeedButton8, [this] { SpeedButton8Click(); });
    busca(DBEdit5, SpeedButton3, [this] { SpeedButton3Click(); });
    busca(DBEdit6, SpeedButton4, [this] { SpeedButton4Click(); });
    busca(DBEdit2, SpeedButton1, [this] { SpeedButton1Click(); });
    // The clicked signal comes from the user, not from a value loaded from the row. That is why
    // FormShow calls the two check box handlers itself.
    connect(AdrockDBCheckBox1, &QCheckBox::clicked, this, [this] { ui::guarded(this, [this] { AdrockDBCheckBox1Click(); }); });
    connect(cxDBCheckBox1, &QCheckBox::clicked, this, [this] { ui::guarded(this, [this] { cxDBCheckBox1Click(); }); });
    FirstTabField = DBEdit3;
}

// The name is the control's object name, as carried by a refused save. An unknown, disabled or
// hidden control is ignored and the focus stays where it was.
void TF_LiberacaoPrecoDetalhe::focaControle(const QString& nome)
{
    auto* w = findChild<QWidget*>(nome);
    if (w && w->isEnabled() && w->isVisible())
        w->setFocus(Qt::OtherFocusReason);
}

// The form is reused from one release to the next, so each showing first undoes the locks of the
// last one. The check boxes, the expected quantity, the order's data and the lock of order items
// follow, each step able to narrow what the earlier ones opened.
void TF_LiberacaoPrecoDetalhe::FormShow()
{
    TF_DetailGrid5::FormShow();
    const bool inserindo = row().state() == db::DataSetState::Insert;
    // What identifies a release can be typed only while inserting. On an existing release these
    // fields stay enabled but read-only, which still lets their text be selected.
    for (ui::DBEdit* e : {DBEdit3, DBEdit1, DBEdit5, DBEdit6, DBEdit2, DBEdit9, AdrockDBDateTimeEdit1}) {
        e->setDataReadOnly(!inserindo);
        e->setEnabled(true);
        e->setStyleSheet(QString());
    }
    for (QToolButton* b : {SpeedButton2, SpeedButton8, SpeedButton3, SpeedButton4, SpeedButton1})
        b->setEnabled(inserindo);
    DBEdit4->setEnabled(true);
    DBEdit4->setStyleSheet(QString());
    // CarregaDadosPedido turns this button off when it fills a new release, so it has to be turned
    // on again here.
    B_Novo->setEnabled(true);
    AdrockDBCheckBox1Click();
    // aplicaCheckBox returns at once while Ativo is false, so the flag must be set before the
    // calls that bring the commission and cost fields into line with their boxes.
    Ativo = true;
    AdrockDBCheckBox1Click();
    cxDBCheckBox1Click();
    // Runs before CarregaDadosPedido because it can clear PESO_MINIMO_LIBERACAO. In the other
    // order it would erase the quantity just brought from the order.
    ExibeQuantidadePrevista(row().fieldByName(QStringLiteral("VARIACAO_UNIDADE_VENDIDA")).asInteger() == 1);
    // The list is non-empty when the form was opened from an order, and CarregaDadosPedido relies
    // on this test before taking its first element.
    if (!vLiberacaoTelaPedido.empty())
        CarregaDadosPedido();
    // A release of an order item is only viewed from the list itself.
    const bool doItem = lista_.isVisible() && !row().fieldByName(QStringLiteral("SEQUENCIAL_ITEM_PEDIDO")).isNull();
    // Disabling a panel disables every control in it without touching their own settings. When the
    // order detail opens the form through its hidden list, isVisible() is false and the panels
    // stay usable.
    for (QWidget* p : {pnlLiberacao, Panel2, pnlValores})
        p->setEnabled(!doItem);
    // A field in a disabled panel also reports itself disabled, so the focus is placed here only
    // when the representative can be typed.
    if (DBEdit3->isEnabled() && !DBEdit3->isReadOnly())
        DBEdit3->setFocus(Qt::OtherFocusReason);
}

// The base handler may refuse the close by setting the action to None. The form then stays open,
// and Ativo must remain true for the check boxes to go on working.
void TF_LiberacaoPrecoDetalhe::FormClose(ui::CloseAction& action)
{
    TF_DetailGrid5::FormClose(action);
    if (action != ui::CloseAction::None)
        Ativo = false;
}

// Ties a value field to the check box that allows it. Ticked, the field opens and takes the focus;
// unticked, it is locked and its value becomes 0. A commission of 2.5 turns into 0 when the box is
// unticked, and ticking it again does not bring 2.5 back.
void TF_LiberacaoPrecoDetalhe::aplicaCheckBox(ui::DBCheckBox* box, ui::DBEdit* e, const char* campo)
{
    if (!Ativo)
        return;
    if (box->isChecked()) {
        e->setEnabled(true);
        e->setStyleSheet(QStringLiteral("background-color: white"));
        // FormShow can run this before the window is visible, when taking the focus would serve
        // nothing.
        if (isVisible())
            e->setFocus(Qt::OtherFocusReason);
    } else {
        e->setEnabled(false);
        e->setStyleSheet(QStringLiteral("background-color: palette(button)"));
        // While a release is only viewed the dataset is not in edit, so the field is locked but
        // its stored value is not touched.
        if (editando())
            row().fieldByName(QString::fromLatin1(campo)).setValue(db::Value(0));
    }
}

void TF_LiberacaoPrecoDetalhe::AdrockDBCheckBox1Click() { aplicaCheckBox(AdrockDBCheckBox1, DBEdit7, "COMISSAO"); }
void TF_LiberacaoPrecoDetalhe::cxDBCheckBox1Click() { aplicaCheckBox(cxDBCheckBox1, DBEdit8, "PRECO_CUSTO_LIBERADO"); }

// Opens or closes the payment condition. Closing it empties the code, the description and the key
// together; opening it clears nothing. The read-only state left on DBEdit6 is later read by
// CarregaDadosPedido to decide whether the order's condition is copied.
void TF_LiberacaoPrecoDetalhe::HabilitaCondicaoLiberacao(bool emUso)
{
    db::Query& q = row();
    if (!emUso) {
        // The fields can be cleared only in edit, so a call on a row that is merely being viewed
        // puts that row into edit.
        if (!editando())
            q.edit();
        for (const char* f : {"CODIGO_CONDICAO_PAGAMENTO", "Condição Pagamento", "SEQUENCIAL_CONDICAO_PAGAMENTO"})
            q.fieldByName(QString::fromUtf8(f)).clear();
    }
    DBEdit6->setDataReadOnly(!emUso);
    DBEdit6->setStyleSheet(emUso ? QStringLiteral("background-color: white")
                                 : QStringLiteral("background-color: palette(window)"));
    SpeedButton4->setEnabled(emUso);
    CondicaoAtiva = emUso;
}

// Stores the flag as 1 or 0 and, without variation, drops the expected quantity, so a release does
// not keep a minimum that no longer applies. Outside edit and insert it does nothing, which lets
// FormShow call it for a viewed release.
void TF_LiberacaoPrecoDetalhe::ExibeQuantidadePrevista(bool variacao)
{
    if (!editando())
        return;
    row().fieldByName(QStringLiteral("VARIACAO_UNIDADE_VENDIDA")).setValue(db::Value(variacao ? 1 : 0));
    if (!variacao)
        row().fieldByName(QStringLiteral("PESO_MINIMO_LIBERACAO")).clear();
}

// Brings an order item's data into the release. An existing release takes only the released price,
// while a new one takes the whole set. Either way the identifying fields are then locked, leaving
// the price open. vLiberacaoTelaPedido must not be empty, and only its first element is used.
void TF_LiberacaoPrecoDetalhe::CarregaDadosPedido()
{
    const TLiberacaoTelaPedido& p = vLiberacaoTelaPedido.front();
    db::Query& q = row();
    auto poe = [&q](const char* f, const db::Value& v) { q.fieldByName(QString::fromUtf8(f)).setValue(v); };
    if (q.state() == db::DataSetState::Edit) {
        poe("Preço Liberado", db::Value(p.PRECO_LIBERADO));
    } else if (q.state() == db::DataSetState::Insert) {
        poe("CODIGO_EMPRESA", db::Value(p.CODIGO_EMPRESA));
        // Each code is followed by the exit handler of its field, as if the user had typed it and
        // moved on. The code has to be in the row before its handler runs.
        poe("CODIGO_ENTIDADE_REPRESENTANTE", db::Value(p.CODIGO_REPRESENTANTE));
        DBEdit3Exit();
        poe("CODIGO_ENTIDADE_CLIENTE", db::Value(p.CODIGO_CLIENTE));
        DBEdit1Exit();
        poe("Número Tabela", db::Value(p.NUMERO_TABELA));
        DBEdit5Exit();
        poe("CODIGO_PRODUTO", db::Value(p.CODIGO_PRODUTO));
        DBEdit2Exit();
        // The order's prices and commission are written after the representative, client, table
        // and product exits, so those handlers cannot replace them.
        poe("Preço Anterior", db::Value(p.PRECO_ANTERIOR));
        poe("Preço Liberado", db::Value(p.PRECO_LIBERADO));
        poe("Data", db::Value(p.DATA));
        poe("COMISSAO", db::Value(p.COMISSAO));
        poe("ALTERA_COMISSAO", db::Value(p.ALTERA_COMISSAO));
        poe("PRECO_CUSTO_ANTERIOR", db::Value(p.PRECO_CUSTO_ANTERIOR));
        poe("PRECO_CUSTO_LIBERADO", db::Value(p.PRECO_CUSTO_LIBERADO));
        poe("ALTERA_PRECO_CUSTO", db::Value(p.ALTERA_PRECO_CUSTO));
        poe("VENDA_LIBERADA", db::Value(p.VENDA_LIBERADA));
        poe("LIBERADO_PRECO_FORA_ALCADA", db::Value(p.LIBERADO_PRECO_FORA_ALCADA));
        poe("SEQUENCIAL_ITEM_PEDIDO", db::Value(p.SEQUENCIAL_ITEM_PEDIDO));
        // The condition is copied only if its field is open. With a read-only DBEdit6, the key and
        // code from the order are left out and its exit handler is not run.
        if (!DBEdit6->isReadOnly()) {
            poe("SEQUENCIAL_CONDICAO_PAGAMENTO", db::Value(p.SEQUENCIAL_CONDICAO_PAGAMENTO));
            poe("CODIGO_CONDICAO_PAGAMENTO", db::Value(p.CODIGO_CONDICAO_PAGAMENTO));
            DBEdit6Exit();
        }
        AdrockDBDateTimeEdit1Exit();
        // The quantity and the released price are already in the row when their exit handlers run,
        // so those handlers work on the order's values.
        poe("PESO_MINIMO_LIBERACAO", db::Value(p.PESO_MINIMO_LIBERACAO));
        DBEdit9Exit();
        DBEdit4Exit();
        // Turned off for the release being filled from the order; the next FormShow turns it on
        // again.
        B_Novo->setEnabled(false);
    }
    // DBEdit4 is locked here with the rest and reopened below, since the released price is what
    // the user still decides. Commission and cost are absent from the list because their check
    // boxes control them.
    for (ui::DBEdit* e : {DBEdit3, DBEdit1, DBEdit5, DBEdit6, DBEdit2, DBEdit9, DBEdit4, AdrockDBDateTimeEdit1}) {
        e->setEnabled(false);
        e->setStyleSheet(QStringLiteral("background-color: palette(button)"));
    }
    for (QToolButton* b : {SpeedButton2, SpeedButton8, SpeedButton3, SpeedButton4, SpeedButton1})
        b->setEnabled(false);
    DBEdit4->setEnabled(true);
    DBEdit4->setStyleSheet(QString());
    lblPrecoLiberado->setEnabled(true);
    DBChk_VendaLiberada->setEnabled(true);
}

} // namespace korva::approvals
