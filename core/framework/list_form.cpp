/*
 * Gives list forms their toolbar, popup menu and print request, shaped by a ListFormStyle. The
 * constructor creates the buttons and menu items first and then connects them to the form's
 * handlers. Printing looks at which grid or view the form has, fills a ListingRequest from it and
 * passes that to the registered hook. The style is kept, because key handling and printing read it
 * again later.
 */
#include "core/framework/list_form.h"
#include "platform/ui/guard.h"

namespace korva::framework {

ListFormBase::ListFormBase(QWidget* parent, const ListFormStyle& style) : ui::Form(parent), style_(style)
{
    keyPreview = style.keyPreview;
    body_ = mainLayout(this);
    ToolbarParts t = buildToolbar(this, body_, 26, false, style.toolbarPanel);
    toolbarPanel_ = t.Panel_ToolBar;
    Panel_TopToolBar = t.Panel_TopToolBar;
    ToolBar1 = t.ToolBar1;
    Bevel_Panel = t.Bevel_Panel;
    // Buttons appear in the order of these calls, since each one is added at the end of the row.
    B_Novo = addToolButton(ToolBar1, QStringLiteral("B_Novo"), QStringLiteral("&Novo"), QStringLiteral("Cria um novo registro"));
    B_Altera = addToolButton(ToolBar1, QStringLiteral("B_Altera"), QStringLiteral("&Altera"), QStringLiteral("Altera o registro corrente"));
    B_Exclui = addToolButton(ToolBar1, QStringLiteral("B_Exclui"), QStringLiteral("&Exclui"), QStringLiteral("Exclui o registro corrente"));
    B_Filtro = addToolButton(ToolBar1, QStringLiteral("B_Filtro"), QStringLiteral("&Filtro"), QStringLiteral("Filtra os dados"));
    B_Print = addToolButton(ToolBar1, QStringLiteral("B_Print"), QStringLiteral("&Imprime"), QStringLiteral("Imprime relatório de conferência"));
    B_Print->setEnabled(style.printEnabled);
    // These two are not connected in this constructor, so a form that turns them on must connect
    // them itself. B_Pesquisa_Principal also starts hidden and has to be shown by the form.
    if (style.findCommands) {
        B_Localiza = addToolButton(ToolBar1, QStringLiteral("B_Localiza"), QStringLiteral("&Localiza"),
                                   QStringLiteral("Localiza um registro"));
        B_Pesquisa_Principal = addToolButton(ToolBar1, QStringLiteral("B_Pesquisa_Principal"), QStringLiteral("&Pesquisa"),
                                             QStringLiteral("Localiza um registro"));
        B_Pesquisa_Principal->setVisible(false);
    }
    B_Sair = addToolButton(ToolBar1, QStringLiteral("B_Sair"), QStringLiteral("&Sair"), style.sairHint);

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
    // Permisses1 gets no handler in this constructor either.
    if (style.rightsMenuItem) {
        PopupMenu1->addSeparator();
        Permisses1 = addMenuItem(this, PopupMenu1, QStringLiteral("Permisses1"), QStringLiteral("Permissões"));
    }
    setFormPopupMenu(this, PopupMenu1);

    // Buttons and menu items have separate handlers. A change to B_NovoClick reaches the Insert
    // key only if Novo1Click goes through it.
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

void ListFormBase::readRights()
{
    // The constructor does not call this, so the three flags say nothing about the user's rights
    // until the form has run it.
    readScreenRights(NO_Insert, NO_Update, NO_Delete);
}

void ListFormBase::FormKeyPress(QChar& key)
{
    // The key goes by reference: handleEnter clears it when Enter moves the focus, and leaves
    // other keys unchanged.
    handleEnter(this, key, style_.enter);
}

void ListFormBase::B_SairClick()
{
    close();
}

void ListFormBase::B_PrintClick()
{
    ListingRequest req;
    req.owner = this;
    // The title is read at each click, so a caption changed after construction shows up in the
    // listing.
    req.title = listingPrefix() + windowTitle();
    // The first pointer that is set wins, in the order Grid, cxGridTV, cxGridBandTV. A form with
    // both Grid and cxGridTV therefore lists Grid. Only the plain grid takes its listing kind from
    // the style; both views use Listagem5.
    if (Grid) {
        req.grid = Grid;
        req.source = ListingSource::Grid;
        req.kind = style_.gridListing;
    } else if (cxGridTV) {
        req.grid = cxGridTV;
        req.source = ListingSource::TableView;
        req.kind = ListingKind::Listagem5;
    } else if (cxGridBandTV) {
        req.grid = cxGridBandTV;
        req.source = ListingSource::BandedView;
        req.kind = ListingKind::Listagem5;
    } else {
        // With no grid or view there is nothing to list, and the hook is not called.
        return;
    }
    // While no hook is registered the print command does nothing. The request is a local, so a
    // hook that works on after returning needs its own copy.
    if (const ListingHook& hook = listingHook())
        hook(req);
}

} // namespace korva::framework
