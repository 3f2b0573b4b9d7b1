#pragma once
// Page "&Transbordo Carga" of the manifest detail: the transshipment children of the manifest
// shown, their deletion, and the buttons that include and alter them.
#include "platform/db/query.h"
#include <QWidget>
#include <functional>

class QToolButton;

namespace korva::ui {
class DataGrid;
class DataSource;
}

namespace korva::manifests {

class TF_Romaneio_Detalhe_Transbordos : public QWidget {
    Q_OBJECT
public:
    // `mestre` gives the master's number; `aposAlteracao` runs after a delete (reopens the
    // orders and totals, sets the box) with whether children remain.
    TF_Romaneio_Detalhe_Transbordos(QWidget* parent, std::function<qint64()> mestre,
                                    std::function<void(bool temFilhos)> aposAlteracao);

    void reabre();
    void b_excluitransbordoClick();
    bool temFilhos() const { return Q_RomaneioTransbordo->active() && !Q_RomaneioTransbordo->isEmpty(); }

    db::Query* Q_RomaneioTransbordo;
    ui::DataSource* DS_RomaneioTransbordo;
    QToolButton* b_incluitransbordo;
    QToolButton* b_excluitransbordo;
    QToolButton* b_alteratransbordo;

private:
    std::function<qint64()> mestre_;
    std::function<void(bool)> aposAlteracao_;
    db::UpdateSql Upd_RomaneioTransbordo;
    ui::DataGrid* Grd_Transbordo;
};

} // namespace korva::manifests
