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
    void B_NovoClick() override;
    void B_GravaClick() override;

    // Fixed Portuguese texts, whatever the session's language.
    static QString deleteQuestion() { return recordFormText(0, 0); }
    static QString saveQuestionText() { return recordFormText(1, 0); }

protected:
    void dispatchNovo() override { Novo(); }
    void dispatchGrava() override { Grava(); }
    void dispatchExecutaOnExit() override { ExecutaOnExit(); }
    QString saveQuestion() const override { return saveQuestionText(); }
};

} // namespace korva::framework
