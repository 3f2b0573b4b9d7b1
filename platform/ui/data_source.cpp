/*
 * Holds the current query and re-emits its signals as its own, so listeners can connect once to
 * this object and stay connected when the query changes. Both switching the query and its
 * destruction end in queryChanged, the cue to read the state again.
 */
#include "platform/ui/data_source.h"

namespace korva::ui {

DataSource::DataSource(QObject* parent, db::Query* query) : QObject(parent)
{
    setQuery(query);
}

void DataSource::setQuery(db::Query* q)
{
    if (q == query_)
        return;
    // Drops the destroyed link too; otherwise the old query's later deletion would set query_ to
    // null although a new one is in place.
    for (auto& c : links_)
        disconnect(c);
    links_.clear();
    query_ = q;
    if (q) {
        links_ << connect(q, &db::Query::stateChanged, this, &DataSource::stateChanged);
        links_ << connect(q, &db::Query::recordChanged, this, &DataSource::recordChanged);
        links_ << connect(q, &db::Query::dataChanged, this, &DataSource::dataChanged);
        links_ << connect(q, &db::Query::scrolled, this, &DataSource::scrolled);
        links_ << connect(q, &db::Query::rowsAboutToBeAppended, this, &DataSource::rowsAboutToBeAppended);
        links_ << connect(q, &db::Query::rowsAppended, this, &DataSource::rowsAppended);
        // The pointer is already cleared when the query goes: tell the controls here.
        links_ << connect(q, &QObject::destroyed, this, [this] {
            for (auto& c : links_)
                disconnect(c);
            links_.clear();
            query_ = nullptr;
            emit queryChanged();
        });
    }
    emit queryChanged();
}

db::Field* DataSource::field(const QString& name) const
{
    if (!query_ || name.isEmpty())
        return nullptr;
    return query_->findField(name);
}

} // namespace korva::ui
