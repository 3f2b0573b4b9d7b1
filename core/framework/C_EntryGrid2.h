#pragma once
#include "core/framework/list_form.h"
#include "platform/db/query.h"
#include "platform/ui/data_grid.h"
#include "platform/ui/form.h"
#include <QPointer>

namespace korva::framework {

// The older list form: a toolbar of commands over the derived screen's own grid and
// main query. Rights from the session package, filter through the criteria-text dialog,
// title-click sort with direction toggle, listing of the grid.
class TF_EntryGrid2 : public ListFormBase {
    Q_OBJECT
public:
    explicit TF_EntryGrid2(QWidget* parent = nullptr);

    // --- handlers -------------------------------------------------------------
    void FormShow() override;
    void FormDestroy() override;
    void B_FiltroClick() override;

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
    using ListFormBase::NO_Insert;
    using ListFormBase::NO_Update;
    using ListFormBase::NO_Delete;

    // --- components -------------------------------------------------------------
    QFrame* Panel_ToolBar;
    using ListFormBase::Permisses1;

private:
    void runFilter(const QString& condicaoExtra, bool oculto);
};

// Ascending title sort of the query behind a grid column (no direction toggle).
void OrdenaPorColuna(ui::DataGrid* grid, int column);

} // namespace korva::framework
