#include "platform/report/open_file.h"
#include "platform/report/child_environment.h"
#include <QProcess>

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
    // The desktop's opener, started without this process's secrets in its environment.
    QProcess p;
    p.setProgram(QStringLiteral("xdg-open"));
    p.setArguments({path});
    p.setProcessEnvironment(childEnvironment());
    return p.startDetached();
}

FileOpener setFileOpener(FileOpener o)
{
    FileOpener prev = std::move(opener());
    opener() = std::move(o);
    return prev;
}

} // namespace korva::report
