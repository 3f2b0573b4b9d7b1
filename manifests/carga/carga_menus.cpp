/*
 * Builds the pop-up menus that the order grids of a load-assembly screen open on request, and sets
 * how the lists' figures are displayed. Adding and removing do no work of their own: they click
 * the screen's buttons, so menu, shortcut and button share one handler and one enabled state,
 * while the select-all entries act straight on a grid. The display formats are applied by the
 * queries' open events, so formataListas has to run before the lists are opened for them to show
 * from the start.
 */
#include "manifests/carga/carga_menus.h"
#include "core/framework/form_parts.h"
#include "platform/ui/data_grid.h"
#include "platform/ui/guard.h"
#include <QAbstractButton>
#include <QMenu>
#include <QToolButton>

namespace korva::manifests::carga {

MenusCarga criaMenusCarga(QWidget* form, const std::vector<ui::DataGrid*>& listas, ui::DataGrid* carga,
                          ui::DataGrid* setores, QAbstractButton* adiciona, QAbstractButton* remove,
                          std::function<ui::DataGrid*()> lista)
{
    using framework::addMenuItem;
    MenusCarga m;
    // Their shortcuts work anywhere in the form.
    auto* PopupMenu1 = new QMenu(form);
    m.Adiciona1 = addMenuItem(form, PopupMenu1, QStringLiteral("Adiciona1"), QStringLiteral("&Adiciona"),
                              QKeySequence(Qt::Key_Insert));
    m.SelecionaTodos1 = addMenuItem(form, PopupMenu1, QStringLiteral("SelecionaTodos1"), QStringLiteral("Seleciona Todos"),
                                    QKeySequence(Qt::CTRL | Qt::Key_T));
    auto* PopupMenu2 = new QMenu(form);
    m.Remove1 = addMenuItem(form, PopupMenu2, QStringLiteral("Remove1"), QStringLiteral("&Remove"),
                            QKeySequence(Qt::CTRL | Qt::Key_Delete));
    // No shortcut here: Ctrl+T already belongs to the working lists, and Qt fires neither of two
    // active actions that share a key. The sector menu's entries go without keys for the same
    // reason.
    m.SelecionaTodos2 = addMenuItem(form, PopupMenu2, QStringLiteral("SelecionaTodos2"), QStringLiteral("Seleciona Todos"));
    auto* PopupMenu4 = new QMenu(form);
    m.MenuItem1 = addMenuItem(form, PopupMenu4, QStringLiteral("MenuItem1"), QStringLiteral("&Adiciona"));
    m.MenuItem2 = addMenuItem(form, PopupMenu4, QStringLiteral("MenuItem2"), QStringLiteral("Seleciona Todos"));
    std::vector<std::pair<ui::DataGrid*, QMenu*>> menus{{carga, PopupMenu2}, {setores, PopupMenu4}};
    // All the working lists share one menu, so its entries cannot tell which grid was clicked.
    for (ui::DataGrid* g : listas)
        menus.emplace_back(g, PopupMenu1);
    for (auto [g, menu] : menus) {
        g->setContextMenuPolicy(Qt::CustomContextMenu);
        QObject::connect(g, &QWidget::customContextMenuRequested, menu,
                         [g, menu](const QPoint& p) { menu->popup(g->mapToGlobal(p)); });
    }
    // The shortcuts reach these actions from anywhere in the form, so the button's state is tested
    // at each trigger. isVisibleTo(form) is false when the button sits on a hidden page, which
    // keeps Insert from adding orders out of sight.
    auto clica = [form](QAbstractButton* b) {
        return [form, b] {
            if (b->isEnabled() && b->isVisibleTo(form))
                b->click();
        };
    };
    ui::onTrigger(m.Adiciona1, clica(adiciona));
    ui::onTrigger(m.MenuItem1, clica(adiciona));
    ui::onTrigger(m.Remove1, clica(remove));
    // The grid is asked for at each trigger, not when the menu is built, so the entry follows the
    // working list in use.
    ui::onTrigger(m.SelecionaTodos1, [lista] {
        if (ui::DataGrid* g = lista())
            g->selectAll();
    });
    ui::onTrigger(m.SelecionaTodos2, [carga] { carga->selectAll(); });
    ui::onTrigger(m.MenuItem2, [setores] { setores->selectAll(); });
    return m;
}

QToolButton* botaoTexto(QWidget* parent, const char* name, const QString& caption, const QString& hint)
{
    auto* b = new QToolButton(parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setText(caption);
    b->setToolTip(hint);
    b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    return b;
}

void formataListas(CargaListas* listas, std::function<void()> depois)
{
    auto formatos = [depois](std::initializer_list<std::pair<const char*, const char*>> f) {
        // The pairs are copied into a vector because the array behind an initializer_list is gone
        // by the time the query opens. Keeping bare pointers is enough for the texts, which are
        // literals. A column the query lacks is skipped.
        return [depois, f = std::vector<std::pair<const char*, const char*>>(f)](db::Query& q) {
            for (auto [campo, formato] : f)
                if (db::Field* x = q.findField(QString::fromLatin1(campo)))
                    x->displayFormat = QString::fromLatin1(formato);
            if (depois)
                depois();
        };
    };
    listas->Q_Pedido_Disponivel->afterOpen = listas->Q_Reentregas->afterOpen =
        formatos({{"PESO_BRUTO", ",0.00"}, {"VALOR_TOTAL", ",0.00"}, {"TOTAL_VOLUME", ",0.000"}});
    listas->Q_Carga->afterOpen = formatos({{"PESO_BRUTO", ",0.00"}, {"VALOR_TOTAL", ",0.00"}, {"VALOR_TOTAL_FATURAR", ",0.00"}});
    listas->Q_Pedido_Setor->afterOpen = formatos(
        {{"TOTAL_ENTREGAS", "###,###,###"}, {"QUANTIDADE", "###,###,###"}, {"PESO", ",0.00"}, {"VALOR_TOTAL", ",0.00"}});
    // Again once the working list's first screen is in (pages its first one may have needed).
    listas->listaAberta = depois;
}

} // namespace korva::manifests::carga
