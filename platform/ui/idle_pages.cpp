/*
 * Reads a query's remaining pages through a chain of single-shot timers: readNext() fetches one
 * page and schedules the next. If a fetch throws, guarded() reports it and the chain ends until
 * start() is called again.
 */
#include "platform/ui/idle_pages.h"
#include "platform/db/query.h"
#include "platform/ui/guard.h"
#include <QApplication>
#include <QTimer>
#include <QWidget>

namespace korva::ui {

IdlePages::IdlePages(db::Query* query, QObject* parent) : QObject(parent), query_(query)
{
}

bool IdlePages::behindDialog() const
{
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal)
        return false;
    for (QObject* o = parent(); o; o = o->parent())
        if (auto* w = qobject_cast<QWidget*>(o))
            return modal != w->window();
    return true;
}

void IdlePages::start()
{
    // The number tells readings apart: after a second start() reading_ is 2, and a timer still
    // carrying 1 returns without fetching.
    schedule(++reading_, 0);
}

bool IdlePages::pending() const
{
    return query_ && query_->active() && query_->canFetchMore();
}

void IdlePages::schedule(int reading, int ms)
{
    if (reading != reading_ || !pending())
        return;
    QTimer::singleShot(ms, this, [this, reading] { guarded(this, [&] { readNext(reading); }); });
}

void IdlePages::readNext(int reading)
{
    // Checked again because the query may have been closed, destroyed or restarted while the timer
    // ran.
    if (reading != reading_ || !pending())
        return;
    // Not now, but still wanted: look again in 100 ms without fetching.
    if (query_->state() != db::DataSetState::Browse || query_->controlsDisabled() || behindDialog()) {
        schedule(reading, 100);
        return;
    }
    query_->fetchMore();
    schedule(reading, 0);
}

void fillFirstScreen(db::Query& query, int rows)
{
    while (query.active() && query.canFetchMore() && query.recordCount() < rows)
        query.fetchMore();
}

} // namespace korva::ui
