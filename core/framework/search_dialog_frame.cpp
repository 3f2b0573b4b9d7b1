/*
 * Builds the common window of the search dialogs and routes its buttons, menu items, double clicks
 * and keys to virtual handlers. The OK side ends in B_OKClick and the cancel side in
 * B_CancelaClick, which set the modal result. A derived dialog fills Panel1, creates Word_Search
 * if it has one and then calls addGrid, which shows the rows of Query. The search itself is left
 * to the derived dialog, through wordEnter and DBGrid1TitleClick.
 */
#include "core/framework/search_dialog_frame.h"
#include "platform/ui/guard.h"
#include <QKeyEvent>

namespace korva::framework {

SearchDialogFrame::SearchDialogFrame(QWidget* parent, const QString& searchCaption) : ui::Form(parent)
{
    setWindowTitle(QStringLiteral("Pesquisa "));
    resize(640, 420);
    body_ = mainLayout(this);
    ToolbarParts t = buildToolbar(this, body_);
    Panel_ToolBar = t.Panel_ToolBar;
    ToolBar1 = t.ToolBar1;
    B_OK = addToolButton(ToolBar1, QStringLiteral("B_OK"), QStringLiteral("&OK"), QString());
    B_Cancela = addToolButton(ToolBar1, QStringLiteral("B_Cancela"), QStringLiteral("&Cancela"), QString());

    Panel1 = new QFrame(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    panelLayout_ = new QHBoxLayout(Panel1);
    body_->addWidget(Panel1);

    Query = new db::Query(this, QStringLiteral("Data_Base"));
    Query->setObjectName(QStringLiteral("Query"));

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    Pesquisar1 = addMenuItem(this, PopupMenu1, QStringLiteral("Pesquisar1"), searchCaption, QKeySequence(Qt::Key_F3));
    PopupMenu1->addSeparator();
    OK1 = addMenuItem(this, PopupMenu1, QStringLiteral("OK1"), QStringLiteral("OK"));
    Cancela1 = addMenuItem(this, PopupMenu1, QStringLiteral("Cancela1"), QStringLiteral("Cancela"),
                           QKeySequence(Qt::Key_Escape));
    setFormPopupMenu(this, PopupMenu1);
    PopupMenu2 = new QMenu(this);
    PopupMenu2->setObjectName(QStringLiteral("PopupMenu2"));

    // The handlers are looked up when the event comes, so a derived dialog's override runs
    // although the connection is made in this constructor. Pesquisar1 gets no handler here.
    ui::onClick(B_OK, [this] { B_OKClick(); });
    ui::onClick(B_Cancela, [this] { B_CancelaClick(); });
    ui::onTrigger(OK1, [this] { OK1Click(); });
    ui::onTrigger(Cancela1, [this] { Cancela1Click(); });
}

ui::DataGrid* SearchDialogFrame::addGrid(const QString& name)
{
    auto* grid = new ui::DataGrid(this);
    grid->setObjectName(name);
    grid->setQuery(Query);
    grid->setReadOnly(true);
    body_->addWidget(grid, 1);
    // Word_Search starts as null and is looked at just once, here: a word field created after this
    // call would not have its Enter key caught by eventFilter.
    if (Word_Search)
        Word_Search->installEventFilter(this);
    connect(grid, &QAbstractItemView::doubleClicked, this, [this] { ui::guarded(this, [this] { DBGrid1DblClick(); }); });
    connect(grid, &ui::DataGrid::titleClicked, this,
            [this](int column) { ui::guarded(this, [this, column] { DBGrid1TitleClick(column); }); });
    return grid;
}

QAction* SearchDialogFrame::addPanelMenuItem(const QString& name, const QString& caption)
{
    auto* a = new QAction(caption, this);
    a->setObjectName(name);
    PopupMenu2->addAction(a);
    return a;
}

void SearchDialogFrame::B_OKClick() { setModalResult(ui::mrOk); }
void SearchDialogFrame::B_CancelaClick() { setModalResult(ui::mrCancel); }
void SearchDialogFrame::OK1Click() { B_OKClick(); }
void SearchDialogFrame::Cancela1Click() { B_CancelaClick(); }
void SearchDialogFrame::DBGrid1DblClick() { B_OKClick(); }
void SearchDialogFrame::DBGrid3D1DblClick() { B_OKClick(); }

void SearchDialogFrame::keyPressEvent(QKeyEvent* e)
{
    // Enter ends here and is not passed on to the base form.
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        ui::guarded(this, [this] { OK1Click(); });
        return;
    }
    ui::Form::keyPressEvent(e);
}

bool SearchDialogFrame::eventFilter(QObject* obj, QEvent* e)
{
    if (e->type() == QEvent::KeyPress && obj == Word_Search && Word_Search) {
        auto* k = static_cast<QKeyEvent*>(e);
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
            ui::guarded(this, [this] { wordEnter(); });
            // Returning true stops the event, so Enter in the word field searches without also
            // picking a row through keyPressEvent.
            return true;
        }
    }
    return ui::Form::eventFilter(obj, e);
}

} // namespace korva::framework
