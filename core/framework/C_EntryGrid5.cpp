/*
 * Drives a list form around one main query: opening, posting to or deleting from that query
 * refreshes which commands are enabled. On show, the form opens the criteria store, reads the
 * rights and then opens the list, so the first refresh already sees the rights. The filter button
 * copies the stored criteria into a modal dialog and takes them back when it is accepted. Title
 * clicks sort the main list in place.
 */
#include "core/framework/C_EntryGrid5.h"
#include "core/framework/session_language.h"
#include "core/framework/title_sort.h"
#include "platform/ui/guard.h"
#include <QScopeGuard>
#include <stdexcept>

namespace korva::framework {

TF_EntryGrid5::TF_EntryGrid5(QWidget* parent)
    : ListFormBase(parent, {.toolbarPanel = QStringLiteral("Template_Panel1"),
                            .sairHint = QStringLiteral("Fechar a janela"),
                            .printEnabled = true,
                            .findCommands = true,
                            .rightsMenuItem = false,
                            .keyPreview = false,
                            .enter = {.gridNextColumn = true, .memoNewLine = false},
                            .gridListing = ListingKind::Listagem5})
{
    setObjectName(QStringLiteral("F_EntryGrid5"));
    Template_Panel1 = toolbarPanel_;

    MainTable = new db::Query(this, QStringLiteral("Data_Base"));
    MainTable->setObjectName(QStringLiteral("MainTable"));
    MainTable->setCachedUpdates(true);
    MainTable->setUpdateObject(&UPD_MainTable);
    // The lambdas call virtual methods, so an override in a derived form replaces the default
    // refresh of the buttons.
    MainTable->afterOpen = [this](db::Query& q) { MainTableAfterOpen(q); };
    MainTable->afterPost = [this](db::Query& q) { MainTableAfterPost(q); };
    MainTable->afterDelete = [this](db::Query& q) { MainTableAfterDelete(q); };
    DS_MainTable = new ui::DataSource(this, MainTable);
    DS_MainTable->setObjectName(QStringLiteral("DS_MainTable"));

    Q_Criterio_Filtro2 = new db::Query(this, QStringLiteral("Data_Base"));
    Q_Criterio_Filtro2->setObjectName(QStringLiteral("Q_Criterio_Filtro2"));
    Q_Criterio_Filtro2->setSql(criteriaRowSql());
    Q_Criterio_Filtro2->setCachedUpdates(true);
    // The three statements hold nothing but an SQL comment: the query accepts edits in its cache,
    // while its update SQL changes no table. This makes it a store for criteria rows.
    Upd_Criterio.modifySql = {QStringLiteral("/* inserido para permitir alterar */")};
    Upd_Criterio.insertSql = {QStringLiteral("/* inserido para permitir inserir */")};
    Upd_Criterio.deleteSql = {QStringLiteral("/* inserido para permitir excluir */")};
    Q_Criterio_Filtro2->setUpdateObject(&Upd_Criterio);

    ui::onClick(B_Localiza, [this] { B_LocalizaClick(); });
}

TF_EntryGrid5::~TF_EntryGrid5()
{
    // The query's events point at this form: detach them before it goes.
    MainTable->afterOpen = nullptr;
    // The query is a child object, deleted by the QObject base destructor after this class's own
    // members are gone, so an event fired that late would reach a half-destroyed form.
    MainTable->afterPost = nullptr;
    MainTable->afterDelete = nullptr;
}

QString TF_EntryGrid5::IDS_0()
{
    return sessionText("Listagem ", "Listado", "Report");
}

void TF_EntryGrid5::FormShow()
{
    if (!Q_Criterio_Filtro2->active())
        Q_Criterio_Filtro2->open();
    ui::processEvents();
    // Must come before the list opens, because the after-open event enables buttons from the NO_
    // flags.
    readRights();
    if (!MainTable->active())
        MainTable->open();
    // Covers the case where the query was already open and no after-open event ran.
    Ativa_Desativa_Botoes();
}

void TF_EntryGrid5::FormClose(ui::CloseAction&)
{
    Q_Criterio_Filtro2->close();
}

void TF_EntryGrid5::FormDestroy()
{
    MainTable->close();
}

void TF_EntryGrid5::B_LocalizaClick()
{
    clearActiveControl();
}

void TF_EntryGrid5::Ativa_Desativa_Botoes()
{
    // isHidden tells whether the button itself was hidden, not whether it is on screen yet, so the
    // states are also set while the window is still being shown. A hidden button keeps its former
    // state.
    auto set = [](QToolButton* b, bool on) {
        if (!b->isHidden())
            b->setEnabled(on);
    };
    set(B_Novo, !NO_Insert);
    bool rows = MainTable->active() && !MainTable->isEmpty();
    set(B_Altera, rows);
    set(B_Print, rows);
    set(B_Exclui, rows && !NO_Delete);
    // Menu items copy the state of their buttons, so the buttons must be set first. An empty list
    // with insertion allowed leaves Novo enabled and turns the visible Altera, Print and Exclui
    // off.
    Novo1->setEnabled(B_Novo->isEnabled());
    Altera1->setEnabled(B_Altera->isEnabled());
    Exclui1->setEnabled(B_Exclui->isEnabled());
    Imprime1->setEnabled(B_Print->isEnabled());
}

void TF_EntryGrid5::copyCriteria(db::Query& from, db::Query& to)
{
    // Reopening gives the target a fresh start even when the source is closed and nothing is
    // copied.
    to.close();
    to.open();
    if (!from.active())
        return;
    from.first();
    while (!from.eof()) {
        to.append();
        // Values go across by position, not by name, up to the shorter row: 5 source fields and 4
        // target fields copy fields 0 to 3.
        int n = std::min(from.fieldCount(), to.fieldCount());
        for (int i = 0; i < n; ++i)
            to.field(i).setValue(from.field(i).value());
        to.post();
        from.next();
    }
}

void TF_EntryGrid5::B_FiltroClick()
{
    const FiltroGlobal2Factory& factory = filtroGlobal2Factory();
    if (!factory)
        throw std::runtime_error("O filtro não está disponível.");
    FiltroGlobal2Ptr dialog = factory(this);
    F_FiltroGlobal2 = dialog.get();
    // Declared after the dialog, so it runs before the dialog is destroyed, on exceptions too, and
    // the pointer never outlives its object.
    const auto clear = qScopeGuard([this] { F_FiltroGlobal2 = nullptr; });
    copyCriteria(*Q_Criterio_Filtro2, dialog->criterio());
    dialog->filtro(*MainTable);
    if (dialog->ok())
        copyCriteria(dialog->criterio(), *Q_Criterio_Filtro2);
}

void TF_EntryGrid5::CliqueTitulo(ui::DataGrid* grid, int column)
{
    sort::sortByColumn(grid, column, sort::WhereMarker::WhenNoWhereMarker);
}

void TF_EntryGrid5::CliqueTituloCxGrid(ui::DataGrid* pGrid, int column)
{
    if (!pGrid || !pGrid->columnField(column) || !pGrid->query())
        return;
    const ui::GridColumn& clicked = pGrid->column(column);
    // Read before the sort, as the flags are reset below. An unsorted column sorts ascending, the
    // next click gives descending, and a third ascending again.
    bool ascendingNow = clicked.sorted && clicked.sortOrder == Qt::AscendingOrder;
    sort::sortByColumn(pGrid, column, sort::WhereMarker::WhenNoWhereMarker,
                       ascendingNow ? QStringLiteral(" DESC") : QStringLiteral(" ASC"));
    for (int i = 0; i < pGrid->columnCount(); ++i)
        pGrid->column(i).sorted = false;
    // The index is checked again because the grid's column count may differ after the sort.
    if (column >= pGrid->columnCount())
        return;
    ui::GridColumn& c = pGrid->column(column);
    c.sorted = true;
    c.sortOrder = ascendingNow ? Qt::DescendingOrder : Qt::AscendingOrder;
    pGrid->columnsChanged();
}

} // namespace korva::framework
