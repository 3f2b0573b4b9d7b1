#pragma once
#include "core/framework/C_Global_Form5.h"

namespace korva::framework {

// The newer dialogs: as the older ones, but Enter in a memo makes a new line.
class TF_Single_Form5 : public TF_Global_Form5 {
    Q_OBJECT
public:
    explicit TF_Single_Form5(QWidget* parent = nullptr);

    void FormCreate() override;
    void FormShow() override {}
    void FormDestroy() override {}
    void FormKeyPress(QChar& key) override;
    virtual void B_SairClick();
    virtual void Sair1Click();

    QToolButton* B_Sair;
    QMenu* PopupMenu3;
    QAction* Sair1;
};

} // namespace korva::framework
