/*
 * Runs the store picker from showing to confirmation, joining the grid and queries to the rules
 * and SQL text of the distribuicao namespace. FormShow must come first: it loads the order's store
 * list and sets qtdeAdicionada from it. A tick then passes through marcaLoja, which moves that
 * count or refuses the change. Confirming compares SELECIONADO with OLD_SELECAO row by row and
 * hands the differences to planejaLojas, whose plan is written under a lock on the order.
 */
#include "orders/detalhe/distribuicao/U_DigitacaoPedidoDetalhesRedeLojas.h"
#include "core/framework/form_parts.h"
#include "orders/detalhe/U_DigitacaoPedidoDetalhe.h"
#include "orders/detalhe/distribuicao/distribuicao_rede_rules.h"
#include "orders/detalhe/distribuicao/distribuicao_rede_sql.h"
#include "platform/abort.h"
#include "platform/db/one_unit.h"
#include "platform/db/query.h"
#include "platform/ui/data_grid.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/guard.h"
#include <QLayout>
#include <QScopeGuard>
#include <QToolButton>
#include <map>

namespace korva::orders {

// Starts null and the constructor does not set it, so the code that creates the dialog has to
// assign it.
TF_DigitacaoPedidoDetalhesRedeLojas* F_DigitacaoPedidoDetalhesRedeLojas = nullptr;

namespace {

// A confirmation that would hold more than 50 stores (another user chose stores meanwhile).
struct LimiteExcedido : std::exception {
    // Not the text the user sees: GravaLojasSelecionadas catches this type and shows kLimiteLojas.
    const char* what() const noexcept override { return "more than 50 stores"; }
};

} // namespace

// Builds the widgets and gives the queries their SQL without opening them; the order's key is
// bound in FormShow. `detalhe` is kept as a plain pointer and its MainTable is read at each show
// and confirmation, so it must outlive the dialog.
TF_DigitacaoPedidoDetalhesRedeLojas::TF_DigitacaoPedidoDetalhesRedeLojas(TF_DigitacaoPedidoDetalhe* detalhe)
    : TF_Single_Form5(detalhe), detalhe_(detalhe)
{
    setObjectName(QStringLiteral("F_DigitacaoPedidoDetalhesRedeLojas"));
    setWindowTitle(QStringLiteral("Redes Lojas"));
    resize(860, 520);
    Q_RedesLojas = new db::Query(this);
    Q_RedesLojas->setObjectName(QStringLiteral("Q_RedesLojas"));
    Q_RedesLojas->setSql(distribuicao::sql::redesLojas());
    // The ticks stay in the dialog: its updates are never applied.
    Q_RedesLojas->setCachedUpdates(true);
    Q_LocalizaColuna = new db::Query(this);
    Q_LocalizaColuna->setObjectName(QStringLiteral("Q_LocalizaColuna"));
    Q_LocalizaColuna->setSql(distribuicao::sql::localizaColuna());

    ToolButton1 = new QFrame(ToolBar1);
    ToolButton1->setObjectName(QStringLiteral("ToolButton1"));
    ToolButton1->setFrameShape(QFrame::VLine);
    B_Adicionar = framework::addToolButton(ToolBar1, QStringLiteral("B_Adicionar"), QStringLiteral("&Confirmar"),
                                           QStringLiteral("Adicionar Lojas Selecionadas"));

    cxGridRedesLojas = new ui::DataGrid(this);
    cxGridRedesLojas->setObjectName(QStringLiteral("cxGridRedesLojas"));
    cxGridRedesLojas->setQuery(Q_RedesLojas);
    ui::GridColumn& tick = cxGridRedesLojas->addColumn(QStringLiteral("SELECIONADO"), QStringLiteral(" "), 28);
    tick.checkBox = true;
    tick.readOnly = false;
    tick.postOnEdit = true;
    for (const char* oculta : {"OLD_SELECAO", "COLUNA", "SITUACAO_CLIENTE"})
        cxGridRedesLojas->addColumn(QString::fromLatin1(oculta)).visible = false;
    struct C { const char* campo; const char* legenda; int largura; };
    for (const C& c : {C{"CODIGO_CLIENTE", "Código", 54}, C{"CGC", "CNPJ", 139}, C{"NOME_FANTAZIA", "Fantasia", 235},
                       C{"RAZAO_SOCIAL", "Razão Social", 225}, C{"DESCRICAO_SIT_CLIENTE", "Situação", 124}})
        cxGridRedesLojas->addColumn(QString::fromLatin1(c.campo), QString::fromUtf8(c.legenda), c.largura);
    cxGridRedesLojas->columnsChanged();
    cxGridRedesLojas->horizontalHeader()->setStretchLastSection(true);
    // Painting: blocked stores in red; the selected row white on dark blue.
    const distribuicao::CorCelula selecionada = distribuicao::corCelula(QString(), true);
    QPalette p = cxGridRedesLojas->palette();
    p.setColor(QPalette::Highlight, selecionada.fundo);
    p.setColor(QPalette::HighlightedText, selecionada.texto);
    cxGridRedesLojas->setPalette(p);
    // Reads the situation by row number, since the row being painted need not be the query's
    // current record.
    cxGridRedesLojas->rowStyle = [this](int row, ui::RowStyle& s) {
        db::Field* f = Q_RedesLojas->findField(QStringLiteral("SITUACAO_CLIENTE"));
        if (f)
            s.foreground = distribuicao::corCelula(Q_RedesLojas->valueAt(row, f->index()).toString(), false).texto;
    };
    body()->addWidget(cxGridRedesLojas, 1);

    // The tick's check is attached after each open because FormShow closes and reopens this query
    // whenever the dialog is shown.
    Q_RedesLojas->afterOpen = [this](db::Query& q) {
        q.fieldByName(QStringLiteral("SELECIONADO")).onValidate = [this](db::Field& f) {
            cxGridRedesLojasDBTVSELECIONADOPropertiesChange(f);
        };
    };
    ui::onClick(B_Adicionar, [this] { B_AdicionarClick(); });
}

void TF_DigitacaoPedidoDetalhesRedeLojas::FormShow()
{
    TF_Single_Form5::FormShow();
    // The separator at the left edge, then "&Confirmar", then "&Sair" (put in order once).
    if (!barraOrdenada_) {
        for (QWidget* w : {static_cast<QWidget*>(ToolButton1), static_cast<QWidget*>(B_Adicionar), static_cast<QWidget*>(B_Sair)}) {
            ToolBar1->layout()->removeWidget(w);
            framework::addToolBarWidget(ToolBar1, w);
        }
        barraOrdenada_ = true;
    }
    {
        // The grid is told once, when the new list is in (not at the close and again at the open).
        Q_RedesLojas->disableControls();
        // The guard turns notifications back on even when close or open throws; otherwise the grid
        // would stay disconnected from its query.
        const auto avisa = qScopeGuard([this] { Q_RedesLojas->enableControls(); });
        Q_RedesLojas->close();
        Q_RedesLojas->paramByName(QStringLiteral("SEQUENCIAL_PEDIDO"))
            .setValue(detalhe_->MainTable->fieldByName(QStringLiteral("SEQUENCIAL_PEDIDO")).value());
        Q_RedesLojas->open();
    }
    // QTDE_ADICIONADA is a window count, equal on all rows, so the current row is enough. An empty
    // list has no row to read and starts at 0.
    qtdeAdicionada = Q_RedesLojas->isEmpty() ? 0 : Q_RedesLojas->fieldByName(QStringLiteral("QTDE_ADICIONADA")).asInteger();
}

void TF_DigitacaoPedidoDetalhesRedeLojas::cxGridRedesLojasDBTVSELECIONADOPropertiesChange(db::Field& selecionado)
{
    // The situation comes from the current record, the one being ticked. With 50 stores ticked,
    // another tick is refused and the count stays 50; an untick gives 49, and the next tick is
    // accepted again.
    const distribuicao::Marcacao m =
        distribuicao::marcaLoja(selecionado.asInteger() == 1,
                                Q_RedesLojas->fieldByName(QStringLiteral("SITUACAO_CLIENTE")).asString(), qtdeAdicionada);
    if (!m.aceita) {
        ui::message(m.mensagem, QStringLiteral("Erro"), ui::MsgKind::Error, {ui::Ok});
        abortAction();   // the tick goes back
    }
    qtdeAdicionada = m.qtdeAdicionada;
}

void TF_DigitacaoPedidoDetalhesRedeLojas::B_AdicionarClick()
{
    // Saving comes first: an exception leaving it skips B_SairClick, so the dialog is not closed
    // on a choice that was not written.
    GravaLojasSelecionadas();
    B_SairClick();
}

void TF_DigitacaoPedidoDetalhesRedeLojas::GravaLojasSelecionadas()
{
    db::Query& q = *Q_RedesLojas;
    q.checkBrowseMode();
    // Only net changes are collected. A store that came ticked (antes 1) and is now 0 goes to
    // desmarcadas; one ticked and unticked again in the same session has 0 in both fields and goes
    // to neither list.
    std::vector<qint64> marcadas, desmarcadas;
    const int sel = q.fieldByName(QStringLiteral("SELECIONADO")).index();
    const int old = q.fieldByName(QStringLiteral("OLD_SELECAO")).index();
    const int loja = q.fieldByName(QStringLiteral("CODIGO_CLIENTE")).index();
    for (int r = 0; r < q.recordCount(); ++r) {
        const int agora = q.valueAt(r, sel).toInt(), antes = q.valueAt(r, old).toInt();
        if (agora == 1 && antes == 0)
            marcadas.push_back(q.valueAt(r, loja).toInt64());
        else if (agora == 0 && antes == 1)
            desmarcadas.push_back(q.valueAt(r, loja).toInt64());
    }
    const db::Value pedido = detalhe_->MainTable->fieldByName(QStringLiteral("SEQUENCIAL_PEDIDO")).value();
    const db::Params doPedido{{QStringLiteral("SEQUENCIAL_PEDIDO"), pedido}};
    db::Database& d = q.database();
    try {
        // The whole choice in one transaction, planned against the columns the order holds
        // once it is locked (another user may have chosen stores meanwhile).
        db::runAsOneUnit(d, [&] {
            // The row lock lasts until the transaction ends, so a second confirmation of the same
            // order waits here before it reads the occupied columns.
            d.exec(distribuicao::sql::travaPedido(), doPedido);
            // With no store left ticked the rows themselves are deleted, so there are no columns
            // to plan.
            if (qtdeAdicionada <= 0) {
                d.exec(distribuicao::sql::excluiDistribuicao(), doPedido);
                return;
            }
            // Must precede the column updates: those only change existing rows, and an item
            // without a distribution row would miss its stores.
            d.exec(distribuicao::sql::completaLinhas(), doPedido);
            Q_LocalizaColuna->close();
            Q_LocalizaColuna->paramByName(QStringLiteral("SEQUENCIAL_PEDIDO")).setValue(pedido);
            Q_LocalizaColuna->open();
            // localizaColuna yields a column at most once, so no entry overwrites another.
            std::map<int, qint64> ocupadas;
            for (Q_LocalizaColuna->first(); !Q_LocalizaColuna->eof(); Q_LocalizaColuna->next())
                ocupadas[Q_LocalizaColuna->fieldByName(QStringLiteral("COLUNA")).asInteger()] =
                    Q_LocalizaColuna->fieldByName(QStringLiteral("CODIGO_CLIENTE")).asLargeInt();
            const distribuicao::PlanoLojas plano = distribuicao::planejaLojas(ocupadas, marcadas, desmarcadas);
            // Leaves before any column is freed or assigned.
            if (plano.excedeLimite)
                throw LimiteExcedido();
            // Frees before assigning, because one column can be in both lists. If store 7 leaves
            // column 3 and store 9 takes it, the reverse order would write 9 and then clear it
            // together with its quantities.
            for (int coluna : plano.liberar)
                d.exec(distribuicao::sql::liberaColuna(coluna), doPedido);
            for (const auto& [coluna, cliente] : plano.atribuir)
                d.exec(distribuicao::sql::gravaColunaCliente(coluna),
                       {{QStringLiteral("SEQUENCIAL_PEDIDO"), pedido}, {QStringLiteral("CODIGO_CLIENTE"), db::Value(cliente)}});
        });
    } catch (const LimiteExcedido&) {
        // Shown outside runAsOneUnit, so the unit is not kept open while the user reads the
        // message.
        ui::message(distribuicao::kLimiteLojas, QStringLiteral("Erro"), ui::MsgKind::Error, {ui::Ok});
        abortAction();
    }
}

} // namespace korva::orders
