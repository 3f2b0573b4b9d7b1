/*
 * Runs the modal window in which one row of MainTable is inserted, changed or consulted.
 * openRecord reads the rights, undoes the lock of an earlier opening, prepares the row and shows
 * the window; FormActivate then locks the controls if the change right is missing, and FormClose
 * offers to save what is pending. Saves and deletes go through applyInTransaction, which forgets
 * the cached changes only once they are committed. The lock of FormActivate stays until the next
 * openRecord, while consult undoes its own lock as it ends.
 */
#include "core/framework/record_form.h"
#include "core/framework/enter_key.h"
#include "core/framework/screen_rights.h"
#include "core/framework/record_lookups.h"
#include "platform/ui/data_controls.h"
#include "platform/ui/data_grid.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/guard.h"
#include <QPointer>
#include <QScopeGuard>
#include <map>
#include <utility>
#include <vector>

namespace korva::framework {

QString recordFormText(int id, int language)
{
    static const char* texts[2][3] = {
        {"Deseja excluir registro?", "Desea borrar el registro?", "Do you delete record?"},
        {"Dados alterados. Deseja gravar o registro?", "Desea gravar el registro?", "Do you save record?"},
    };
    // A language outside 0 to 2 falls back to the first column, and an unknown id gives an empty
    // string: (1, 7) yields the Portuguese save question.
    const int lang = language >= 0 && language < 3 ? language : 0;
    return id >= 0 && id < 2 ? QString::fromUtf8(texts[id][lang]) : QString();
}

RecordFormBase::RecordFormBase(QWidget* parent, const RecordFormStyle& style)
    : ui::Form(parent), exitBeforeCloseQuestion_(style.exitBeforeCloseQuestion)
{
    keyPreview = true;
    setWindowFlags(Qt::Dialog | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    body_ = mainLayout(this);
    ToolbarParts t = buildToolbar(this, body_);
    Panel_ToolBar = t.Panel_ToolBar;
    Panel_TopToolBar = t.Panel_TopToolBar;
    ToolBar1 = t.ToolBar1;
    Bevel_Panel = t.Bevel_Panel;
    B_Novo = addToolButton(ToolBar1, QStringLiteral("B_Novo"), QStringLiteral("&Novo"), style.novoHint);
    B_Grava = addToolButton(ToolBar1, QStringLiteral("B_Grava"), QStringLiteral("&Grava"), style.gravaHint);
    B_Sair = addToolButton(ToolBar1, QStringLiteral("B_Sair"), QStringLiteral("&Sair"), style.sairHint);

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    Novo1 = addMenuItem(this, PopupMenu1, QStringLiteral("Novo1"), QStringLiteral("&Novo"), QKeySequence(Qt::Key_Insert));
    Grava1 = addMenuItem(this, PopupMenu1, QStringLiteral("Grava1"), QStringLiteral("&Grava"), QKeySequence(Qt::CTRL | Qt::Key_S));
    PopupMenu1->addSeparator();
    Sair1 = addMenuItem(this, PopupMenu1, QStringLiteral("Sair1"), QStringLiteral("&Sair"), QKeySequence(Qt::Key_Escape));
    setFormPopupMenu(this, PopupMenu1);

    // The detail grids' menu: its shortcuts act where the derived screen attaches it.
    PopupMenu2 = new QMenu(this);
    PopupMenu2->setObjectName(QStringLiteral("PopupMenu2"));
    auto item2 = [this](const QString& name, const QString& caption, const QKeySequence& key) {
        auto* a = new QAction(caption, this);
        a->setObjectName(name);
        a->setShortcut(key);
        // Insert is also the key of Novo1; this context limits the shortcut to the widget that
        // carries the action and its children.
        a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        PopupMenu2->addAction(a);
        return a;
    };
    Adiciona1 = item2(QStringLiteral("Adiciona1"), QStringLiteral("&Adiciona"), QKeySequence(Qt::Key_Insert));
    Modifica1 = item2(QStringLiteral("Modifica1"), QStringLiteral("&Modifica"), style.modificaKey);
    Exclui1 = item2(QStringLiteral("Exclui1"), QStringLiteral("&Exclui"), QKeySequence(Qt::CTRL | Qt::Key_Delete));

    // A do-nothing default lets applyInTransaction call OnCommit without testing it; calling an
    // empty std::function would throw and roll the save back.
    OnCommit = [](int) {};

    ui::onClick(B_Novo, [this] { B_NovoClick(); });
    ui::onClick(B_Grava, [this] { B_GravaClick(); });
    ui::onClick(B_Sair, [this] { B_SairClick(); });
    ui::onTrigger(Novo1, [this] { Novo1Click(); });
    ui::onTrigger(Grava1, [this] { Grava1Click(); });
    ui::onTrigger(Sair1, [this] { Sair1Click(); });
}

void RecordFormBase::B_SairClick()
{
    close();
}

void RecordFormBase::readRights()
{
    // Rights handed over beforehand serve one opening only: they are cleared here, so the next
    // opening reads the screen's rights again.
    if (knownRights_) {
        NO_Insert = knownRights_->noInsert;
        NO_Update = knownRights_->noUpdate;
        NO_Delete = knownRights_->noDelete;
        knownRights_.reset();
        return;
    }
    readScreenRights(NO_Insert, NO_Update, NO_Delete);
}

// Undoes the lock set by FormActivate, using the class text stored with each entry to choose the
// cast and the property to put back. Does nothing when no lock was taken.
void RecordFormBase::restoreSaved()
{
    if (SavedObjectsCount <= 0)
        return;
    showHandlerAssigned = true;
    for (const TSavedObject& s : SavedObjects) {
        // Entry 0 stands for the show handler and carries no object, so it is passed over here.
        if (!s.SavedObject)
            continue;
        if (s.SavedClass == QLatin1String("QToolButton"))
            static_cast<QWidget*>(s.SavedObject.data())->setEnabled(s.Enabled);
        else if (s.SavedClass == QLatin1String("QAction"))
            static_cast<QAction*>(s.SavedObject.data())->setEnabled(s.Enabled);
        else if (s.SavedClass == QLatin1String("DataGrid"))
            static_cast<ui::DataGrid*>(s.SavedObject.data())->setReadOnly(s.ReadOnly);
        else if (s.SavedClass == QLatin1String("DataControl")) {
            // Locking may disable a control (check boxes, combos): its own state comes back too.
            auto* w = static_cast<QWidget*>(s.SavedObject.data());
            dynamic_cast<ui::DataControl*>(w)->setDataReadOnly(s.ReadOnly);
            w->setEnabled(s.Enabled);
        }
    }
    SavedObjects.clear();
    SavedObjectsCount = 0;
}

// Drops a row still being edited or inserted when the window has ended; changes already posted to
// the cache are not touched.
void RecordFormBase::afterModal()
{
    if (MainTable && (MainTable->state() == db::DataSetState::Edit || MainTable->state() == db::DataSetState::Insert))
        MainTable->cancel();
}

void RecordFormBase::openRecord(db::Query& MTable, bool newRow, const std::function<void()>& prepare)
{
    MainTable = &MTable;
    readRights();
    restoreSaved();
    // Must follow restoreSaved, which would otherwise put back the enabled state saved for these
    // two commands.
    if (NO_Insert) {
        B_Novo->setEnabled(false);
        Novo1->setEnabled(false);
    }
    // A new row has to be typed in, so the missing change right locks only the opening of an
    // existing row. The lock itself waits for FormActivate.
    SaveObjectsNow = newRow ? false : NO_Update;
    readOnlyOpening_ = SaveObjectsNow;
    newRowOpening_ = newRow;
    // Also when the screen's own step fails half-way, no started row is left behind.
    const auto after = qScopeGuard([this] {
        // The guard also runs while an exception unwinds, and an exception leaving its destructor
        // would end the program, so a failing cancel is swallowed.
        try {
            afterModal();
        } catch (...) {
        }
    });
    prepare();
    showModal();
}

void RecordFormBase::NovoRegistro(db::Query& MTable)
{
    openRecord(MTable, true, [this] { dispatchNovo(); });
}

void RecordFormBase::AlteraRegistro(db::Query& MTable)
{
    openRecord(MTable, false, [this] { Altera(); });
}

void RecordFormBase::consult(db::Query& MTable, bool restorePrevious)
{
    MainTable = &MTable;
    readOnlyOpening_ = false;
    // The two buttons come first and the two actions last: the loops below choose the cast by i <
    // 2.
    QObject* cmds[] = {B_Grava, B_Novo, Grava1, Novo1};
    bool before[4];
    for (int i = 0; i < 4; ++i) {
        before[i] = i < 2 ? static_cast<QWidget*>(cmds[i])->isEnabled() : static_cast<QAction*>(cmds[i])->isEnabled();
        if (i < 2)
            static_cast<QWidget*>(cmds[i])->setEnabled(false);
        else
            static_cast<QAction*>(cmds[i])->setEnabled(false);
    }
    // A consultation writes nothing: the data controls and grids are locked while it
    // lasts, and an edit a derived screen may have started is cancelled afterwards.
    struct Locked {
        // Guarded pointer, because a control may be destroyed while the window is open; the
        // restore skips it then.
        QPointer<QWidget> w;
        bool readOnly;
        bool enabled;
    };
    std::vector<Locked> locked;
    for (QWidget* w : findChildren<QWidget*>()) {
        // The grid test comes before the data control test, and the restore below asks in the same
        // order, so each widget gets back the property that was changed.
        if (auto* g = qobject_cast<ui::DataGrid*>(w)) {
            locked.push_back({w, g->readOnly(), w->isEnabled()});
            g->setReadOnly(true);
        } else if (auto* dc = dynamic_cast<ui::DataControl*>(w)) {
            locked.push_back({w, dc->dataReadOnly(), w->isEnabled()});
            dc->setDataReadOnly(true);
        }
    }
    // Only an edit begun during the consultation is cancelled afterwards; one already under way
    // when consult was called is left alone.
    const bool wasBrowsing = MTable.state() == db::DataSetState::Browse;
    const auto restore = qScopeGuard([&] {
        consulting_ = false;
        for (int i = 0; i < 4; ++i) {
            // Without restorePrevious all four commands end enabled, whatever their state was
            // before.
            bool on = restorePrevious ? before[i] : true;
            if (i < 2)
                static_cast<QWidget*>(cmds[i])->setEnabled(on);
            else
                static_cast<QAction*>(cmds[i])->setEnabled(on);
        }
        for (Locked& l : locked) {
            if (!l.w)
                continue;
            if (auto* g = qobject_cast<ui::DataGrid*>(l.w.data()))
                g->setReadOnly(l.readOnly);
            else
                dynamic_cast<ui::DataControl*>(l.w.data())->setDataReadOnly(l.readOnly);
            l.w->setEnabled(l.enabled);
        }
        if (wasBrowsing) {
            try {
                afterModal();
            } catch (...) {
            }
        }
    });
    // Makes FormClose skip the save question. Set after the guard exists, so the flag is cleared
    // even if showModal throws.
    consulting_ = true;
    showModal();
}

// Locks the form for a user without the change right and notes the earlier states for
// restoreSaved. A window can be activated many times, so SaveObjectsNow is cleared at the end: a
// second pass would record the locked states as the original ones.
void RecordFormBase::FormActivate()
{
    if (!SaveObjectsNow)
        return;
    raise();
    SavedObjects.clear();
    SavedObjects.push_back(TSavedObject{});   // entry 0: the show handler
    // While this is false showHandlerAgain does not run FormShow; restoreSaved sets it back.
    showHandlerAssigned = false;
    SavedObjectsCount = 1;
    for (QObject* o : findChildren<QObject*>()) {
        const QString cls = QString::fromLatin1(o->metaObject()->className());
        TSavedObject s;
        s.SavedObject = o;
        // B_Sair, and Sair1 below, stay enabled so that the user can still leave the locked form.
        if (cls == QLatin1String("QToolButton") && o != B_Sair) {
            auto* b = static_cast<QToolButton*>(o);
            s.SavedClass = cls;
            s.Enabled = b->isEnabled();
            b->setEnabled(false);
        } else if (cls == QLatin1String("QAction") && o != Sair1) {
            auto* a = static_cast<QAction*>(o);
            if (a->isSeparator())
                continue;
            s.SavedClass = cls;
            s.Enabled = a->isEnabled();
            a->setEnabled(false);
        } else if (auto* g = qobject_cast<ui::DataGrid*>(o)) {
            s.SavedClass = QStringLiteral("DataGrid");
            s.ReadOnly = g->readOnly();
            g->setReadOnly(true);
        } else if (auto* dc = dynamic_cast<ui::DataControl*>(o)) {
            // Also the data controls: a read-only form must not be able to write.
            s.SavedClass = QStringLiteral("DataControl");
            s.ReadOnly = dc->dataReadOnly();
            s.Enabled = static_cast<QWidget*>(o)->isEnabled();
            dc->setDataReadOnly(true);
        } else {
            continue;
        }
        SavedObjects.push_back(s);
        // Kept equal to the length of SavedObjects, entry 0 included: three locked objects give 4.
        ++SavedObjectsCount;
    }
    SaveObjectsNow = false;
}

void RecordFormBase::FormKeyPress(QChar& key)
{
    handleEnter(this, key, {.gridNextColumn = true, .memoNewLine = true});
}

void RecordFormBase::Altera()
{
    // Starts an edit only from browse state on an existing row. Called after a failed save, it
    // reopens a row that was already posted, while a row whose post failed is still in edit or
    // insert state and is left as it is.
    if (MainTable && MainTable->state() == db::DataSetState::Browse && !MainTable->isEmpty())
        MainTable->edit();
}

void RecordFormBase::Cancela()
{
    if (!MainTable)
        return;
    // The open edit is cancelled first, then cancelUpdates drops the changes that were posted to
    // the cache but never written.
    if (MainTable->state() == db::DataSetState::Edit || MainTable->state() == db::DataSetState::Insert)
        MainTable->cancel();
    MainTable->cancelUpdates();
}

void RecordFormBase::novoRow()
{
    MainTable->insert();
}

void RecordFormBase::gravaRow()
{
    // What is typed in a control that still has the focus (a memo, a check box...) is
    // part of the row being saved; a value the field cannot take stops the save here.
    for (ui::DataControl* dc : ui::DataControl::boundUnder(this, MainTable))
        dc->updateRecord();
    // The post is part of the change, so a post that fails also rolls back the transaction and
    // goes through Altera.
    applyInTransaction(
        [this] {
            if (MainTable->state() == db::DataSetState::Edit || MainTable->state() == db::DataSetState::Insert)
                MainTable->post();
        },
        0, [this] { Altera(); });
}

namespace {

// Saves made inside a transaction that another save opened on the same database: their pending
// changes are forgotten when that save commits, and kept (to be written again) when it rolls back.
std::map<db::Database*, std::vector<QPointer<db::Query>>>& savesInside()
{
    // One list for each database, shared by all record forms. The guarded pointers let a query be
    // destroyed before the outer save commits.
    static std::map<db::Database*, std::vector<QPointer<db::Query>>> m;
    return m;
}

} // namespace

void RecordFormBase::applyInTransaction(const std::function<void()>& change, int commitKind,
                                        const std::function<void()>& afterFailure)
{
    // A save made inside a transaction that is already open (an item delete that saves the
    // order first) is part of it: the one who opened it commits or rolls back everything.
    db::Database& d = MainTable->database();
    const bool own = !d.inTransaction();
    if (own) {
        // Begins with an empty list, so that entries left from an earlier transaction are not
        // counted as part of this one.
        savesInside().erase(&d);
        d.startTransaction();
    }
    try {
        // The order matters: the change reaches the cache, applyUpdates writes it to the database,
        // and OnCommit runs before the commit, so an exception from any of them undoes the whole
        // save. The transaction is tested again because OnCommit may have ended it.
        change();
        MainTable->applyUpdates();
        OnCommit(commitKind);
        if (own && d.inTransaction())
            d.commit();
    } catch (...) {
        if (own) {
            savesInside().erase(&d);
            if (d.inTransaction()) {
                // An error of the rollback, or of afterFailure below, is swallowed so that the
                // caller gets the exception that made the save fail.
                try {
                    d.rollback();
                } catch (...) {
                }
            }
        }
        try {
            afterFailure();
        } catch (...) {
        }
        throw;
    }
    if (!own) {
        // The outer transaction may still roll back, so this query keeps its pending changes and
        // is only noted for the save that opened it.
        savesInside()[&d].push_back(MainTable);
        return;
    }
    // Reached only by the save that owns the transaction, after the commit. If an order's save A
    // opened it and an item's save B ran inside, A is marked as written here and B in the loop
    // below.
    MainTable->commitUpdates();
    // Takes the list out of the map before walking it, so no entry remains for the next save.
    auto inside = savesInside().extract(&d);
    if (!inside.empty())
        for (const QPointer<db::Query>& q : inside.mapped())
            if (q)
                q->commitUpdates();
}

void RecordFormBase::deleteRow(db::Query& MTable)
{
    MainTable = &MTable;
    // OnCommit receives 1 for a delete and 0 for a save. If the delete fails, Cancela withdraws
    // the pending removal from the cache.
    applyInTransaction([this] { MainTable->remove(); }, 1, [this] { Cancela(); });
}

void RecordFormBase::FormClose(ui::CloseAction& action)
{
    if (!MainTable)
        return;
    const bool inserting = MainTable->state() == db::DataSetState::Insert;
    // Without the change right nothing is asked, except for the rows of a new-row opening,
    // which the user may insert: they are never dropped without a question (also a new
    // row whose save failed and that waits, back in edit mode, in the cache).
    if (NO_Update && !inserting && !newRowOpening_)
        return;
    if (consulting_)
        return;
    const bool editing = inserting || MainTable->state() == db::DataSetState::Edit;
    // The exit step or the update of the focused control must come before the tests for pending
    // changes, or the last value typed would not be seen by them.
    if (exitBeforeCloseQuestion_ && editing)
        dispatchExecutaOnExit();
    else if (auto* dc = dynamic_cast<ui::DataControl*>(activeControl()))
        dc->updateRecord();   // what was typed in the focused control counts as a change
    if (!MainTable->cachedUpdates())
        return;
    if (!MainTable->updatesPending() && !RegistroAlterado(MainTable))
        return;
    // Yes saves, No discards the open edit and the cached changes, and any other answer keeps the
    // window open.
    ui::Button answer = ui::message(saveQuestion(), QStringLiteral("Confirmação"), ui::MsgKind::Confirmation,
                                    {ui::Yes, ui::No, ui::Cancel});
    if (answer == ui::Yes)
        dispatchGrava();
    else if (answer == ui::No)
        Cancela();
    else
        action = ui::CloseAction::None;
}

void RecordFormBase::showHandlerAgain()
{
    // Runs the show step again unless FormActivate has locked the form since the last
    // restoreSaved.
    if (showHandlerAssigned)
        FormShow();
}

// Performs the exit step of a control while leaving the focus on it: the value is stored, the exit
// handler runs and the focus returns. With onlyDataEdits, controls other than a DBEdit are
// ignored.
void RecordFormBase::runExitOf(QWidget* focused, bool onlyDataEdits)
{
    if (!focused)
        return;
    auto* dc = dynamic_cast<ui::DataControl*>(focused);
    if (onlyDataEdits && !qobject_cast<ui::DBEdit*>(focused))
        return;
    if (!dc) {
        // Any other control runs its own exit handling as the focus leaves it.
        clearActiveControl();
        if (focused->isVisible() && focused->isEnabled() && focused->focusPolicy() != Qt::NoFocus)
            focused->setFocus(Qt::OtherFocusReason);
        return;
    }
    // The handler is taken off the control while the focus is cleared, so that it runs once, by
    // the call below, and not also from the focus change. The guard puts it back even if it
    // throws.
    auto handler = std::exchange(dc->onExit, nullptr);
    const auto restore = qScopeGuard([&] {
        dc->onExit = std::move(handler);
        // The handler may have hidden or disabled the control, so the focus returns only if the
        // control can still take it.
        if (focused->isVisible() && focused->isEnabled() && focused->focusPolicy() != Qt::NoFocus)
            focused->setFocus(Qt::OtherFocusReason);
    });
    // Stored before the handler is called, so that the handler finds the typed value in the
    // record.
    dc->updateRecord();
    clearActiveControl();
    if (handler)
        handler(focused);
}

} // namespace korva::framework
