#pragma once
#include "core/framework/form_parts.h"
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
class TF_EntryGrid5 : public ui::Form {
    Q_OBJECT
public:
    explicit TF_EntryGrid5(QWidget* parent = nullptr);
    ~TF_EntryGrid5() override;

    // --- handlers -------------------------------------------------------------
    void FormCreate() override {}
    void FormShow() override;
    void FormClose(ui::CloseAction& action) override;
    void FormDestroy() override;
    void FormKeyPress(QChar& key) override;
    virtual void B_NovoClick() {}
    virtual void B_AlteraClick() {}
    virtual void B_ExcluiClick() {}
    virtual void B_FiltroClick();
    virtual void B_PrintClick();
    virtual void B_SairClick();
    virtual void B_LocalizaClick();
    virtual void Novo1Click() { B_Novo->click(); }
    virtual void Altera1Click() { B_Altera->click(); }
    virtual void Exclui1Click() { B_Exclui->click(); }
    virtual void Filtro1Click() { B_Filtro->click(); }
    virtual void Imprime1Click() { B_Print->click(); }
    virtual void Sair1Click() { B_Sair->click(); }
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

    QPointer<ui::DataGrid> Grid;
    QPointer<ui::DataGrid> cxGridTV;
    QPointer<ui::DataGrid> cxGridBandTV;

    QFrame* Template_Panel1;
    QFrame* Panel_TopToolBar;
    QFrame* ToolBar1;
    QFrame* Bevel_Panel;
    QToolButton *B_Novo, *B_Altera, *B_Exclui, *B_Filtro, *B_Print, *B_Localiza, *B_Pesquisa_Principal, *B_Sair;
    QMenu* PopupMenu1;
    QAction *Novo1, *Altera1, *Exclui1, *Filtro1, *Imprime1, *Sair1;

    static QString IDS_0();

protected:
    QVBoxLayout* body() const { return body_; }

private:
    static void copyCriteria(db::Query& from, db::Query& to);
    FiltroGlobal2Dialog* F_FiltroGlobal2 = nullptr;
    bool NO_Insert = false, NO_Update = false, NO_Delete = false;
    QVBoxLayout* body_;
};

} // namespace korva::framework
