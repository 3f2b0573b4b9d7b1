#include "core/framework/C_EntryGrid2.h"
#include "core/framework/enter_key.h"
#include "core/framework/list_hooks.h"
#include "core/framework/screen_rights.h"
#include "core/framework/search_support.h"
#include "core/framework/title_sort.h"
#include "platform/ui/guard.h"
#include <QCursor>
#include <QGuiApplication>
#include <stdexcept>

namespace korva::framework {

TF_EntryGrid2::TF_EntryGrid2(QWidget* parent) : ui::Form(parent)
{
    setObjectName(QStringLiteral("F_EntryGrid2"));
    keyPreview = true;
    body_ = mainLayout(this);
    ToolbarParts t = buildToolbar(this, body_);
    Panel_ToolBar = t.Panel_ToolBar;
    Panel_TopToolBar = t.Panel_TopToolBar;
    ToolBar1 = t.ToolBar1;
    Bevel_Panel = t.Bevel_Panel;
    B_Novo = addToolButton(ToolBar1, QStringLiteral("B_Novo"), QStringLiteral("&Novo"), QStringLiteral("Cria um novo registro"));
    B_Altera = addToolButton(ToolBar1, QStringLiteral("B_Altera"), QStringLiteral("&Altera"), QStringLiteral("Altera o registro corrente"));
    B_Exclui = addToolButton(ToolBar1, QStringLiteral("B_Exclui"), QStringLiteral("&Exclui"), QStringLiteral("Exclui o registro corrente"));
    B_Filtro = addToolButton(ToolBar1, QStringLiteral("B_Filtro"), QStringLiteral("&Filtro"), QStringLiteral("Filtra os dados"));
    B_Print = addToolButton(ToolBar1, QStringLiteral("B_Print"), QStringLiteral("&Imprime"), QStringLiteral("Imprime relatório de conferência"));
    B_Print->setEnabled(false);
    B_Sair = addToolButton(ToolBar1, QStringLiteral("B_Sair"), QStringLiteral("&Sair"), QStringLiteral("Fechar a tela"));

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    Novo1 = addMenuItem(this, PopupMenu1, QStringLiteral("Novo1"), QStringLiteral("&Novo"), QKeySequence(Qt::Key_Insert));
    Altera1 = addMenuItem(this, PopupMenu1, QStringLiteral("Altera1"), QStringLiteral("&Altera"), QKeySequence(Qt::ALT | Qt::Key_Return));
    Exclui1 = addMenuItem(this, PopupMenu1, QStringLiteral("Exclui1"), QStringLiteral("&Exclui"), QKeySequence(Qt::CTRL | Qt::Key_Delete));
    PopupMenu1->addSeparator();
    Filtro1 = addMenuItem(this, PopupMenu1, QStringLiteral("Filtro1"), QStringLiteral("&Filtro"), QKeySequence(Qt::CTRL | Qt::Key_F));
    Imprime1 = addMenuItem(this, PopupMenu1, QStringLiteral("Imprime1"), QStringLiteral("&Imprime"), QKeySequence(Qt::CTRL | Qt::Key_P));
    PopupMenu1->addSeparator();
    Sair1 = addMenuItem(this, PopupMenu1, QStringLiteral("Sair1"), QStringLiteral("&Sair"), QKeySequence(Qt::ALT | Qt::Key_F4));
    PopupMenu1->addSeparator();
    Permisses1 = addMenuItem(this, PopupMenu1, QStringLiteral("Permisses1"), QStringLiteral("Permissões"));
    setFormPopupMenu(this, PopupMenu1);

    ui::onClick(B_Novo, [this] { B_NovoClick(); });
    ui::onClick(B_Altera, [this] { B_AlteraClick(); });
    ui::onClick(B_Exclui, [this] { B_ExcluiClick(); });
    ui::onClick(B_Filtro, [this] { B_FiltroClick(); });
    ui::onClick(B_Print, [this] { B_PrintClick(); });
    ui::onClick(B_Sair, [this] { B_SairClick(); });
    ui::onTrigger(Novo1, [this] { Novo1Click(); });
    ui::onTrigger(Altera1, [this] { Altera1Click(); });
    ui::onTrigger(Exclui1, [this] { Exclui1Click(); });
    ui::onTrigger(Filtro1, [this] { Filtro1Click(); });
    ui::onTrigger(Imprime1, [this] { Imprime1Click(); });
    ui::onTrigger(Sair1, [this] { Sair1Click(); });
}

void TF_EntryGrid2::FormShow()
{
    if (!MainTableFiltro)
        MainTableFiltro = MainTable;
    if (MainTableFiltro)
        SQL_INICIAL_Filtro = MainTableFiltro->sqlText();
    ui::processEvents();
    ScreenRights r = readScreenRights();
    NO_Insert = r.noInsert;
    NO_Update = r.noUpdate;
    NO_Delete = r.noDelete;
    B_Novo->setEnabled(!NO_Insert);
    B_Altera->setText(NO_Update ? QStringLiteral("&Visualiza") : QStringLiteral("&Altera"));
    B_Exclui->setEnabled(!NO_Delete);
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

void TF_EntryGrid2::FormKeyPress(QChar& key)
{
    handleEnter(this, key, {.gridNextColumn = false, .memoNewLine = false});
}

void TF_EntryGrid2::B_SairClick()
{
    close();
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
    if (res.command.compare(s, Qt::CaseInsensitive) == 0)
        return;
    ULTIMO_CRITERIO_Filtro = res.criterio;
    ULTIMO_ORDER_BY_Filtro = res.orderBy;
    if (oculto)
        ULTIMA_CONDICAO_EXTRA = res.condicaoExtra;
    QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    struct Restore {
        ~Restore() { QGuiApplication::restoreOverrideCursor(); }
    } restore;
    MainTableFiltro->close();
    MainTableFiltro->setSqlText(res.command);
    for (const FiltroGlobalParam& p : res.params)
        if (db::Param* target = MainTableFiltro->params().find(p.name))
            target->setValue(p.value);
    // The command holds the user's criteria text: its first run cannot write anything.
    runReadOnly(MainTableFiltro->database(), [this] { MainTableFiltro->open(); });
}

void TF_EntryGrid2::B_FiltroClick()
{
    runFilter(ULTIMA_CONDICAO_EXTRA, false);
}

void TF_EntryGrid2::AplicaFiltro(const QString& condicao)
{
    runFilter(condicao, true);
}

void TF_EntryGrid2::B_PrintClick()
{
    ListingRequest req;
    req.owner = this;
    req.title = QStringLiteral("Listagem ") + windowTitle();
    if (Grid) {
        req.grid = Grid;
        req.source = ListingSource::Grid;
        req.kind = ListingKind::Listagem;
    } else if (cxGridTV) {
        req.grid = cxGridTV;
        req.source = ListingSource::TableView;
        req.kind = ListingKind::Listagem5;
    } else if (cxGridBandTV) {
        req.grid = cxGridBandTV;
        req.source = ListingSource::BandedView;
        req.kind = ListingKind::Listagem5;
    } else {
        return;
    }
    if (const ListingHook& hook = listingHook())
        hook(req);
}

void TF_EntryGrid2::AtualizaValueFields(const QString& pChaveUnica)
{
    if (!MainTable)
        return;
    db::Query q(nullptr, QStringLiteral("Data_Base"));
    q.addLine(QStringLiteral("SELECT * FROM ( ") + SQL_INICIAL_Filtro + QStringLiteral(" ) X"));
    q.addLine(QStringLiteral(" WHERE ") + pChaveUnica + QStringLiteral(" = :pChaveUnica"));
    q.sqlChanged();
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
    struct Restore {
        db::Query* t;
        db::UpdateSql* u;
        db::UpdateSql* temp;
        QStringList modify;
        bool cached;
        ~Restore()
        {
            u->modifySql = modify;
            if (u == temp)
                t->setUpdateObject(nullptr);
            if (!cached && t->cachedUpdates() && !t->updatesPending())
                t->setCachedUpdates(false);
        }
    } restore{MainTable, upd, &temp, savedModify, wasCached};
    upd->modifySql = QStringList{QStringLiteral("SELECT 1")};
    if (!wasCached)
        MainTable->setCachedUpdates(true);
    MainTable->edit();
    try {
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
    auto* owner = qobject_cast<TF_EntryGrid2*>(q->parent());
    if (!owner && q == MainTableFiltro)
        owner = this;
    if (owner && owner->MainTableFiltro == q)
        owner->ULTIMO_ORDER_BY_Filtro = quoted;
}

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
