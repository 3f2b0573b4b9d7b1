#pragma once
// A list read a number of its keys at a time: the keys are known first (in the list's order),
// and each page's text takes them as one parameter, "k1,k2,...", for the statement to take
// apart on the server (STRING_TO_ARRAY).
#include "platform/db/query.h"
#include <QString>
#include <QStringList>

namespace korva::db {

class KeyListPages : public PageSource {
public:
    // keys: in the list's order; pageSize: keys per page (at least 1).
    KeyListPages(QString param, QStringList keys, int pageSize);
    int pageCount() const override;
    void setPage(Query& q, int page, bool all) override;
    const QStringList& keys() const { return keys_; }
    int pageSize() const { return pageSize_; }

private:
    QString param_;
    QStringList keys_;
    int pageSize_;
};

// The keys that a statement of keys read (its first column), in its order; a key read twice in
// a row (a join that doubled its row) is listed once.
QStringList readKeys(const Query& keys);

} // namespace korva::db
