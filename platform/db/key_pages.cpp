/*
 * Cuts a key list into pages and hands each to the query as one comma-joined parameter, without
 * opening the query itself.
 */
#include "platform/db/key_pages.h"
#include <algorithm>

namespace korva::db {

KeyListPages::KeyListPages(QString param, QStringList keys, int pageSize)
    : param_(std::move(param)), keys_(std::move(keys)), pageSize_(std::max(1, pageSize))
{
}

int KeyListPages::pageCount() const
{
    // Rounds up, so 10 keys at 4 per page make 3 pages; an empty list still has one.
    return std::max(1, int((keys_.size() + pageSize_ - 1) / pageSize_));
}

void KeyListPages::setPage(Query& q, int page, bool all)
{
    const qsizetype from = qsizetype(page) * pageSize_;
    // With all set, the text runs from this page's first key to the end of the list.
    const qsizetype count = all ? keys_.size() - from : std::min<qsizetype>(pageSize_, keys_.size() - from);
    // No key left: an empty text, bound as null (the server's list of it holds nothing).
    const QString text = from < keys_.size() ? keys_.mid(from, count).join(QLatin1Char(',')) : QString();
    q.paramByName(param_).setValue(Value(text));
}

QStringList readKeys(const Query& keys)
{
    QStringList out;
    out.reserve(keys.recordCount());
    for (int r = 0; r < keys.recordCount(); ++r) {
        QString k = keys.valueAt(r, 0).toString();
        if (out.isEmpty() || out.last() != k)
            out << std::move(k);
    }
    return out;
}

} // namespace korva::db
