#pragma once
#include "core/framework/C_Form5.h"

class QPrintDialog;
namespace korva::ui { class DataGrid; }

namespace korva::framework {

// Consultation screens: the newer dialog with search, details, print and chart commands
// (the last three are bound by the derived screen) and a title-click sort.
class TF_Consult_Form5 : public TF_Single_Form5 {
    Q_OBJECT
public:
    explicit TF_Consult_Form5(QWidget* parent = nullptr);

    virtual void B_LocalizaClick();
    void CliqueTitulo(ui::DataGrid* grid, int column);

    QFrame* Divider;
    QToolButton* B_Localiza;
    QToolButton* b_detalhe;
    QToolButton* b_imprime;
    QToolButton* b_grafico;
    QPrintDialog* PrintDialog1;   // for the derived screen's print command
};

} // namespace korva::framework
