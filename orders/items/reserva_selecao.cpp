/*
 * Runs a selection dialog over free stock: a grid of rows with ticks, a search edit and buttons
 * that tick or clear the shown rows. The derived dialog passes in its statement and search
 * condition; FormCreate keeps the unfiltered text, abre binds the product and opens it, and a
 * search rebuilds the text and goes through abre again. The ticks live in the query's SELECIONADO
 * field, which selecionados turns into row positions that valor can read.
 */
#include "orders/items/reserva_selecao.h"
#include "orders/items/U_DigitacaoPedidoDetalheProduto.h"
#include "orders/items/reserva_sql.h"
#include "platform/ui/data_grid.h"
#include "platform/ui/guard.h"
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

namespace korva::orders::items {

namespace {

// Hands Enter and the other keys of the search edit to the dialog.
class TeclasPesquisa : public QObject {
public:
    TeclasPesquisa(QObject* parent, std::function<void(int)> fn) : QObject(parent), fn_(std::move(fn)) {}
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(e)->key();
            fn_(key);
            // Enter has done its work in the callback and stops here; other keys go on to the
            // edit, so typing still works.
            if (key == Qt::Key_Return || key == Qt::Key_Enter)
                return true;
        }
        return QObject::eventFilter(o, e);
    }

private:
    std::function<void(int)> fn_;
};

} // namespace

