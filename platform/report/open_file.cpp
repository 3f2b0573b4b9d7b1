#include "platform/report/open_file.h"
#include <QDesktopServices>
#include <QUrl>

namespace korva::report {

static FileOpener& opener()
{
    static FileOpener o;
    return o;
}

bool openWithDefaultProgram(const QString& path)
{
    if (opener())
        return opener()(path);
    return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

FileOpener setFileOpener(FileOpener o)
{
    FileOpener prev = std::move(opener());
    opener() = std::move(o);
    return prev;
}

} // namespace korva::report
