#pragma once
#include "core/framework/C_Form5.h"
#include <QString>

class QLabel;
class QToolButton;

namespace korva::db { class Query; }
namespace korva::ui { class DataGrid; class DataSource; }
namespace korva::report { class Report; }

namespace korva::core {

// Lists the accounting inconsistencies recorded by the database's online posting.
class TF_ProcessarContabilizacaoInconsistencia : public framework::TF_Single_Form5 {
    Q_OBJECT
public:
    explicit TF_ProcessarContabilizacaoInconsistencia(QWidget* parent = nullptr);
    ~TF_ProcessarContabilizacaoInconsistencia() override;

    QString sEmpresaContabil;
    QString sPeriodoContabil;
    db::Query* Q_Inconsistencia;
    ui::DataSource* DS_Inconsistencia;
    ui::DataGrid* Grid;
    QLabel* FooterTotal;
    QToolButton* B_Imprime;

    void FormCreate() override;
    void B_ImprimeClick();
    // The report over the same rows, its labels filled as before printing.
    std::unique_ptr<report::Report> buildReport();
};

// Records the session's inconsistencies and lists them when there is anything.
void showInconsistencies();

} // namespace korva::core