// The texts are copied into texto_ because searches need the filter long after construction.
ReservaSelecao::ReservaSelecao(TF_DigitacaoPedidoDetalheProduto* itemForm, const Texto& texto)
    : TF_DetailGrid5(itemForm), item_(itemForm), texto_(texto)
{
    setObjectName(texto.objectName);
    setWindowTitle(texto.caption);
    resize(900, 560);
    B_Novo->setVisible(false);
    Novo1->setVisible(false);
    B_Grava->setText(QStringLiteral("&Reservar"));
    Q_Selecao = new db::Query(this);
    Q_Selecao->setObjectName(QStringLiteral("Q_Selecao"));
    Q_Selecao->setSql(texto.sql);
    // the ticks stay in the dialog
    Q_Selecao->setCachedUpdates(true);
    // a product with a few boxes and one with tens of thousands want plans of their own
    Q_Selecao->planning = db::Planning::PerRun;

    auto* topo = new QWidget(this);
    auto* l = new QHBoxLayout(topo);
    l->setContentsMargins(0, 0, 0, 0);
    Word_Search = new QLineEdit(topo);
    Word_Search->setObjectName(QStringLiteral("Word_Search"));
    B_Pesquisa = new QPushButton(texto.pesquisa, topo);
    B_Pesquisa->setObjectName(QStringLiteral("B_Pesquisa"));
    B_Pesquisa->setAutoDefault(false);
    b_SelecionarTodos = new QPushButton(QStringLiteral("Selecionar Todos"), topo);
    b_SelecionarTodos->setObjectName(QStringLiteral("b_SelecionarTodos"));
    b_SelecionarTodos->setAutoDefault(false);
    b_DesmarcarTodos = new QPushButton(QStringLiteral("Desmarcar Todos"), topo);
    b_DesmarcarTodos->setObjectName(QStringLiteral("b_DesmarcarTodos"));
    b_DesmarcarTodos->setAutoDefault(false);
    l->addWidget(Word_Search, 1);
    l->addWidget(B_Pesquisa);
    l->addStretch();
    l->addWidget(b_SelecionarTodos);
    l->addWidget(b_DesmarcarTodos);
    body()->addWidget(topo);

    DBGrid1 = new ui::DataGrid(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setQuery(Q_Selecao);
    ui::GridColumn& tick = DBGrid1->addColumn(QStringLiteral("SELECIONADO"), QStringLiteral(" "), 28);
    tick.checkBox = true;
    // These are the texts the statement selects, MarcaSelecao writes and selecionados compares
    // with; change them together.
    tick.checkedValue = db::Value(QStringLiteral("1"));
    tick.uncheckedValue = db::Value(QStringLiteral("0"));
    tick.readOnly = false;
    tick.postOnEdit = true;
    body()->addWidget(DBGrid1, 1);

    ui::onClick(B_Pesquisa, [this] { B_PesquisaClick(); });
    ui::onClick(b_SelecionarTodos, [this] { b_SelecionarTodosClick(); });
    ui::onClick(b_DesmarcarTodos, [this] { b_DesmarcarTodosClick(); });
    // The dialog is the filter's parent and so deletes it.
    Word_Search->installEventFilter(new TeclasPesquisa(this, [this](int key) {
        ui::guarded(this, [this, key] { Word_SearchKeyDown(key); });
    }));
}

void ReservaSelecao::FormCreate()
{
    TF_DetailGrid5::FormCreate();
    // Taken before a search can alter the statement. B_PesquisaClick starts from this copy, so
    // filters do not pile up and clearing the edit brings back the full list.
    sqlOriginal_ = Q_Selecao->sql();
}

void ReservaSelecao::FormKeyPress(QChar&)
{
    // Enter moves nowhere in these dialogs
}

void ReservaSelecao::Word_SearchKeyDown(int key)
{
    if (key == Qt::Key_Return || key == Qt::Key_Enter)
        B_PesquisaClick();
}

void ReservaSelecao::abre(const db::Value& produto)
{
    // Kept so that a search can reopen the list for the same product.
    produto_ = produto;
    Q_Selecao->close();
    Q_Selecao->paramByName(QStringLiteral("SEQUENCIAL_PRODUTO")).setValue(produto);
    Q_Selecao->open();
    DBGrid1->columnsChanged();
}

void ReservaSelecao::B_PesquisaClick()
{
    const QString texto = Word_Search->text().trimmed();
    QStringList sql = sqlOriginal_;
    // This finds a list entry equal to the marker, not one containing it, so the marker has to be
    // a line of its own in the statement.
    const int marca = sql.indexOf(sql::kFiltroReserva);
    // With an empty search the marker stays, being a mere SQL comment.
    if (!texto.isEmpty() && marca >= 0)
        sql[marca] = texto_.filtro;
    Q_Selecao->close();
    Q_Selecao->setSql(sql);
    // PESQUISA exists only in the filtered text, hence the order: first the new statement, then
    // the parameter. Typing 123 binds %123%, which matches it at any position.
    if (!texto.isEmpty())
        Q_Selecao->paramByName(QStringLiteral("PESQUISA")).setValue(db::Value(QLatin1Char('%') + texto + QLatin1Char('%')));
    abre(produto_);
}

void ReservaSelecao::MarcaSelecao(int valor)
{
    db::Query& q = *Q_Selecao;
    if (!q.active())
        return;
    q.checkBrowseMode();
    // every row of the list, also those not read yet
    if (q.canFetchMore())
        q.fetchAll();
    // The loop below moves the current record, so its place is remembered and restored afterwards.
    const int atual = q.recNo();
    for (int r : DBGrid1->shownRecords()) {
        // shownRecords gives positions from 0 while setRecNo counts from 1. Rows the grid does not
        // show keep their tick.
        q.setRecNo(r + 1);
        q.edit();
        q.fieldByName(QStringLiteral("SELECIONADO")).setAsString(QString::number(valor));
        q.post();
    }
    if (atual > 0)
        q.setRecNo(atual);
    DBGrid1->viewport()->update();
}

// Walks the query rather than the grid, so a ticked row counts even if the grid does not show it.
// The positions start at 0, suit valor, and hold only until the list is reopened.
std::vector<int> ReservaSelecao::selecionados() const
{
    db::Query& q = *Q_Selecao;
    std::vector<int> r;
    if (!q.active())
        return r;
    q.checkBrowseMode();
    const int sel = q.fieldByName(QStringLiteral("SELECIONADO")).index();
    for (int i = 0; i < q.recordCount(); ++i)
        if (q.valueAt(i, sel).toString() == QLatin1String("1"))
            r.push_back(i);
    return r;
}

db::Value ReservaSelecao::valor(int linha, const char* campo) const
{
    return Q_Selecao->valueAt(linha, Q_Selecao->fieldByName(QString::fromLatin1(campo)).index());
}

} // namespace korva::orders::items
