/*
 * Puts the save, insert, delete and refresh sequences of the older record form on top of the row
 * operations of RecordFormBase. Both buttons save through the virtual Grava; B_NovoClick then goes
 * on to a new row and B_GravaClick closes the window. An exception from one step leaves the later
 * ones undone, so a failed save neither inserts nor closes.
 */
#include "core/framework/C_DetailGrid2.h"
#include "platform/ui/dialogs.h"

namespace korva::framework {

TF_DetailGrid2::TF_DetailGrid2(QWidget* parent)
    : RecordFormBase(parent, {.novoHint = QStringLiteral("Grava e insere um novo registro"),
                              .gravaHint = QStringLiteral("Grava e fecha a tela"),
                              .sairHint = QStringLiteral("Fechar a tela"),
                              .modificaKey = QKeySequence(Qt::ALT | Qt::Key_Return),
                              .exitBeforeCloseQuestion = false})
{
    setObjectName(QStringLiteral("F_DetailGrid2"));
}

void TF_DetailGrid2::FormCreate()
{
    OnCommit = [](int) {};
    SavedObjectsCount = 0;
}

void TF_DetailGrid2::FormShow()
{
    try {
        if (FirstTabField && FirstTabField->isEnabled() && FirstTabField->isVisible() &&
            FirstTabField->focusPolicy() != Qt::NoFocus)
            FirstTabField->setFocus(Qt::OtherFocusReason);
    } catch (...) {
        // a control that cannot take the focus now is left alone
    }
}

void TF_DetailGrid2::Novo()
{
    novoRow();
}

void TF_DetailGrid2::Grava()
{
    // Has to come before gravaRow: a save started from the keyboard need not move the focus, so
    // the exit handler of the edit being typed in may not have run yet.
    ExecutaOnExit();
    gravaRow();
}

void TF_DetailGrid2::B_NovoClick()
{
    Grava();
    Novo();
    showHandlerAgain();
}

void TF_DetailGrid2::B_GravaClick()
{
    Grava();
    close();
}

void TF_DetailGrid2::ExcluiRegistro(db::Query& MTable)
{
    if (!ui::confirm(deleteQuestion()))
        return;
    deleteRow(MTable);
}

void TF_DetailGrid2::ConsultaRegistro(db::Query& MTable)
{
    consult(MTable, false);
}

void TF_DetailGrid2::ExecutaOnExit()
{
    runExitOf(activeControl(), true);
}

} // namespace korva::framework
