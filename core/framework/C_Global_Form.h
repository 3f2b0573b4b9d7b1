#pragma once
#include "core/framework/form_parts.h"
#include "platform/ui/form.h"

namespace korva::framework {

// Root of the older family of dialogs: the white toolbar across the top.
class TF_Global_Form : public ui::Form {
    Q_OBJECT
public:
    explicit TF_Global_Form(QWidget* parent = nullptr);

    virtual void B_SairClick();

    QFrame* Panel_ToolBar;
    QFrame* Panel_TopToolBar;
    QFrame* ToolBar1;
    QFrame* Bevel_Panel;

protected:
    // The form's layout below the toolbar.
    QVBoxLayout* body() const { return body_; }
    TF_Global_Form(QWidget* parent, bool separator, int buttonHeight);

private:
    QVBoxLayout* body_;
};

} // namespace korva::framework
