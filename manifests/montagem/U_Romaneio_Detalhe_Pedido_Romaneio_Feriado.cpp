/*
 * Shows two read-only grids in a modal window, rebuilt on whichever pair of queries the caller
 * passes. It only binds and displays them, so both lists must be filled before the window is
 * shown.
 */
#include "manifests/montagem/U_Romaneio_Detalhe_Pedido_Romaneio_Feriado.h"
#include <QLabel>

namespace korva::manifests {

TF_Romaneio_Detalhe_Pedido_Romaneio_Feriado* F_Romaneio_Detalhe_Pedido_Romaneio_Feriado = nullptr;

TF_Romaneio_Detalhe_Pedido_Romaneio_Feriado::TF_Romaneio_Detalhe_Pedido_Romaneio_Feriado(QWidget* parent)
    : TF_Single_Form(parent)
{
    setObjectName(QStringLiteral("F_Romaneio_Detalhe_Pedido_Romaneio_Feriado"));
    setWindowTitle(QStringLiteral("Feriados"));
    auto grid = [this](const char* name, const QString& label) {
        body()->addWidget(new QLabel(label, this));
        auto* g = new ui::DataGrid(this);
        g->setObjectName(QString::fromLatin1(name));
        g->setReadOnly(true);
        body()->addWidget(g, 1);
        return g;
    };
    DBGrid1 = grid("DBGrid1", QStringLiteral("Pedidos Disponíveis"));
    DBGrid2 = grid("DBGrid2", QStringLiteral("Carga"));
}

void TF_Romaneio_Detalhe_Pedido_Romaneio_Feriado::mostra(db::Query* disponiveis, db::Query* carga)
{
    // The same window can be shown many times, so the columns are cleared first; otherwise each
    // showing would append three more to each grid.
    for (auto [g, q] : {std::pair{DBGrid1, disponiveis}, std::pair{DBGrid2, carga}}) {
        g->clearColumns();
        g->setQuery(q);
        g->addColumn(QStringLiteral("DATA"), QStringLiteral("Data"), 87).displayFormat = QStringLiteral("dd/mm/yyyy");
        g->addColumn(QStringLiteral("CIDADE"), QStringLiteral("Cidade"), 126);
        g->addColumn(QStringLiteral("FERIADO"), QStringLiteral("Feriado"), 204);
        g->columnsChanged();
    }
    resize(484, 401);
    // Set at showing time, not in the constructor, so the global stays null until the first
    // showing.
    F_Romaneio_Detalhe_Pedido_Romaneio_Feriado = this;
    showModal();
}

} // namespace korva::manifests
