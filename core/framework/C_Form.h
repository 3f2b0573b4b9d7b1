#pragma once
#include "core/framework/C_Global_Form.h"

namespace korva::framework {

// The older dialogs: B_Sair, Esc through the popup menu, Enter moves to the next control
// (in a data grid to the next column).
class TF_Single_Form : public TF_Global_Form {
    Q_OBJECT
public:
    explicit TF_Single_Form(QWidget* parent = nullptr);

    void FormCreate() override;
    void FormShow() override {}
    void FormDestroy() override {}
    void FormKeyPress(QChar& key) override;
    virtual void Sair1Click();

    QToolButton* B_Sair;
    QMenu* PopupMenu3;
    QAction* Sair1;
};

} // namespace korva::framework
