#pragma once
// Counts the statements a database sends while it lives (through the data layer's
// statementSent hook), by their text as sent: a test proves with it that an operation
// sends each of its statements once, or how many round trips it takes.
#include "platform/db/database.h"
#include <QHash>
#include <QStringList>

namespace korva::test {

class StatementCounter {
public:
    explicit StatementCounter(db::Database& db) : db_(db)
    {
        db_.statementSent = [this](const QString& sql) {
            ++total_;
            if (counts_[sql]++ == 0)
                order_ << sql;
        };
    }
    ~StatementCounter() { db_.statementSent = nullptr; }
    StatementCounter(const StatementCounter&) = delete;
    StatementCounter& operator=(const StatementCounter&) = delete;

    int total() const { return total_; }
    int count(const QString& sql) const { return counts_.value(sql); }
    // Distinct statements in the order first sent.
    const QStringList& statements() const { return order_; }
    // The statements sent more than once.
    QStringList repeated() const
    {
        QStringList out;
        for (const QString& s : order_)
            if (counts_.value(s) > 1)
                out << s;
        return out;
    }
    void reset()
    {
        total_ = 0;
        counts_.clear();
        order_.clear();
    }

private:
    db::Database& db_;
    int total_ = 0;
    QHash<QString, int> counts_;
    QStringList order_;
};

} // namespace korva::test
