#pragma once
#include "platform/ui/form.h"

namespace korva::framework {

// How Enter behaves in a form of a family.
struct EnterRules {
    bool gridNextColumn = true;   // in a data grid: next column (last back to first), key not swallowed
    bool memoNewLine = false;     // in a memo: left alone (a new line)
};

// Enter: moves the focus to the next control in tab order (key swallowed), with the
// family's exceptions for data grids and memos.
void handleEnter(ui::Form* form, QChar& key, EnterRules rules);

} // namespace korva::framework
