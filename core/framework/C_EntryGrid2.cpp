/*
 * Drives a list screen over MainTable: opens it under the user's rights, filters it, sorts it by
 * title click and rereads a single row. FormShow has to run before the rest, because it stores the
 * starting command in SQL_INICIAL_Filtro, from which filter requests and row rereads are built.
 * Filter and sort share the ULTIMO fields, so a new filter request carries the last criteria and
 * sort column.
 */
#include "core/framework/C_EntryGrid2.h"
#include "platform/db/limited_run.h"
#include "core/framework/search_support.h"
#include "core/framework/title_sort.h"
#include "platform/ui/guard.h"
#include <QScopeGuard>
#include <stdexcept>

namespace korva::framework {

TF_EntryGrid2::TF_EntryGrid2(QWidget* parent)
    : ListFormBase(parent, {.toolbarPanel = QStringLiteral("Panel_ToolBar"),
                            .sairHint = QStringLiteral("Fechar a tela"),
                            .printEnabled = false,
                            .findCommands = false,
                            .rightsMenuItem = true,
                            .keyPreview = true,
                            .enter = {.gridNextColumn = false, .memoNewLine = false},
                            .gridListing = ListingKind::Listagem})
{
    setObjectName(QStringLiteral("F_EntryGrid2"));
    Panel_ToolBar = toolbarPanel_;
}

void TF_EntryGrid2::FormShow()
{
    // A screen that filters another query than MainTable has to set MainTableFiltro before it is
    // shown.
    if (!MainTableFiltro)
        MainTableFiltro = MainTable;
    if (MainTableFiltro)
        SQL_INICIAL_Filtro = MainTableFiltro->sqlText();
    ui::processEvents();
    readRights();
    B_Novo->setEnabled(!NO_Insert);
    // Without the update right the command is not disabled here, only its caption changes to
    // viewing.
    B_Altera->setText(NO_Update ? QStringLiteral("&Visualiza") : QStringLiteral("&Altera"));
    B_Exclui->setEnabled(!NO_Delete);
    // The menu items copy the buttons' state, so these lines must stay after the rights have been
    // applied.
    Novo1->setEnabled(B_Novo->isEnabled());
    Altera1->setEnabled(B_Altera->isEnabled());
    Exclui1->setEnabled(B_Exclui->isEnabled());
    if (MainTable && !MainTable->active())
        MainTable->open();
}

void TF_EntryGrid2::FormDestroy()
{
    if (MainTable)
        MainTable->close();
}

void TF_EntryGrid2::runFilter(const QString& condicaoExtra, bool oculto)
{
    if (!MainTableFiltro)
        return;
    const FiltroGlobalRunner& runner = filtroGlobalRunner();
    if (!runner)
        throw std::runtime_error("O filtro não está disponível.");
    const QString s = MainTableFiltro->sqlText();
    FiltroGlobalRequest req;
    req.owner = this;
    req.mainTable = MainTableFiltro;
    req.sqlMainTable = SQL_INICIAL_Filtro;
    req.criterio = ULTIMO_CRITERIO_Filtro;
    req.condicaoExtra = condicaoExtra;
    req.orderBy = ULTIMO_ORDER_BY_Filtro;
    req.oculto = oculto;
    FiltroGlobalResult res = runner(req);
    // Only the very same text is no change: a criterion that differs in letter case
    // only (a quoted value, a quoted column) is another filter.
    if (res.command == s)
        return;
    WaitCursor wait;
    // The command holds the user's criteria text: its first run cannot write anything and
    // is limited in time; when it fails the list stays as it was.
    db::reopenLimited(*MainTableFiltro, res.command, [&res](db::Query& q) {
        // A returned parameter that the new command does not contain is skipped.
        for (const FiltroGlobalParam& p : res.params)
            if (db::Param* target = q.params().find(p.name))
                target->setValue(p.value);
    }, db::criteriaTimeoutMs());
    // Later openings of the list (a refresh, a sort) run the same criteria: limited as well.
    MainTableFiltro->criteriaLimited = true;
    // Stored only once the reopening has succeeded: after an exception above, the next request
    // still starts from the last criteria that worked.
    ULTIMO_CRITERIO_Filtro = res.criterio;
    ULTIMO_ORDER_BY_Filtro = res.orderBy;
    // A filter the user opens leaves this field alone, so B_FiltroClick keeps sending the
    // condition last set through AplicaFiltro.
    if (oculto)
        ULTIMA_CONDICAO_EXTRA = res.condicaoExtra;
}

void TF_EntryGrid2::B_FiltroClick()
{
    runFilter(ULTIMA_CONDICAO_EXTRA, false);
}

void TF_EntryGrid2::AplicaFiltro(const QString& condicao)
{
    runFilter(condicao, true);
}

// Rereads the current row by its key and copies the values into the list without reopening it.
// pChaveUnica becomes part of the command text, so it must be a column name of the base query.
void TF_EntryGrid2::AtualizaValueFields(const QString& pChaveUnica)
{
    if (!MainTable)
        return;
    db::Query q(nullptr, QStringLiteral("Data_Base"));
    // ") X" on a line of its own: the base query may end in a "--" comment.
    q.addLine(QStringLiteral("SELECT * FROM ( ") + SQL_INICIAL_Filtro);
    q.addLine(QStringLiteral(" ) X"));
    q.addLine(QStringLiteral(" WHERE ") + pChaveUnica + QStringLiteral(" = :pChaveUnica"));
    q.sqlChanged();
    // The key takes the current row's value; the others are matched by name, then by position. If
    // the base query has :a and :b and MainTable holds :a and :x, a is copied by name and b, at
    // index 1, gets the value of x.
    for (int i = 0; i < q.params().count(); ++i) {
        db::Param& p = q.params().at(i);
        if (p.name().compare(QStringLiteral("pChaveUnica"), Qt::CaseInsensitive) == 0)
            p.setValue(MainTable->fieldByName(pChaveUnica).value());
        else if (db::Param* same = MainTable->params().find(p.name()))
            p.setValue(same->value());
        else if (i < MainTable->params().count())
            p.setValue(MainTable->params().at(i).value());
    }
    q.open();
    // A row that is gone, or no longer meets the base query, keeps its old values in the list.
    if (q.isEmpty())
        return;

    // Take the row's new values into the cached row without writing anything.
    db::UpdateSql temp;
    db::UpdateSql* upd = MainTable->updateObject();
    if (!upd) {
        upd = &temp;
        MainTable->setUpdateObject(upd);
    }
    const QStringList savedModify = upd->modifySql;
    const bool wasCached = MainTable->cachedUpdates();
    db::Query* table = MainTable;
    // Runs on return and on exception, and before temp is destroyed, so MainTable is not left
    // pointing at it. Cached updates are switched off only if this method switched them on and
    // nothing is pending.
    const auto restore = qScopeGuard([table, upd, &temp, savedModify, wasCached] {
        upd->modifySql = savedModify;
        if (upd == &temp)
            table->setUpdateObject(nullptr);
        if (!wasCached && table->cachedUpdates() && !table->updatesPending())
            table->setCachedUpdates(false);
    });
    // Stands in for the real update command, so applyUpdates can complete the edit while the
    // stored row stays untouched.
    upd->modifySql = QStringList{QStringLiteral("SELECT 1")};
    if (!wasCached)
        MainTable->setCachedUpdates(true);
    MainTable->edit();
    try {
        // Fields are paired by position, so both queries must list them in the same order; with 12
        // against 10, the first 10 are copied.
        int n = std::min(q.fieldCount(), MainTable->fieldCount());
        for (int i = 0; i < n; ++i)
            if (!MainTable->field(i).isCalculated())
                MainTable->field(i).setValue(q.field(i).value());
        MainTable->post();
        MainTable->applyUpdates();
        MainTable->commitUpdates();
    } catch (...) {
        if (MainTable->state() == db::DataSetState::Edit)
            MainTable->cancel();
        throw;
    }
}

void TF_EntryGrid2::OnCliqueTitulo(ui::DataGrid* grid, int column)
{
    db::Field* f = grid ? grid->columnField(column) : nullptr;
    db::Query* q = grid ? grid->query() : nullptr;
    if (!f || !q)
        return;
    const QString quoted = sort::quoteIdentifier(sort::serverColumnName(*f));
    QStringList sql = sort::toggleSortSql(q->sql(), quoted);
    sort::reopenWithSql(*q, sql);
    // The query may belong to another form than the one called: its parent is tried first, then
    // this form. The column is remembered only where that query is the form's filter query, ready
    // for the next runFilter.
    auto* owner = qobject_cast<TF_EntryGrid2*>(q->parent());
    if (!owner && q == MainTableFiltro)
        owner = this;
    if (owner && owner->MainTableFiltro == q)
        owner->ULTIMO_ORDER_BY_Filtro = quoted;
}

// Sorts a grid without needing a TF_EntryGrid2. No form remembers the column, so a later filter
// request does not carry this order.
void OrdenaPorColuna(ui::DataGrid* grid, int column)
{
    db::Field* f = grid ? grid->columnField(column) : nullptr;
    db::Query* q = grid ? grid->query() : nullptr;
    if (!f || !q)
        return;
    const QString quoted = sort::quoteIdentifier(sort::serverColumnName(*f));
    sort::reopenWithSql(*q, sort::toggleSortSql(q->sql(), quoted, true));
}

} // namespace korva::framework
