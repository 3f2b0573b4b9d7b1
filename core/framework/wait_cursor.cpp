/*
 * Pushes the hourglass onto Qt's override cursor stack and pops it again, so nested instances
 * balance.
 */
#include "core/framework/wait_cursor.h"
#include <QCursor>
#include <QGuiApplication>

namespace korva::framework {

WaitCursor::WaitCursor()
{
    QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
}

WaitCursor::~WaitCursor()
{
    QGuiApplication::restoreOverrideCursor();
}

} // namespace korva::framework
