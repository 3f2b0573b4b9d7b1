#pragma once
// The filter group over the working list of an order-assembly screen: "F&iltro", two
// criteria with their values, "&Filtrar" and the billing-preference box, driving the
// criteria and the preference of a CargaListas.
#include "manifests/carga/carga_listas.h"
#include <QGroupBox>
#include <functional>

class QCheckBox;
class QComboBox;
class QRadioButton;
class QToolButton;

namespace korva::manifests::carga {

class FiltroPainel : public QGroupBox {
    Q_OBJECT
public:
    FiltroPainel(QWidget* parent, CargaListas* listas);

    // "&Filtrar" clicked (the screen opens its working list).
    std::function<void()> filtrar;

    // At a showing: "F&iltro" ticked and its handler run, the preference box from the
    // configuration. Then, after the lists are read, leModoEReconstroi: the company's filter
    // mode and the criterion lists for it, both on "< Nenhum >".
    void prepara();
    void leModoEReconstroi();
    void rebuildCriteria();

    void CheckBox1Click();
    void CheckBox2Click();
    void Criterio1Click() { criterioClick(1); }
    void Criterio2Click() { criterioClick(2); }
    void LookupValor1CloseUp() { valorCloseUp(1); }
    void LookupValor2CloseUp() { valorCloseUp(2); }
    // The preference condition the boxes ask for.
    Preferencia preferencia() const;

    QCheckBox* CheckBox1;
    QComboBox* Criterio1;
    QComboBox* LookupValor1;
    QComboBox* Criterio2;
    QComboBox* LookupValor2;
    QToolButton* b_executa;
    QCheckBox* CheckBox2;
    QRadioButton* RadioButton1;
    QRadioButton* RadioButton2;

private:
    void criterioClick(int n);
    void valorCloseUp(int n);

    CargaListas* listas_;
};

} // namespace korva::manifests::carga
