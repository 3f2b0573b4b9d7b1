#pragma once
// The totals of a load under its grid (gross weight, capacity and what is left, value,
// deliveries, volumes) read from the manifest detail's weight query, and the colour legend
// of the order lists with the holidays button.
#include <QWidget>

class QLabel;
class QToolButton;

namespace korva::db { class Query; }

namespace korva::manifests::carga {

class TotaisPainel : public QWidget {
    Q_OBJECT
public:
    explicit TotaisPainel(QWidget* parent);

    // Shows the figures of the weight query's current row (zeros when it has none).
    void mostra(db::Query* peso);

    QWidget* Panel5;
    QWidget* Legenda;
    QLabel* LBL_Bruto;
    QLabel* LBL_Capacidade;
    QLabel* LBL_Disponivel;
    QLabel* LBL_ValorTotal;
    QLabel* LBL_Entregas;
    QLabel* LBL_Volume;
    QLabel* LBL_CapacidadeM3;
    QLabel* LBL_DisponivelM3;
    QToolButton* b_Feriados;
};

} // namespace korva::manifests::carga
