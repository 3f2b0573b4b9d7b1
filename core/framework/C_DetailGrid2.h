#pragma once
#include "core/framework/record_form.h"

namespace korva::framework {

// The older record form. Novo and Grava are virtual: every call of them inside the
// base reaches a derived screen's own.
class TF_DetailGrid2 : public RecordFormBase {
    Q_OBJECT
public:
    explicit TF_DetailGrid2(QWidget* parent = nullptr);

    virtual void Novo();
    virtual void Grava();
    void ExcluiRegistro(db::Query& MTable);
    void ConsultaRegistro(db::Query& MTable);
    // Runs the focused data edit's exit handler once (before saving).
    void ExecutaOnExit();

    void FormCreate() override;
    void FormShow() override;
    void FormClose(ui::CloseAction& action) override;
    void B_NovoClick() override;
    void B_GravaClick() override;

    static QString deleteQuestion() { return QStringLiteral("Deseja excluir registro?"); }
    static QString saveQuestionText() { return QStringLiteral("Dados alterados. Deseja gravar o registro?"); }

protected:
    void dispatchNovo() override { Novo(); }
    void dispatchGrava() override { Grava(); }
    void dispatchExecutaOnExit() override { ExecutaOnExit(); }
    QString saveQuestion() const override { return saveQuestionText(); }
};

} // namespace korva::framework
