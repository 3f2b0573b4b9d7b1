#pragma once
#include <QString>
#include <functional>

namespace korva::report {

// Opens a file with the program the desktop associates with its type (xdg-open, without
// this process's secrets in its environment); false when nothing could be started. Tests
// replace the opener so no program is launched.
bool openWithDefaultProgram(const QString& path);

using FileOpener = std::function<bool(const QString& path)>;
// Installs an opener (empty: the desktop's own); returns the previous one.
FileOpener setFileOpener(FileOpener opener);

} // namespace korva::report
