/*
 * Finds the demo folder from this source file's own path and returns the text of each .sql file in
 * it. An unreadable file or an empty folder throws, so callers never get a partial or empty set.
 */
#include "tests/support/demo_data.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <stdexcept>

namespace korva::test {

QStringList demoScripts()
{
    const QDir dir(QFileInfo(QStringLiteral(__FILE__)).absoluteDir().absoluteFilePath(QStringLiteral("../../db/demo")));
    QStringList scripts;
    // Sorting by name sets the load order, and it compares characters: "10.sql" would come before
    // "9.sql".
    for (const QString& name : dir.entryList({QStringLiteral("*.sql")}, QDir::Files, QDir::Name)) {
        QFile f(dir.absoluteFilePath(name));
        if (!f.open(QIODevice::ReadOnly))
            throw std::runtime_error("cannot read the demo script " + name.toStdString());
        scripts << QString::fromUtf8(f.readAll());
    }
    if (scripts.isEmpty())
        throw std::runtime_error("no demo scripts in " + dir.absolutePath().toStdString());
    return scripts;
}

} // namespace korva::test
