#pragma once
// What every search dialog shares: the toolbar with OK and Cancela, the search panel
// under it, the query and its read-only grid, the popup menus, and the keys (Enter
// picks the row; Enter in the word field searches).
#include "core/framework/form_parts.h"
#include "core/framework/search_support.h"
#include "platform/ui/data_grid.h"
#include "platform/ui/form.h"
#include <QFrame>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMenu>
#include <QToolButton>

namespace korva::framework {

class SearchDialogFrame : public ui::Form {
    Q_OBJECT
public:
    virtual void B_OKClick();
    virtual void B_CancelaClick();
    virtual void OK1Click();
    virtual void Cancela1Click();
    virtual void DBGrid1DblClick();
    virtual void DBGrid3D1DblClick();
    virtual void DBGrid1TitleClick(int column) = 0;

    QFrame* Panel_ToolBar;
    decltype(ToolbarParts::ToolBar1) ToolBar1;
    QToolButton* B_OK;
    QToolButton* B_Cancela;
    QFrame* Panel1;                  // the search panel; its contents are the dialog's own
    QLineEdit* Word_Search = nullptr;
    db::Query* Query;
    QMenu* PopupMenu1;
    QMenu* PopupMenu2;
    QAction* Pesquisar1;
    QAction* OK1;
    QAction* Cancela1;

protected:
    // searchCaption: the caption of Pesquisar1 (F3).
    SearchDialogFrame(QWidget* parent, const QString& searchCaption);
    QHBoxLayout* panelLayout() const { return panelLayout_; }
    QVBoxLayout* body() const { return body_; }
    // The grid under the search panel (called once the panel is built).
    ui::DataGrid* addGrid(const QString& name);
    // The item of PopupMenu2 (Enter in the search panel).
    QAction* addPanelMenuItem(const QString& name, const QString& caption);
    // Enter in the word field.
    virtual void wordEnter() = 0;

    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* obj, QEvent* e) override;

private:
    QVBoxLayout* body_;
    QHBoxLayout* panelLayout_;
};

} // namespace korva::framework
