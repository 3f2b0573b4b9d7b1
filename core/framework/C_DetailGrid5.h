#pragma once
#include "core/framework/record_form.h"
#include "platform/ui/dialogs.h"

namespace korva::ui { class DataGrid; }

namespace korva::framework {

// The newer record form: the older one's behaviour with translated questions, the field
// validation run before every save and close, a title-click sort, and plain (not
// virtual) Novo and Grava.
class TF_DetailGrid5 : public RecordFormBase {
    Q_OBJECT
public:
    explicit TF_DetailGrid5(QWidget* parent = nullptr);

    void Novo();
    void Grava();
    // Pergunta: ask the user; otherwise Retorno is taken as the answer (Yes deletes).
    void ExcluiRegistro(db::Query& MTable, bool Pergunta = true, int Retorno = ui::mrNone);
    void ConsultaRegistro(db::Query& MTable);
    void ExecutaOnExit();
    void CliqueTitulo(ui::DataGrid* grid, int column);

    void FormCreate() override;
    void FormShow() override;
    void B_NovoClick() override;
    void B_GravaClick() override;

    // Texts in the session's language (0: delete question, 1: save question).
    static QString IDS(int id);

protected:
    void dispatchNovo() override { TF_DetailGrid5::Novo(); }
    void dispatchGrava() override { TF_DetailGrid5::Grava(); }
    void dispatchExecutaOnExit() override { ExecutaOnExit(); }
    QString saveQuestion() const override { return IDS(1); }
};

} // namespace korva::framework
