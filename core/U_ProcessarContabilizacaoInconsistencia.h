#pragma once
#include <QDialog>
#include <QString>

class QTableWidget;
class QToolButton;

namespace korva::db { class Query; }

namespace korva::core {

// Lists the accounting inconsistencies recorded by the database's online posting.
class TF_ProcessarContabilizacaoInconsistencia : public QDialog {
    Q_OBJECT
public:
    explicit TF_ProcessarContabilizacaoInconsistencia(QWidget* parent = nullptr);
    ~TF_ProcessarContabilizacaoInconsistencia() override;

    QString sEmpresaContabil;
    QString sPeriodoContabil;
    db::Query* Q_Inconsistencia;
    QTableWidget* Grid;
    QToolButton* B_Imprime;

    void FormCreate();
    void reload();     // closes and reopens Q_Inconsistencia and fills the grid
};

// Records, lists (when there is anything) and leaves the rows for the caller to clear.
void showInconsistencies();

} // namespace korva::core
