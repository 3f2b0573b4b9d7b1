#pragma once
#include "core/framework/enter_key.h"
#include "core/framework/form_parts.h"
#include "core/framework/list_hooks.h"
#include "core/framework/screen_rights.h"
#include "platform/ui/data_grid.h"
#include "platform/ui/form.h"
#include <QPointer>

namespace korva::framework {

// What sets the two list form families apart; everything else is the same.
struct ListFormStyle {
    QString toolbarPanel;        // name of the toolbar panel
    QString sairHint;            // hint of B_Sair
    bool printEnabled;           // B_Print enabled in the resource
    bool findCommands;           // B_Localiza and the hidden B_Pesquisa_Principal
    bool rightsMenuItem;         // the last separator and Permisses1
    bool keyPreview;
    EnterRules enter;
    ListingKind gridListing;     // listing of a data grid (the two views always take TF_Listagem5)
};

// The list forms: a toolbar of commands over a grid that shows the rows of one main
// query, the popup menu whose items click the buttons, the rights read from the session
// package, the Enter key and the listing of the print button.
class ListFormBase : public ui::Form {
    Q_OBJECT
public:
    // --- handlers -------------------------------------------------------------
    void FormCreate() override {}
    void FormKeyPress(QChar& key) override;
    virtual void B_NovoClick() {}
    virtual void B_AlteraClick() {}
    virtual void B_ExcluiClick() {}
    virtual void B_FiltroClick() = 0;
    virtual void B_PrintClick();
    virtual void B_SairClick();
    virtual void Novo1Click() { B_Novo->click(); }
    virtual void Altera1Click() { B_Altera->click(); }
    virtual void Exclui1Click() { B_Exclui->click(); }
    virtual void Filtro1Click() { B_Filtro->click(); }
    virtual void Imprime1Click() { B_Print->click(); }
    virtual void Sair1Click() { B_Sair->click(); }

    // The grid or view that the print button lists (the first one set).
    QPointer<ui::DataGrid> Grid;
    QPointer<ui::DataGrid> cxGridTV;
    QPointer<ui::DataGrid> cxGridBandTV;

    // --- components -------------------------------------------------------------
    QFrame* Panel_TopToolBar;
    QFrame* ToolBar1;
    QFrame* Bevel_Panel;
    QToolButton *B_Novo, *B_Altera, *B_Exclui, *B_Filtro, *B_Print, *B_Sair;
    QMenu* PopupMenu1;
    QAction *Novo1, *Altera1, *Exclui1, *Filtro1, *Imprime1, *Sair1;

protected:
    ListFormBase(QWidget* parent, const ListFormStyle& style);
    QVBoxLayout* body() const { return body_; }
    // The title of the listing, before the form's caption.
    virtual QString listingPrefix() const { return QStringLiteral("Listagem "); }
    // Reads the user's rights on the screen into NO_Insert, NO_Update, NO_Delete.
    void readRights();

    bool NO_Insert = false, NO_Update = false, NO_Delete = false;
    QFrame* toolbarPanel_;
    // Present when the style has them, null otherwise.
    QToolButton* B_Localiza = nullptr;
    QToolButton* B_Pesquisa_Principal = nullptr;
    QAction* Permisses1 = nullptr;

private:
    ListFormStyle style_;
    QVBoxLayout* body_;
};

} // namespace korva::framework
