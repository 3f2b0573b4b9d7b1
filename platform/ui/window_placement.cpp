/*
 * Fits top-level windows into the screen area below the host's menu bar. The menu bar and the wish
 * to open maximised are kept as dynamic properties, on the application and on the window;
 * placeTopLevel() reads both when it sets the geometry.
 */
#include "platform/ui/window_placement.h"
#include <QApplication>
#include <QPointer>
#include <QScreen>
#include <QWidget>
#include <algorithm>

namespace korva::ui {

namespace {
const char* const kHostMenuBar = "korvaHostMenuBar";
const char* const kOpensMaximised = "korvaOpensMaximised";

QWidget* hostMenuBar()
{
    if (!qApp)
        return nullptr;
    return qobject_cast<QWidget*>(qApp->property(kHostMenuBar).value<QObject*>());
}
} // namespace

void setHostMenuBar(QWidget* menuBar)
{
    if (!qApp)
        return;
    qApp->setProperty(kHostMenuBar, QVariant::fromValue<QObject*>(menuBar));
    // Clears the property when the menu bar dies, so hostMenuBar() doesn't return a dangling
    // pointer.
    if (menuBar)
        QObject::connect(menuBar, &QObject::destroyed, qApp, [] { qApp->setProperty(kHostMenuBar, QVariant()); });
}

QRect windowArea(const QWidget* window)
{
    QScreen* screen = window ? window->screen() : nullptr;
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (!screen)
        return {};
    QRect area = screen->availableGeometry();
    QWidget* menu = hostMenuBar();
    if (menu && menu != window && menu->isVisible() && menu->window() != window && menu->screen() == screen) {
        const int below = menu->mapToGlobal(QPoint(0, menu->height())).y();
        // The menu counts only when it ends in the upper half of the area. With an area from 0 to
        // 1079 the limit is 1079 - 540 = 539: a menu ending at 30 moves the top down, one ending
        // at 1060 changes nothing.
        if (below > area.top() && below < area.bottom() - area.height() / 2)
            area.setTop(below);
    }
    return area;
}

void openMaximised(QWidget* window)
{
    window->setProperty(kOpensMaximised, true);
}

void placeTopLevel(QWidget* window)
{
    // Qt::Popup includes the Qt::Window bit, so the whole value is compared; a plain bit test
    // would skip ordinary windows too.
    if (!window || !window->isWindow() || (window->windowFlags() & Qt::Popup) == Qt::Popup)
        return;
    const QRect area = windowArea(window);
    if (area.isEmpty())
        return;
    if (window->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)) {
        window->setWindowState(window->windowState() & ~(Qt::WindowMaximized | Qt::WindowFullScreen));
        // The mark outlives the dropped state, so later showings fill the area as well.
        window->setProperty(kOpensMaximised, true);
    }
    if (window->property(kOpensMaximised).toBool()) {
        window->setGeometry(area);
        return;
    }
    // The minimum size is itself cut to the area, so the result never exceeds it and the clamps
    // below get a lower bound no greater than the upper one. QRect::right() is left + width - 1,
    // hence the + 1: in an area 800 wide from 0, a window of 300 can start at 500 at most.
    const QSize size = window->size().boundedTo(area.size()).expandedTo(window->minimumSize().boundedTo(area.size()));
    QPoint pos = window->pos();
    pos.setX(std::clamp(pos.x(), area.left(), area.right() + 1 - size.width()));
    pos.setY(std::clamp(pos.y(), area.top(), area.bottom() + 1 - size.height()));
    window->setGeometry(QRect(pos, size));
}

} // namespace korva::ui
