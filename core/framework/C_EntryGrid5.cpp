#include "core/framework/C_EntryGrid5.h"
#include "core/framework/enter_key.h"
#include "core/framework/list_hooks.h"
#include "core/framework/screen_rights.h"
#include "core/framework/title_sort.h"
#include "platform/ui/guard.h"
#include <stdexcept>

namespace korva::framework {

TF_EntryGrid5::TF_EntryGrid5(QWidget* parent) : ui::Form(parent)
{
    setObjectName(QStringLiteral("F_EntryGrid5"));
    body_ = mainLayout(this);
    ToolbarParts t = buildToolbar(this, body_, 26, false, QStringLiteral("Template_Panel1"));
    Template_Panel1 = t.Panel_ToolBar;
    Panel_TopToolBar = t.Panel_TopToolBar;
    ToolBar1 = t.ToolBar1;
    Bevel_Panel = t.Bevel_Panel;
    B_Novo = addToolButton(ToolBar1, QStringLiteral("B_Novo"), QStringLiteral("&Novo"), QStringLiteral("Cria um novo registro"));
    B_Altera = addToolButton(ToolBar1, QStringLiteral("B_Altera"), QStringLiteral("&Altera"), QStringLiteral("Altera o registro corrente"));
    B_Exclui = addToolButton(ToolBar1, QStringLiteral("B_Exclui"), QStringLiteral("&Exclui"), QStringLiteral("Exclui o registro corrente"));
    B_Filtro = addToolButton(ToolBar1, QStringLiteral("B_Filtro"), QStringLiteral("&Filtro"), QStringLiteral("Filtra os dados"));
    B_Print = addToolButton(ToolBar1, QStringLiteral("B_Print"), QStringLiteral("&Imprime"), QStringLiteral("Imprime relatório de conferência"));
    B_Localiza = addToolButton(ToolBar1, QStringLiteral("B_Localiza"), QStringLiteral("&Localiza"), QStringLiteral("Localiza um registro"));
    B_Pesquisa_Principal = addToolButton(ToolBar1, QStringLiteral("B_Pesquisa_Principal"), QStringLiteral("&Pesquisa"),
                                         QStringLiteral("Localiza um registro"));
    B_Pesquisa_Principal->setVisible(false);
    B_Sair = addToolButton(ToolBar1, QStringLiteral("B_Sair"), QStringLiteral("&Sair"), QStringLiteral("Fechar a janela"));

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
    setFormPopupMenu(this, PopupMenu1);

    MainTable = new db::Query(this, QStringLiteral("Data_Base"));
    MainTable->setObjectName(QStringLiteral("MainTable"));
    MainTable->setCachedUpdates(true);
    MainTable->setUpdateObject(&UPD_MainTable);
    MainTable->afterOpen = [this](db::Query& q) { MainTableAfterOpen(q); };
    MainTable->afterPost = [this](db::Query& q) { MainTableAfterPost(q); };
    MainTable->afterDelete = [this](db::Query& q) { MainTableAfterDelete(q); };
    DS_MainTable = new ui::DataSource(this, MainTable);
    DS_MainTable->setObjectName(QStringLiteral("DS_MainTable"));

    Q_Criterio_Filtro2 = new db::Query(this, QStringLiteral("Data_Base"));
    Q_Criterio_Filtro2->setObjectName(QStringLiteral("Q_Criterio_Filtro2"));
    Q_Criterio_Filtro2->setSql(criteriaRowSql());
    Q_Criterio_Filtro2->setCachedUpdates(true);
    Upd_Criterio.modifySql = {QStringLiteral("/* inserido para permitir alterar */")};
    Upd_Criterio.insertSql = {QStringLiteral("/* inserido para permitir inserir */")};
    Upd_Criterio.deleteSql = {QStringLiteral("/* inserido para permitir excluir */")};
    Q_Criterio_Filtro2->setUpdateObject(&Upd_Criterio);

    ui::onClick(B_Novo, [this] { B_NovoClick(); });
    ui::onClick(B_Altera, [this] { B_AlteraClick(); });
    ui::onClick(B_Exclui, [this] { B_ExcluiClick(); });
    ui::onClick(B_Filtro, [this] { B_FiltroClick(); });
    ui::onClick(B_Print, [this] { B_PrintClick(); });
    ui::onClick(B_Localiza, [this] { B_LocalizaClick(); });
    ui::onClick(B_Sair, [this] { B_SairClick(); });
    ui::onTrigger(Novo1, [this] { Novo1Click(); });
    ui::onTrigger(Altera1, [this] { Altera1Click(); });
    ui::onTrigger(Exclui1, [this] { Exclui1Click(); });
    ui::onTrigger(Filtro1, [this] { Filtro1Click(); });
    ui::onTrigger(Imprime1, [this] { Imprime1Click(); });
    ui::onTrigger(Sair1, [this] { Sair1Click(); });
}

TF_EntryGrid5::~TF_EntryGrid5()
{
    // The query's events point at this form: detach them before it goes.
    MainTable->afterOpen = nullptr;
    MainTable->afterPost = nullptr;
    MainTable->afterDelete = nullptr;
}

QString TF_EntryGrid5::IDS_0()
{
    return QStringLiteral("Listagem ");
}

void TF_EntryGrid5::FormShow()
{
    if (!Q_Criterio_Filtro2->active())
        Q_Criterio_Filtro2->open();
    ui::processEvents();
    ScreenRights r = readScreenRights();
    NO_Insert = r.noInsert;
    NO_Update = r.noUpdate;
    NO_Delete = r.noDelete;
    if (!MainTable->active())
        MainTable->open();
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

void TF_EntryGrid5::FormKeyPress(QChar& key)
{
    handleEnter(this, key, {.gridNextColumn = true, .memoNewLine = false});
}

void TF_EntryGrid5::B_SairClick()
{
    close();
}

void TF_EntryGrid5::B_LocalizaClick()
{
    clearActiveControl();
}

void TF_EntryGrid5::Ativa_Desativa_Botoes()
{
    auto set = [](QToolButton* b, bool on) {
        if (!b->isHidden())
            b->setEnabled(on);
    };
    set(B_Novo, !NO_Insert);
    bool rows = MainTable->active() && !MainTable->isEmpty();
    set(B_Altera, rows);
    set(B_Print, rows);
    set(B_Exclui, rows && !NO_Delete);
    Novo1->setEnabled(B_Novo->isEnabled());
    Altera1->setEnabled(B_Altera->isEnabled());
    Exclui1->setEnabled(B_Exclui->isEnabled());
    Imprime1->setEnabled(B_Print->isEnabled());
}

void TF_EntryGrid5::copyCriteria(db::Query& from, db::Query& to)
{
    to.close();
    to.open();
    if (!from.active())
        return;
    from.first();
    while (!from.eof()) {
        to.append();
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
    struct Clear {
        FiltroGlobal2Dialog*& p;
        ~Clear() { p = nullptr; }
    } clear{F_FiltroGlobal2};
    copyCriteria(*Q_Criterio_Filtro2, dialog->criterio());
    dialog->filtro(*MainTable);
    if (dialog->ok())
        copyCriteria(dialog->criterio(), *Q_Criterio_Filtro2);
}

void TF_EntryGrid5::B_PrintClick()
{
    ListingRequest req;
    req.owner = this;
    req.kind = ListingKind::Listagem5;
    req.title = IDS_0() + windowTitle();
    if (Grid) {
        req.grid = Grid;
        req.source = ListingSource::Grid;
    } else if (cxGridTV) {
        req.grid = cxGridTV;
        req.source = ListingSource::TableView;
    } else if (cxGridBandTV) {
        req.grid = cxGridBandTV;
        req.source = ListingSource::BandedView;
    } else {
        return;
    }
    if (const ListingHook& hook = listingHook())
        hook(req);
}

void TF_EntryGrid5::CliqueTitulo(ui::DataGrid* grid, int column)
{
    db::Field* f = grid ? grid->columnField(column) : nullptr;
    db::Query* q = grid ? grid->query() : nullptr;
    if (!f || !q)
        return;
    QString line = QStringLiteral("ORDER BY ") + sort::quoteIdentifier(sort::serverColumnName(*f));
    sort::reopenWithSql(*q, sort::lineSortSql(q->sql(), line, sort::WhereMarker::WhenNoWhereMarker));
}

void TF_EntryGrid5::CliqueTituloCxGrid(ui::DataGrid* pGrid, int column)
{
    db::Field* f = pGrid ? pGrid->columnField(column) : nullptr;
    db::Query* q = pGrid ? pGrid->query() : nullptr;
    if (!f || !q)
        return;
    const ui::GridColumn& clicked = pGrid->column(column);
    bool ascendingNow = clicked.sorted && clicked.sortOrder == Qt::AscendingOrder;
    QString dir = ascendingNow ? QStringLiteral("DESC") : QStringLiteral("ASC");
    QString line = QStringLiteral("ORDER BY ") + sort::quoteIdentifier(sort::serverColumnName(*f)) + QLatin1Char(' ') + dir;
    sort::reopenWithSql(*q, sort::lineSortSql(q->sql(), line, sort::WhereMarker::WhenNoWhereMarker));
    for (int i = 0; i < pGrid->columnCount(); ++i)
        pGrid->column(i).sorted = false;
    if (column >= pGrid->columnCount())
        return;
    ui::GridColumn& c = pGrid->column(column);
    c.sorted = true;
    c.sortOrder = ascendingNow ? Qt::DescendingOrder : Qt::AscendingOrder;
    pGrid->columnsChanged();
}

} // namespace korva::framework
