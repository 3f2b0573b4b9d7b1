#pragma once
// The pop-up menus of the order grids of a load-assembly screen (add and select all over the
// working lists, remove and select all over the load, add and select all over the sector
// list) and the display formats of the lists' figures.
#include "manifests/carga/carga_listas.h"
#include <QAction>
#include <functional>
#include <vector>

class QAbstractButton;
class QToolButton;

namespace korva::ui { class DataGrid; }

namespace korva::manifests::carga {

struct MenusCarga {
    QAction* Adiciona1;
    QAction* SelecionaTodos1;
    QAction* Remove1;
    QAction* SelecionaTodos2;
    QAction* MenuItem1;
    QAction* MenuItem2;
};

// The add and remove entries click their button while it is enabled and shown; "Seleciona
// Todos" selects every row of the working list's grid that `lista` gives (none: nothing), of
// the load and of the sector list.
MenusCarga criaMenusCarga(QWidget* form, const std::vector<ui::DataGrid*>& listas, ui::DataGrid* carga,
                          ui::DataGrid* setores, QAbstractButton* adiciona, QAbstractButton* remove,
                          std::function<ui::DataGrid*()> lista);

// A text-only tool button of these screens.
QToolButton* botaoTexto(QWidget* parent, const char* name, const QString& caption, const QString& hint = {});

// Display formats of the lists' figures whenever they open, then `depois` (the buttons), which
// also runs once the working list's first screen is in.
void formataListas(CargaListas* listas, std::function<void()> depois);

} // namespace korva::manifests::carga
