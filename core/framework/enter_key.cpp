/*
 * Decides what Enter does from the focused control and its parents: step to another grid column,
 * leave the key alone, or clear it and move the focus on.
 */
#include "core/framework/enter_key.h"
#include "platform/ui/data_grid.h"
#include <QPlainTextEdit>
#include <QTextEdit>

namespace korva::framework {

template <class T>
static T* enclosing(QWidget* w, QWidget* stop)
{
    // The walk starts at w itself, because the focus may sit on a child of the grid or memo. The
    // stop widget is not tested, and a null w gives null.
    for (; w && w != stop; w = w->parentWidget())
        if (auto* t = qobject_cast<T*>(w))
            return t;
    return nullptr;
}

void handleEnter(ui::Form* form, QChar& key, EnterRules rules)
{
    if (key != QLatin1Char('\r'))
        return;
    QWidget* w = form->activeControl();
    if (rules.gridNextColumn) {
        if (auto* grid = enclosing<ui::DataGrid>(w, form)) {
            grid->selectNextColumn();
            return;
        }
    }
    if (rules.memoNewLine && (enclosing<QPlainTextEdit>(w, form) || enclosing<QTextEdit>(w, form)))
        return;
    key = QChar();
    form->selectNextControl();
}

} // namespace korva::framework
