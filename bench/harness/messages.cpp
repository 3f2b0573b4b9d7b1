/*
 * Puts a run's messages on one printed line, cutting each one longer than keep characters and
 * noting its full length; an empty list prints nothing at all.
 */
#include "bench/harness/pairs.h"
#include <cstdio>

namespace korva::bench {

QString messagesLine(const QStringList& messages, int keep)
{
    QStringList cut;
    cut.reserve(messages.size());
    for (const QString& m : messages)
        cut << (m.size() > keep ? m.left(keep) + QStringLiteral("… (%1 characters)").arg(m.size()) : m);
    return cut.join(QStringLiteral(" | "));
}

void printMessages(const QStringList& messages)
{
    if (!messages.isEmpty())
        std::printf("messages during the run: %s\n", qPrintable(messagesLine(messages)));
}

} // namespace korva::bench
