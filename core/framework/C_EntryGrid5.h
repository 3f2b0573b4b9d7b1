#pragma once
#include "core/framework/list_form.h"
#include "platform/db/query.h"
#include "platform/ui/data_grid.h"
#include "platform/ui/data_source.h"
#include "platform/ui/form.h"
#include <QPointer>

namespace korva::framework {

class FiltroGlobal2Dialog;

// The newer list form: owns its main query (cached updates through UPD_MainTable) and
// the store of the last filter criteria; keeps its commands enabled by the rights and by
// whether the list has rows.
class TF_EntryGrid5 : public ListFormBase {
    Q_OBJECT
public:
    explicit TF_EntryGrid5(QWidget* parent = nullptr);
    ~TF_EntryGrid5() override;

    // --- handlers -------------------------------------------------------------
    void FormShow() override;
    void FormClose(ui::CloseAction& action) override;
    void FormDestroy() override;
    void B_FiltroClick() override;
    virtual void B_LocalizaClick();
    virtual void MainTableAfterOpen(db::Query&) { Ativa_Desativa_Botoes(); }
    virtual void MainTableAfterPost(db::Query&) { Ativa_Desativa_Botoes(); }
    virtual void MainTableAfterDelete(db::Query&) { Ativa_Desativa_Botoes(); }

    // --- operations -------------------------------------------------------------
    void Ativa_Desativa_Botoes();
    // Title click of a data grid: ascending sort by the column.
    void CliqueTitulo(ui::DataGrid* grid, int column);
    // Title click of a grid view: toggles by the column's current sort order.
    void CliqueTituloCxGrid(ui::DataGrid* pGrid, int column);

    bool noInsert() const { return NO_Insert; }
    bool noUpdate() const { return NO_Update; }
    bool noDelete() const { return NO_Delete; }

    // --- components -------------------------------------------------------------
    db::Query* MainTable;
    db::UpdateSql UPD_MainTable;
    ui::DataSource* DS_MainTable;
    db::Query* Q_Criterio_Filtro2;
    db::UpdateSql Upd_Criterio;

    QFrame* Template_Panel1;
    using ListFormBase::B_Localiza;
    using ListFormBase::B_Pesquisa_Principal;

    static QString IDS_0();

protected:
    QString listingPrefix() const override { return IDS_0(); }

private:
    static void copyCriteria(db::Query& from, db::Query& to);
    FiltroGlobal2Dialog* F_FiltroGlobal2 = nullptr;
};

} // namespace korva::framework
