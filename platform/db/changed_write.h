#pragma once
// The modify statement of a guarded update object, cut down to what an edit changed.
#include <QString>
#include <functional>

namespace korva::db {

// The assignments of the statement's top-level "SET" list that the edit changed: an
// assignment stays when one of the new-value parameters it names (":FIELD", not
// ":OLD_FIELD") is changed; one that names none stays along with the others. Empty when
// no assignment changed (nothing to write). A text without a SET list comes back whole.
QString changedAssignments(const QString& modifySql, const std::function<bool(const QString& parameter)>& changed);

} // namespace korva::db
