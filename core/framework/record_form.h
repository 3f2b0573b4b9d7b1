#pragma once
#include "core/framework/form_parts.h"
#include "core/framework/screen_rights.h"
#include "platform/db/query.h"
#include "platform/ui/form.h"
#include <QPointer>
#include <functional>
#include <optional>
#include <vector>

namespace korva::framework {

// A component saved by a read-only opening, with the state it had before.
struct TSavedObject {
    QPointer<QObject> SavedObject;
    QString SavedClass;      // "QToolButton", "QAction", "DataGrid" or "DataControl"
    bool Enabled = true;     // buttons and menu items
    bool ReadOnly = false;   // data grids and data controls
};

// What sets the two record form families apart.
struct RecordFormStyle {
    QString novoHint, gravaHint, sairHint;
    QKeySequence modificaKey;       // Modifica1 of the detail grids' menu
    bool exitBeforeCloseQuestion;   // the focused control's exit handling runs before the question
};

// The record forms' texts (0: delete question, 1: save question) in a language
// (0 Portuguese, 1 Spanish, 2 English; anything else is Portuguese).
QString recordFormText(int id, int language);

// What the two record form bases share: the toolbar and menus, the opening operations,
// the read-only opening, the save and delete inside a transaction with cached updates,
// the question on unsaved changes and the Enter key. Each base supplies its own Novo and
// Grava (virtual in the older base, plain in the newer one), its texts and ExecutaOnExit.
class RecordFormBase : public ui::Form {
    Q_OBJECT
public:
    // --- fields -----------------------------------------------------------------
    QPointer<db::Query> MainTable;
    QPointer<QWidget> FirstTabField;
    bool NO_Insert = false, NO_Update = false, NO_Delete = false;
    std::function<void(int)> OnCommit;       // 0 after a save, 1 after a delete; inside the transaction

    // --- opening ------------------------------------------------------------------
    void NovoRegistro(db::Query& MTable);
    void AlteraRegistro(db::Query& MTable);
    // Shared by the two openings: rights, saved controls, the screen's step, the modal showing.
    void openRecord(db::Query& MTable, bool newRow, const std::function<void()>& prepare);
    // The user's rights on the screen as the caller has just read them: the next opening
    // takes them instead of reading them again.
    void useRights(const ScreenRights& rights) { knownRights_ = rights; }
    // The change, the update statements and OnCommit(commitKind) in one transaction;
    // on failure everything is rolled back and afterFailure puts the form back.
    void applyInTransaction(const std::function<void()>& change, int commitKind,
                            const std::function<void()>& afterFailure);

    // --- record operations -------------------------------------------------------
    void Altera();
    void Cancela();

    // --- handlers -------------------------------------------------------------------
    void FormActivate() override;
    void FormKeyPress(QChar& key) override;
    // The question on unsaved changes.
    void FormClose(ui::CloseAction& action) override;
    virtual void B_NovoClick() = 0;
    virtual void B_GravaClick() = 0;
    virtual void B_SairClick();
    virtual void Novo1Click() { B_Novo->click(); }
    virtual void Grava1Click() { B_Grava->click(); }
    virtual void Sair1Click() { B_Sair->click(); }

    // The record was opened for a change by a user without the update right: the form only shows it.
    bool readOnlyOpening() const { return readOnlyOpening_; }
    // A consultation is showing the record (its grids and data controls are locked meanwhile).
    bool consulting() const { return consulting_; }

    // Read-only opening state.
    std::vector<TSavedObject> SavedObjects;
    int SavedObjectsCount = 0;
    bool SaveObjectsNow = false;

    // --- components ---------------------------------------------------------------
    QFrame* Panel_ToolBar;
    QFrame* Panel_TopToolBar;
    QFrame* ToolBar1;
    QFrame* Bevel_Panel;
    QToolButton *B_Novo, *B_Grava, *B_Sair;
    QMenu* PopupMenu1;
    QAction *Novo1, *Grava1, *Sair1;
    QMenu* PopupMenu2;                        // for the derived screen's detail grids
    QAction *Adiciona1, *Modifica1, *Exclui1;

protected:
    RecordFormBase(QWidget* parent, const RecordFormStyle& style);
    QVBoxLayout* body() const { return body_; }

    // The family's own Novo / Grava / ExecutaOnExit, reached from the shared code.
    virtual void dispatchNovo() = 0;
    virtual void dispatchGrava() = 0;
    virtual void dispatchExecutaOnExit() = 0;
    virtual QString saveQuestion() const = 0;

    void novoRow();                       // insert a row into MainTable
    void gravaRow();                      // steps of the save after the family's first step
    void deleteRow(db::Query& MTable);    // delete, apply, OnCommit(1), commit
    void showHandlerAgain();
    // Opens on the current row with saving and inserting closed; afterwards the four
    // commands are enabled (restorePrevious false) or get their states back.
    void consult(db::Query& MTable, bool restorePrevious);
    // The focused data control (a data edit only, or any control), for ExecutaOnExit.
    void runExitOf(QWidget* focused, bool onlyDataEdits);

private:
    void readRights();
    void restoreSaved();
    void afterModal();
    QVBoxLayout* body_;
    bool exitBeforeCloseQuestion_;
    bool consulting_ = false;
    bool newRowOpening_ = false;   // opened by NovoRegistro
    bool readOnlyOpening_ = false;
    std::optional<ScreenRights> knownRights_;
};

} // namespace korva::framework
