/*
 * Runs the newer record form: each button first calls ExecutaOnExit, then saves, then inserts or
 * closes. Grava here does not run the exit handler itself, unlike the older form's, so code that
 * calls it directly and depends on that handler must call ExecutaOnExit before it.
 */
#include "core/framework/C_DetailGrid5.h"
#include "core/framework/session_language.h"
#include "core/framework/title_sort.h"
#include "platform/ui/data_grid.h"

namespace korva::framework {

QString TF_DetailGrid5::IDS(int id)
{
    return recordFormText(id, sessionLanguage());
}

TF_DetailGrid5::TF_DetailGrid5(QWidget* parent)
    : RecordFormBase(parent, {.novoHint = QStringLiteral("Gravar e inserir um registro"),
                              .gravaHint = QStringLiteral("Gravar e fechar a tela"),
                              .sairHint = QStringLiteral("Fechar a janela"),
                              .modificaKey = QKeySequence(Qt::Key_Return),
                              .exitBeforeCloseQuestion = true})
{
    setObjectName(QStringLiteral("F_DetailGrid5"));
}

void TF_DetailGrid5::FormCreate()
{
    OnCommit = [](int) {};
    // Remembers the control that is active at creation; FormShow gives it the focus again if it
    // can take it by then.
    FirstTabField = activeControl();
}

void TF_DetailGrid5::FormShow()
{
    if (FirstTabField && FirstTabField->isEnabled() && FirstTabField->isVisible() &&
        FirstTabField->focusPolicy() != Qt::NoFocus)
        FirstTabField->setFocus(Qt::OtherFocusReason);
}

void TF_DetailGrid5::Novo()
{
    novoRow();
}

void TF_DetailGrid5::Grava()
{
    gravaRow();
}

void TF_DetailGrid5::B_NovoClick()
{
    ExecutaOnExit();
    // The qualified names bind to this class: a Grava or Novo declared in a derived screen is not
    // reached from this button.
    TF_DetailGrid5::Grava();
    TF_DetailGrid5::Novo();
    showHandlerAgain();
}

void TF_DetailGrid5::B_GravaClick()
{
    ExecutaOnExit();
    TF_DetailGrid5::Grava();
    close();
}

void TF_DetailGrid5::ExcluiRegistro(db::Query& MTable, bool Pergunta, int Retorno)
{
    // With Pergunta false no question appears and Retorno decides: ExcluiRegistro(q, false,
    // ui::Yes) deletes at once, while ExcluiRegistro(q, false) passes mrNone and deletes nothing.
    int answer = Pergunta ? int(ui::message(IDS(0), QStringLiteral("Confirmação"), ui::MsgKind::Confirmation,
                                            {ui::Yes, ui::No}))
                          : Retorno;
    if (answer != ui::Yes)
        return;
    deleteRow(MTable);
}

void TF_DetailGrid5::ConsultaRegistro(db::Query& MTable)
{
    consult(MTable, true);
}

void TF_DetailGrid5::ExecutaOnExit()
{
    runExitOf(activeControl(), false);
}

void TF_DetailGrid5::CliqueTitulo(ui::DataGrid* grid, int column)
{
    sort::sortByColumn(grid, column, sort::WhereMarker::WhenNoOrderByMarker);
}

} // namespace korva::framework
