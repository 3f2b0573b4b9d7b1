#pragma once
#include "core/framework/C_Global_Form.h"

namespace korva::framework {

// Root of the newer family of dialogs: the toolbar with a separator panel.
// (It shares the older root's construction; it adds no behaviour of its own.)
class TF_Global_Form5 : public ui::Form {
    Q_OBJECT
public:
    explicit TF_Global_Form5(QWidget* parent = nullptr);

    QFrame* Panel_ToolBar;
    QFrame* Panel_TopToolBar;
    QFrame* ToolBar1;
    QFrame* Bevel_Panel;
    QFrame* Panel_Separator_1;

protected:
    QVBoxLayout* body() const { return body_; }

private:
    QVBoxLayout* body_;
};

} // namespace korva::framework
