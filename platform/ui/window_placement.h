#pragma once
#include <QRect>

class QWidget;

namespace korva::ui {

// Where top-level windows open. The host program keeps its menu bar at the top of the
// screen; every window of the library (and the host's own windows) opens below it, so the
// menu stays reachable also where no window manager arranges the windows.
//
// The host names its menu bar once; the setting lives on the application object, so the
// host program and the library loaded into it see the same one.
void setHostMenuBar(QWidget* menuBar);

// The part of the window's screen a top-level window may take: the screen's available
// area below the host's menu bar (while that is shown).
QRect windowArea(const QWidget* window);

// Marks a window to open maximised: it takes the whole area placeTopLevel gives. Forms call
// it in place of asking for the maximised state, which would create the native window at
// once and leave its size to a window manager that may not be there.
void openMaximised(QWidget* window);

// Gives a top-level window about to be shown its size and position inside windowArea.
// A window marked by openMaximised, or asking for the maximised state, takes the whole area
// (the state itself is dropped:
// without a window manager nothing would honour it, and with one it would cover the
// host's menu); any other keeps its size, shrunk to the area where larger, and is moved
// inside the area. Child widgets are left alone.
void placeTopLevel(QWidget* window);

} // namespace korva::ui
