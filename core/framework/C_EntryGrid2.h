#pragma once
#include "core/framework/form_parts.h"
#include "platform/db/query.h"
#include "platform/ui/data_grid.h"
#include "platform/ui/form.h"
#include <QPointer>

namespace korva::framework {

// The older list form: a toolbar of commands over the derived screen's own grid and
// main query. Rights from the session package, filter through the criteria-text dialog,
// title-click sort with direction toggle, listing of the grid.
class TF_EntryGrid2 : public ui::Form {
    Q_OBJECT
public:
    explicit TF_EntryGrid2(QWidget* parent = nullptr);

    // --- handlers -------------------------------------------------------------
    void FormCreate() override {}
    void FormShow() override;
    void FormDestroy() override;
    void FormKeyPress(QChar& key) override;
    virtual void B_NovoClick() {}
    virtual void B_AlteraClick() {}
    virtual void B_ExcluiClick() {}
    virtual void B_FiltroClick();
    virtual void B_PrintClick();
    virtual void B_SairClick();
    virtual void Novo1Click() { B_Novo->click(); }
    virtual void Altera1Click() { B_Altera->click(); }
    virtual void Exclui1Click() { B_Exclui->click(); }
    virtual void Filtro1Click() { B_Filtro->click(); }
    virtual void Imprime1Click() { B_Print->click(); }
    virtual void Sair1Click() { B_Sair->click(); }

    // --- operations -------------------------------------------------------------
    void SetMaintableFiltro(db::Query* query) { MainTableFiltro = query; }
    QString GetCriterioFiltro() const { return ULTIMO_CRITERIO_Filtro; }
    QString GetSQLPrincipal() const { return SQL_INICIAL_Filtro; }
    void AplicaFiltro(const QString& condicao);
    void AtualizaValueFields(const QString& pChaveUnica);
    // Title click on a column of a grid: sorts ascending, then descending on the next click.
    void OnCliqueTitulo(ui::DataGrid* grid, int column);

    // --- fields -----------------------------------------------------------------
    QPointer<db::Query> MainTable;
    QPointer<db::Query> MainTableFiltro;
    QString SQL_INICIAL_Filtro;
    QString ULTIMO_CRITERIO_Filtro;
    QString ULTIMO_ORDER_BY_Filtro;
    QString ULTIMA_CONDICAO_EXTRA;
    bool NO_Insert = false, NO_Update = false, NO_Delete = false;
    QPointer<ui::DataGrid> Grid;
    QPointer<ui::DataGrid> cxGridTV;
    QPointer<ui::DataGrid> cxGridBandTV;

    // --- components -------------------------------------------------------------
    QFrame* Panel_ToolBar;
    QFrame* Panel_TopToolBar;
    QFrame* ToolBar1;
    QFrame* Bevel_Panel;
    QToolButton *B_Novo, *B_Altera, *B_Exclui, *B_Filtro, *B_Print, *B_Sair;
    QMenu* PopupMenu1;
    QAction *Novo1, *Altera1, *Exclui1, *Filtro1, *Imprime1, *Sair1, *Permisses1;

protected:
    QVBoxLayout* body() const { return body_; }

private:
    void runFilter(const QString& condicaoExtra, bool oculto);
    QVBoxLayout* body_;
};

// Ascending title sort of the query behind a grid column (no direction toggle).
void OrdenaPorColuna(ui::DataGrid* grid, int column);

} // namespace korva::framework
