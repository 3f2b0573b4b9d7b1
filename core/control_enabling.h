#pragma once
// Switching the controls of a container between usable and locked.
#include <QColor>

class QWidget;

namespace korva::core {

// Makes the container's input controls usable or locked: plain and data-aware
// edits become read-only, other edits (memos, the numeric edit), buttons, check boxes, radio groups, date
// edits, lookup combos and grids are disabled. Nested containers first.
void HabilitaControles(QWidget* container, bool enable);
// Edit (1) or view (0) mode of a container: containers of two or more controls are
// walked (a radio group of two or more radios too, whose radios are left alone),
// edits and date or lookup controls go through ConfiguraEdicaoControle, buttons,
// check boxes and smaller radio groups are enabled only in edit mode.
void HabilitaEdicao(QWidget* container, int mode);
// One edit control (of exactly one of the plain or data-aware edit, memo, date edit
// or lookup combo classes) editable (non-zero) or read-only (0).
void ConfiguraEdicaoControle(QWidget* control, int mode);

// The background of a read-only edit (the system's menu colour).
QColor corSomenteLeitura();

} // namespace korva::core
