#pragma once
#include "core/framework/form_parts.h"
#include "platform/ui/form.h"

namespace korva::framework {

// Small OK/Cancel dialogs. OK and Cancela both only close the dialog (modal result
// Cancel): a derived dialog keeps its outcome in its own state.
class TFilter : public ui::Form {
    Q_OBJECT
public:
    explicit TFilter(QWidget* parent = nullptr);

    void FormKeyPress(QChar& key) override;
    virtual void B_OKClick();
    virtual void B_CancelaClick();

    QFrame* Panel_ToolBar;
    QFrame* Panel_TopToolBar;
    QFrame* ToolBar1;
    QFrame* Bevel_Panel;
    QToolButton* B_OK;
    QToolButton* B_Cancela;

protected:
    QVBoxLayout* body() const { return body_; }

private:
    QVBoxLayout* body_;
};

} // namespace korva::framework
