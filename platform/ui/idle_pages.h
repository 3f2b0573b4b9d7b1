#pragma once
// The pages a paged query has left, read while the window waits for the user: after start(),
// one page per turn of the event loop until the last one is in. A page waits while a modal
// dialog is up in front of the list's window (the window itself may be modal), the query's row
// is being edited or its controls are disabled (a walk over the rows reads its own pages).
// start() again (a new opening) ends the reading of the previous one.
#include <QObject>
#include <QPointer>

namespace korva::db { class Query; }

namespace korva::ui {

class IdlePages : public QObject {
    Q_OBJECT
public:
    // The list's window is the window of the nearest widget among parent and its parents.
    IdlePages(db::Query* query, QObject* parent);
    // After each opening of the query.
    void start();
    // Rows are left to read.
    bool pending() const;

private:
    void schedule(int reading, int ms);
    void readNext(int reading);

    bool behindDialog() const;

    QPointer<db::Query> query_;
    int reading_ = 0;
};

// Reads pages until the query holds at least `rows` rows or none is left: the first screen of
// a list whose pages its conditions thinned.
void fillFirstScreen(db::Query& query, int rows);

} // namespace korva::ui
