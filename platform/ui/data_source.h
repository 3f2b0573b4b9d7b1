#pragma once
#include "platform/db/query.h"
#include <QObject>
#include <QPointer>

namespace korva::ui {

// Points data-aware controls at a query; re-pointing it moves every control bound
// to it at once. Forwards the query's notifications.
class DataSource : public QObject {
    Q_OBJECT
public:
    explicit DataSource(QObject* parent = nullptr, db::Query* query = nullptr);

    db::Query* query() const { return query_; }
    void setQuery(db::Query* q);
    // The field of the current query named so, or null (no query, no such field).
    db::Field* field(const QString& name) const;
    bool enabled = true;

signals:
    void queryChanged();
    void stateChanged();
    void recordChanged(korva::db::Field* field);
    void dataChanged();
    void scrolled();
    void rowsAboutToBeAppended(int first, int last);
    void rowsAppended();

private:
    QPointer<db::Query> query_;
    QList<QMetaObject::Connection> links_;
};

} // namespace korva::ui
