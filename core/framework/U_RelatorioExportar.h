/*
 * Declares a form on top of TF_Consult_Form5 that pairs a format combo with a path line edit. It
 * overrides the base's create, show, destroy and B_LocalizaClick steps, and carries a query, a
 * report and a column count as public state.
 */
#pragma once
// The export dialog of the report forms: the format (Excel or PDF) and the path.
#include "core/framework/C_Consult_Form5.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QToolButton;

namespace korva::db { class Query; }
namespace korva::report { class Report; }

namespace korva::framework {

class TF_RelatorioExportar : public TF_Consult_Form5 {
    Q_OBJECT
public:
    explicit TF_RelatorioExportar(QWidget* parent = nullptr);
    ~TF_RelatorioExportar() override;

    void FormCreate() override;
    void FormDestroy() override;
    void FormShow() override;
    void B_LocalizaClick() override;
    void b_arquivoClick();

    QLabel* Label_Formato;
    QComboBox* cxComboFormaExportar;
    QLabel* Label_Caminho;
    QLineEdit* caminho;
    QToolButton* b_arquivo;

    // This pointer and ppRelatorio start null and the column count at zero, so they need values
    // before use.
    db::Query* Q_Registro = nullptr;
    report::Report* ppRelatorio = nullptr;
    int NumeroTotalColunas = 0;
};

extern TF_RelatorioExportar* F_RelatorioExportar;

} // namespace korva::framework
