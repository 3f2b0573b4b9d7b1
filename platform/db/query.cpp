/*
 * Runs a SQL text and keeps its result as a dataset with a cursor, named fields, paging and
 * editing. rows_ is the order shown: an entry of 0 or more is a row of the server's result res_, a
 * negative one a row of values in buffers_, so an edit swaps the entry and leaves res_ alone.
 * open() rewrites the parameters, runs the text and binds the fields, and later pages are appended
 * to the same res_. An edit lives in editValues_ until post() writes it at once or, with cached
 * updates, queues it in pending_ for applyUpdates(). Moving and reopening first settle an open
 * edit through checkBrowseMode(), and signals wait while disabled_ is above zero.
 */
#include "platform/db/query.h"
#include <QScopeGuard>
#include <QMetaMethod>
#include <QScopeGuard>
#include "platform/app_error.h"
#include "platform/db/changed_write.h"
#include "platform/db/error.h"
#include "platform/db/limited_run.h"
#include "platform/db/pg_values.h"
#include <libpq-fe.h>
#include <stdexcept>
#include <utility>

namespace korva::db {

// ---- Field ------------------------------------------------------------------

Value Field::value() const
{
    if (!q_ || index_ < 0)
        return {};
    // A column of a fetched row being browsed: straight from the server's result.
    const Query& q = *q_;
    // The shortcut holds only in Browse state and for a row with a reference of 0 or more. While
    // editing, the values may be in editValues_, and a posted row is in buffers_; currentValue()
    // sorts those cases out.
    if (q.state_ == DataSetState::Browse && index_ < q.resultColumns_ && q.cur_ >= 0
        && q.cur_ < int(q.rows_.size()) && q.rows_[q.cur_] >= 0)
        return pg::cellValue(q.res_, q.rows_[q.cur_], index_, q.colTypes_[index_]);
    return q.currentValue(index_);
}

Value Field::oldValue() const
{
    if (!q_ || index_ < 0)
        return {};
    return q_->currentOldValue(index_);
}

void Field::setValue(const Value& v)
{
    if (!q_)
        return;
    q_->setFieldValue(*this, v);
}

// ---- construction -------------------------------------------------------------

Query::Query(QObject* parent, const QString& databaseName) : QObject(parent), dbName_(databaseName) {}

Query::Query(Database& db, QObject* parent) : QObject(parent), dbName_(db.alias()), db_(&db) {}

Query::~Query()
{
    // Handlers may point into a form that is already half destroyed: close quietly.
    beforeClose = afterClose = nullptr;
    disabled_ = 1;
    // An exception must not leave a destructor, so what close() throws is dropped. clearResult()
    // below then frees a result that close() did not get to.
    try {
        close();
    } catch (...) {
    }
    clearResult();
}

void Query::clearResult()
{
    if (res_) {
        PQclear(res_);
        res_ = nullptr;
    }
}

// ---- SQL ------------------------------------------------------------------------

void Query::setSql(const QStringList& lines)
{
    sql_ = lines;
    sqlChanged();
}

void Query::setSqlText(const QString& text)
{
    QString t = text;
    // With the carriage returns gone no line keeps one at its end: "a\r\nb" becomes the lines "a"
    // and "b".
    t.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    sql_ = t.split(QLatin1Char('\n'));
    sqlChanged();
}

void Query::addLine(const QString& line)
{
    sql_.append(line);
    sqlChanged();
}

void Query::clearSql()
{
    sql_.clear();
    sqlChanged();
}

void Query::sqlChanged()
{
    // A changed text no longer fits the open rows, so each change closes the dataset. Parameter
    // values survive only for names still in the text: after clearSql() they are gone, so set them
    // once the new lines are in.
    close();
    syncParams();
}

void Query::syncParams()
{
    if (sql_ == paramsSql_)
        return;
    params_.rebuild(parameterNames(sqlText()));
    paramsSql_ = sql_;
}

void Query::setDatabaseName(const QString& alias)
{
    close();
    dbName_ = alias;
    // A database given at construction would win over the alias in database(), so it is forgotten
    // here.
    db_ = nullptr;
}

Database& Query::database() const
{
    if (db_)
        return *db_;
    // The alias is looked up at each call, so the database may be registered after this query is
    // created.
    if (Database* d = Database::find(dbName_))
        return *d;
    throw DbError(QStringLiteral("Database '%1' not found").arg(dbName_));
}

// ---- open, close, exec --------------------------------------------------------

static bool sameNames(const Params& p, const QStringList& names)
{
    // Order counts as well as spelling: the names A, B do not equal B, A.
    if (p.count() != names.size())
        return false;
    for (int i = 0; i < p.count(); ++i)
        if (p.at(i).name().compare(names[i], Qt::CaseInsensitive) != 0)
            return false;
    return true;
}

void Query::open()
{
    if (active())
        return;
    if (beforeOpen)
        beforeOpen(*this);
    // The database, the text and the paging are read after beforeOpen, so the handler may still
    // change them.
    Database& db = database();
    prepareText();
    const bool paged = pagedText();
    if (paging.source) {
        paging.source->setPage(*this, 0, false);
    } else if (paging.pageSize > 0) {
        // The first page starts from firstKey or from offset 0, whatever an earlier run or the
        // caller left in these parameters.
        if (Param* after = params_.find(paging.afterParam))
            after->setValue(paging.firstKey);
        if (Param* offset = offsetParam())
            offset->setValue(Value(0));
    }
    if (paged && !paging.source)
        params_.byName(paging.limitParam).setValue(Value(paging.pageSize));
    // The new result is held apart until the run has succeeded. If runText() throws, the dataset
    // stays closed and the fields keep their last binding, on which the recovery in reopen()
    // relies.
    std::unique_ptr<PGresult, void (*)(PGresult*)> r(runText(), PQclear);
    clearResult();
    res_ = r.release();
    bindFields();
    const int n = PQntuples(res_);
    pagesRead_ = 1;
    // A full page means there may be more: with a page size of 50, 50 rows set more_ and 49 clear
    // it. If the table held exactly 50, the next read finds no rows and clears it then.
    more_ = paging.source ? paging.source->pageCount() > 1 : paged && n >= paging.pageSize;
    rows_.resize(n);
    for (int i = 0; i < n; ++i)
        rows_[i] = i;
    buffers_.clear();
    pending_.clear();
    savedRows_.clear();
    calcCache_.clear();
    editValues_.clear();
    editOld_.clear();
    editPos_ = -1;
    cur_ = n ? 0 : -1;
    bof_ = true;
    eof_ = n == 0;
    // The rows, the cursor and the state are complete before afterOpen runs, so the handler can
    // read fields, move and edit.
    state_ = DataSetState::Browse;
    attached_ = &db;
    db.attachDataset(this);
    // The controls hear of the new rows once, after the handler (what it changes is in them):
    // the rows first, then the state, so that a grid lays out its rows a single time.
    if (afterOpen) {
        ++disabled_;
        const auto quiet = qScopeGuard([this] { --disabled_; });
        afterOpen(*this);
    }
    notifyData();
    notifyState();
    if (n && afterScroll)
        afterScroll(*this);
}

void Query::prepareText()
{
    syncParams();
    // Screens open the same text again and again: it is rewritten once until it changes.
    if (sql_ != rewrittenFor_) {
        rewritten_ = rewriteParameters(sqlText(), &rewrittenNames_);
        rewrittenFor_ = sql_;
    }
    // The list must carry the names of the rewritten text in the same order. It is rebuilt only on
    // a difference, and names that remain keep their values.
    if (!sameNames(params_, rewrittenNames_))
        params_.rebuild(rewrittenNames_);
}

namespace {

// set_config of each setting, one round trip; reset: each back to the session's default.
void applyPlannerSettings(Database& db, const std::vector<std::pair<QString, QString>>& settings, bool reset)
{
    QStringList calls;
    Params p;
    QStringList names;
    for (size_t i = 0; i < settings.size(); ++i) {
        const QString n = QStringLiteral("N%1").arg(i), v = QStringLiteral("V%1").arg(i);
        // One setting gives SELECT set_config(CAST(:N0 AS TEXT), CAST(:V0 AS TEXT), false). The
        // false makes it last for the session and not just the transaction, which is why runText()
        // has to put it back.
        calls << QStringLiteral("set_config(CAST(:%1 AS TEXT), CAST(:%2 AS TEXT), false)").arg(n, v);
        p.set(n, Value(settings[i].first));
        p.set(v, Value(settings[i].second));
        names << settings[i].first;
    }
    if (!reset) {
        db.exec(QStringLiteral("SELECT ") + calls.join(QStringLiteral(", ")), p);
        return;
    }
    // NAME is compared exactly, so a setting must be spelt as PG_SETTINGS has it to be found and
    // reset.
    db.exec(QStringLiteral("SELECT set_config(S.NAME, S.RESET_VAL, false) FROM PG_SETTINGS S"
                           " WHERE S.NAME = ANY (STRING_TO_ARRAY(CAST(:NAMES AS TEXT), ','))"),
            {{QStringLiteral("NAMES"), Value(names.join(QLatin1Char(',')))}});
}

} // namespace

PGresult* Query::runText()
{
    Database& db = database();
    // This comes before the guard: one statement sets all the settings or, when it fails, none, so
    // a failure here leaves nothing to reset.
    if (!plannerSettings.empty())
        applyPlannerSettings(db, plannerSettings, false);
    const auto reset = qScopeGuard([&] {
        if (plannerSettings.empty())
            return;
        try {
            applyPlannerSettings(db, plannerSettings, true);
        } catch (...) {
            // an aborted transaction: its rollback takes the settings back
        }
    });
    // The callback cannot return the result, so it stores it in r, which also frees it if
    // something throws before the release at the end.
    std::unique_ptr<PGresult, void (*)(PGresult*)> r(nullptr, PQclear);
    if (criteriaLimited)
        runReadOnlyLimited(db, criteriaTimeoutMs(), [&] { r.reset(db.run(rewritten_, params_, false, planning)); });
    else
        r.reset(db.run(rewritten_, params_, false, planning));
    // A statement that yields no tuples, such as an UPDATE without RETURNING, has no columns to
    // bind; it belongs in execSql().
    if (PQresultStatus(r.get()) != PGRES_TUPLES_OK)
        throw DbError(QStringLiteral("The statement returns no result set"));
    return r.release();
}

Param* Query::offsetParam()
{
    return paging.offsetParam.isEmpty() ? nullptr : params_.find(paging.offsetParam);
}

bool Query::pagedText()
{
    if (paging.source)
        return true;
    // Without a source, paging needs the limit parameter and either the offset or the key
    // parameter in the text. If one is missing, the whole result is read at once even with a page
    // size set.
    return paging.pageSize > 0 && params_.find(paging.limitParam) && (offsetParam() || params_.find(paging.afterParam));
}

void Query::fetchMore()
{
    readMore(false);
}

void Query::fetchAll()
{
    readMore(true);
}

void Query::fetchUpTo(int rowCount)
{
    // When more than one page is missing, the rest is read in one run. With pages of 50 and 50
    // rows read, asking for 400 leaves 350 to get and reads all; asking for 80 leaves 30 and reads
    // one page. A paging source is always read page by page here.
    while (more_ && int(rows_.size()) < rowCount)
        readMore(!paging.source && rowCount - int(rows_.size()) > paging.pageSize);
}

PGresult* Query::runNextPage(bool all)
{
    if (paging.source) {
        paging.source->setPage(*this, pagesRead_, all);
        const int pages = paging.source->pageCount();
        const Planning kept = planning;
        // Reading all the rest may be worth a plan of its own, but only when more than one page is
        // left: with 6 pages and 2 read, 4 remain and it applies; with 5 read it does not. The
        // guard puts the planning back even if the run throws.
        if (all && paging.restPlannedPerRun && pages - pagesRead_ > 1)
            planning = Planning::PerRun;
        const auto restore = qScopeGuard([this, kept] { planning = kept; });
        PGresult* r = runText();
        // The page count moves on only after a successful run, so a page that failed can be asked
        // for again.
        pagesRead_ = all ? pages : pagesRead_ + 1;
        more_ = pagesRead_ < pages;
        return r;
    }
    // Counted in the server's result and not in rows_, so that rows inserted or removed here do
    // not shift the offset.
    const int have = PQntuples(res_);
    // The next page starts after the last key read, or after the rows read.
    Param* offset = offsetParam();
    Param* after = offset ? nullptr : &params_.byName(paging.afterParam);
    Param& limit = params_.byName(paging.limitParam);
    // Puts the parameters back to the first page after success and failure alike, so that no page
    // position stays behind in params().
    const auto firstPage = [&] {
        if (after)
            after->setValue(paging.firstKey);
        if (offset)
            offset->setValue(Value(0));
        limit.setValue(Value(paging.pageSize));
    };
    // more_ is set only after a full page, so there is a last row to take the key from. The text
    // has to sort by this key, or rows would be skipped or read twice.
    if (after)
        after->setValue(resultValue(have - 1, fieldByName(paging.keyField).index()));
    if (offset)
        offset->setValue(Value(have));
    // A null limit is no limit in PostgreSQL, which is how the same text reads all the remaining
    // rows.
    limit.setValue(all ? Value() : Value(paging.pageSize));
    std::unique_ptr<PGresult, void (*)(PGresult*)> r(nullptr, PQclear);
    try {
        r.reset(runText());
    } catch (...) {
        firstPage();
        throw;
    }
    firstPage();
    more_ = !all && PQntuples(r.get()) >= paging.pageSize;
    return r.release();
}

// The rows after the last one read (a page, or all of them) are added to the result.
void Query::readMore(bool all)
{
    if (!more_)
        return;
    requireActive();
    // An open edit is posted or cancelled before rows are added; if the post fails, its exception
    // stops the read.
    checkBrowseMode();
    prepareText();
    const int have = PQntuples(res_);
    std::unique_ptr<PGresult, void (*)(PGresult*)> r(runNextPage(all), PQclear);
    const int m = PQntuples(r.get());
    // Cells are copied by column number below, so a page with another number of columns must not
    // get in.
    if (PQnfields(r.get()) != resultColumns_)
        throw DbError(QStringLiteral("A page of the query returned other columns"));
    if (m == 0) {
        // A last page without rows still tells those who wait for the end.
        if (!more_)
            notifyData();
        return;
    }
    // The values go into the result first; the rows show only once all of them are in.
    for (int i = 0; i < m; ++i)
        for (int c = 0; c < resultColumns_; ++c) {
            const bool null = PQgetisnull(r.get(), i, c);
            // Writing to the row just past the end makes PQsetvalue add it to res_, so the rows
            // have to be filled in ascending order. The value is copied, and r can be freed
            // afterwards. A length of -1 stores a null.
            if (!PQsetvalue(res_, have + i, c, null ? nullptr : PQgetvalue(r.get(), i, c),
                            null ? -1 : PQgetlength(r.get(), i, c)))
                throw DbError(QStringLiteral("Out of memory reading a page of the query"));
        }
    const int first = int(rows_.size());
    // Both bounds are inclusive: 20 rows after the first 50 are announced as 50 to 69. The two
    // signals enclose the growth of rows_, so a listener sees the old count at the first and the
    // new one at the second.
    if (!disabled_)
        emit rowsAboutToBeAppended(first, first + m - 1);
    for (int i = 0; i < m; ++i) {
        rows_.push_back(have + i);
        // The saved order gets the new rows too; otherwise cancelUpdates() would lose the pages
        // read after the first cached change.
        if (!pending_.empty())
            savedRows_.push_back(have + i);
    }
    if (!disabled_)
        emit rowsAppended();
}

// The columns of the new result are those of the last one bound (names, types, sizes), with
// the same calculated fields after them: the fields stay as they are.
bool Query::sameColumns() const
{
    const int n = PQnfields(res_);
    if (n != resultColumns_ || int(boundNames_.size()) != n || fieldList_.size() != size_t(n) + calcFields_.size())
        return false;
    // The modifier is compared along with type and name because the text size comes from it: a
    // varchar(20) that became varchar(30) must be bound again.
    for (int c = 0; c < n; ++c)
        if (PQftype(res_, c) != colTypes_[c] || PQfmod(res_, c) != boundMods_[c] || boundNames_[c] != PQfname(res_, c))
            return false;
    for (size_t k = 0; k < calcFields_.size(); ++k)
        if (fieldList_[size_t(n) + k] != calcFields_[k])
            return false;
    return true;
}

namespace {

// A column's name in upper case; the usual plain ASCII name without the general case mapping.
QString upperName(const QString& name)
{
    QString up = name;
    for (QChar& ch : up) {
        const char16_t u = ch.unicode();
        if (u >= 0x80)
            return name.toUpper();
        if (u >= u'a' && u <= u'z')
            ch = QChar(char16_t(u - (u'a' - u'A')));
    }
    return up;
}

} // namespace

void Query::bindFields()
{
    // A screen reopens the same text again and again: its fields need no new binding.
    if (sameColumns()) {
        for (int c = 0; c < resultColumns_; ++c)
            fieldList_[c]->modified_ = false;
        return;
    }
    resultColumns_ = PQnfields(res_);
    boundNames_.resize(resultColumns_);
    boundMods_.resize(resultColumns_);
    colTypes_.resize(resultColumns_);
    // Field objects are reused by name, so a pointer taken before a reopen still works. One whose
    // column is absent from the new result keeps the index -1, reads as null and refuses writes.
    for (auto& f : fieldStore_)
        if (!f->calculated_)
            f->index_ = -1;
    fieldList_.clear();
    fieldIndex_.clear();
    for (int c = 0; c < resultColumns_; ++c) {
        colTypes_[c] = PQftype(res_, c);
        boundNames_[c] = PQfname(res_, c);
        boundMods_[c] = PQfmod(res_, c);
        const QString reported = QString::fromUtf8(boundNames_[c]);
        QString name = upperName(reported);
        // Repeated names get a number: three columns called ID become ID, ID_1 and ID_2.
        if (fieldIndex_.count(name)) {
            int k = 1;
            while (fieldIndex_.count(name + QLatin1Char('_') + QString::number(k)))
                ++k;
            name += QLatin1Char('_') + QString::number(k);
        }
        Field* f = nullptr;
        for (auto& s : fieldStore_)
            if (!s->calculated_ && s->name_ == name) {
                f = s.get();
                break;
            }
        if (!f) {
            fieldStore_.push_back(std::make_unique<Field>(this, name));
            f = fieldStore_.back().get();
            f->displayLabel = name;
        }
        f->index_ = c;
        f->serverName_ = reported;
        f->type_ = pg::dataTypeOf(colTypes_[c]);
        f->size_ = pg::textSize(colTypes_[c], PQfmod(res_, c));
        f->modified_ = false;
        fieldList_.push_back(f);
        fieldIndex_[name] = f;
    }
    // Calculated fields follow the result columns, so index minus resultColumns_ is their place in
    // the calculated values. emplace does not replace an entry: by name, a result column wins over
    // a calculated field of the same name.
    for (Field* f : calcFields_) {
        f->index_ = int(fieldList_.size());
        fieldList_.push_back(f);
        fieldIndex_.emplace(f->name_, f);
    }
}

void Query::close()
{
    if (!active())
        return;
    // The handler still sees the open rows, and an exception from it leaves the dataset open and
    // unchanged.
    if (beforeClose)
        beforeClose(*this);
    // An edit still open is not posted: its values are dropped below, and so are cached changes
    // not yet applied. Who wants them saved must do so before closing.
    state_ = DataSetState::Inactive;
    // Set only while reopen() closes the dataset. The result changes owner here, and res_ becomes
    // null so that clearResult() does not free it.
    if (kept_) {
        // A reopen keeps the rows until the new ones are in.
        kept_->result = res_;
        res_ = nullptr;
        kept_->rows = std::move(rows_);
        kept_->buffers = std::move(buffers_);
        kept_->pending = std::move(pending_);
        kept_->savedRows = std::move(savedRows_);
        kept_->cur = cur_;
        kept_->bof = bof_;
        kept_->eof = eof_;
        kept_->more = more_;
        kept_->pagesRead = pagesRead_;
        kept_ = nullptr;
    }
    clearResult();
    // Cleared even after the moves above, because a vector that was moved from is not guaranteed
    // to be empty.
    rows_.clear();
    buffers_.clear();
    pending_.clear();
    savedRows_.clear();
    calcCache_.clear();
    editValues_.clear();
    editOld_.clear();
    editPos_ = -1;
    cur_ = -1;
    bof_ = eof_ = true;
    more_ = false;
    if (attached_) {
        attached_->detachDataset(this);
        attached_ = nullptr;
    }
    if (afterClose)
        afterClose(*this);
    // The rows first, then the state, as at an open: a grid empties itself a single time.
    notifyData();
    notifyState();
}

long long Query::execSql()
{
    syncParams();
    return database().exec(sqlText(), params_).rowsAffected;
}

void Query::refresh()
{
    if (!active()) {
        open();
        return;
    }
    reopen();
}

void Query::reopen(const std::function<void(Query&)>& change)
{
    if (!active()) {
        if (change)
            change(*this);
        open();
        return;
    }
    checkBrowseMode();
    // change may replace the text and the parameters, so both are copied first for the case that
    // the new open fails.
    const QStringList oldSql = sql_;
    const Params oldParams = params();
    Kept kept;
    disableControls();
    try {
        // kept_ is set for this one close only; a close made later, by change or by a handler,
        // must drop its rows as usual.
        kept_ = &kept;
        close();
        kept_ = nullptr;
        if (change)
            change(*this);
        open();
    } catch (...) {
        kept_ = nullptr;
        // The old rows come back only if the dataset ended up closed. If beforeClose threw, it is
        // still open and nothing was moved; if afterOpen threw, the new rows are open and stay,
        // and the old result is freed below.
        if (!active() && kept.result) {
            // The text goes first, since setSql() rebuilds the parameter list, and then the values
            // are put into the parameters it has. The dataset is inactive, so the close inside
            // setSql() does nothing.
            if (sql_ != oldSql)
                setSql(oldSql);
            for (int i = 0; i < oldParams.count(); ++i)
                if (Param* p = params_.find(oldParams.at(i).name()))
                    p->setValue(oldParams.at(i).value());
            // Taking the result out of kept leaves a null there, so the PQclear below does not
            // free the rows just restored.
            res_ = std::exchange(kept.result, nullptr);
            rows_ = std::move(kept.rows);
            buffers_ = std::move(kept.buffers);
            pending_ = std::move(kept.pending);
            savedRows_ = std::move(kept.savedRows);
            cur_ = kept.cur;
            bof_ = kept.bof;
            eof_ = kept.eof;
            more_ = kept.more;
            pagesRead_ = kept.pagesRead;
            state_ = DataSetState::Browse;
            attached_ = &database();
            attached_->attachDataset(this);
        }
        if (kept.result)
            PQclear(kept.result);
        enableControls();
        notifyState();
        throw;
    }
    if (kept.result)
        PQclear(kept.result);
    // The place is kept by position, not by key. kept.cur counts from 0 and setRecNo() from 1: for
    // index 120, 121 rows are read and record 121 is chosen. If there are fewer now, the cursor
    // stays on the first row.
    if (kept.cur > 0)
        fetchUpTo(kept.cur + 1);
    if (kept.cur > 0 && kept.cur < recordCount())
        setRecNo(kept.cur + 1);
    enableControls();
}

// ---- fields -------------------------------------------------------------------

Field* Query::findField(const QString& name) const
{
    // Callers mostly name fields in upper case already: looked up as given first.
    auto it = fieldIndex_.find(name);
    if (it == fieldIndex_.end())
        it = fieldIndex_.find(name.toUpper());
    return it == fieldIndex_.end() ? nullptr : it->second;
}

Field& Query::fieldByName(const QString& name) const
{
    if (Field* f = findField(name))
        return *f;
    throw DbError(QStringLiteral("Field '%1' not found").arg(name));
}

Field& Query::addCalculatedField(const QString& name, DataType type)
{
    const QString upper = name.toUpper();
    // Asking again for the same name gives back the field already there, with the type it was
    // first given.
    for (Field* f : calcFields_)
        if (f->name_ == upper)
            return *f;
    fieldStore_.push_back(std::make_unique<Field>(this, upper));
    Field* f = fieldStore_.back().get();
    f->calculated_ = true;
    f->type_ = type;
    f->displayLabel = upper;
    f->index_ = int(fieldList_.size());
    calcFields_.push_back(f);
    fieldList_.push_back(f);
    fieldIndex_.emplace(upper, f);
    // Rows already calculated have a list too short for the new field, so they must be worked out
    // again.
    calcCache_.clear();
    return *f;
}

// ---- values -------------------------------------------------------------------

Value Query::resultValue(int resultRow, int column) const
{
    return pg::cellValue(res_, resultRow, column, colTypes_[column]);
}

Value Query::rowValue(int ref, int column) const
{
    if (ref >= 0)
        return resultValue(ref, column);
    // Reference -1 is buffers_[0] and -3 is buffers_[2]; 0 cannot be used for a buffer, as it is
    // the first row of the result.
    const Row& r = buffers_[-ref - 1];
    return column < int(r.values.size()) ? r.values[column] : Value();
}

std::vector<Value> Query::rowValues(int ref) const
{
    std::vector<Value> v(resultColumns_);
    for (int c = 0; c < resultColumns_; ++c)
        v[c] = rowValue(ref, c);
    return v;
}

int Query::storeBuffer(std::vector<Value> values)
{
    buffers_.push_back(Row{std::move(values)});
    // The third row stored gets the reference -3. Rows are not taken out of buffers_ one by one,
    // because rows_, savedRows_ and pending_ refer to them by this number.
    return -int(buffers_.size());
}

static bool editing(DataSetState s) { return s == DataSetState::Edit || s == DataSetState::Insert; }

Value Query::currentValue(int column) const
{
    if (column >= resultColumns_) {
        const int k = column - resultColumns_;
        // While onCalcFields runs, calculated fields read the values being built. Going through
        // calcFor() instead would ask for the row that is still in the making.
        if (inCalc_)
            return k < int(calcWork_.size()) ? calcWork_[k] : Value();
        if (cur_ < 0 || cur_ >= int(rows_.size()))
            return {};
        const auto& c = calcFor(cur_);
        return k < int(c.size()) ? c[k] : Value();
    }
    // Until post() the changed values are only in editValues_; the stored row still has the old
    // ones.
    if (editing(state_) && cur_ == editPos_)
        return editValues_[column];
    if (cur_ < 0 || cur_ >= int(rows_.size()))
        return {};
    return rowValue(rows_[cur_], column);
}

Value Query::currentOldValue(int column) const
{
    if (column < resultColumns_ && editing(state_) && cur_ == editPos_)
        return editOld_[column];
    return currentValue(column);
}

const char* Query::resultText(int row, int column) const
{
    // Gives null for whatever has no text of its own in res_: a null cell, the row being edited, a
    // row held in buffers_, or a position out of range. A pointer returned belongs to res_ and
    // must not be used after a close.
    if (row < 0 || row >= int(rows_.size()) || column < 0 || column >= resultColumns_ || !res_ ||
        (editing(state_) && row == editPos_) || rows_[row] < 0 || PQgetisnull(res_, rows_[row], column))
        return nullptr;
    return PQgetvalue(res_, rows_[row], column);
}

Value Query::valueAt(int row, int column) const
{
    if (row < 0 || row >= int(rows_.size()) || column < 0 || column >= int(fieldList_.size()))
        return {};
    if (column >= resultColumns_) {
        const auto& c = calcFor(row);
        const int k = column - resultColumns_;
        return k < int(c.size()) ? c[k] : Value();
    }
    if (editing(state_) && row == editPos_)
        return editValues_[column];
    return rowValue(rows_[row], column);
}

const std::vector<Value>& Query::calcFor(int row) const
{
    auto it = calcCache_.find(row);
    if (it != calcCache_.end())
        return it->second;
    const size_t count = calcFields_.size();
    std::vector<Value> values(count);
    if (onCalcFields && count && !inCalc_) {
        // The handler reads the fields of the current row, so the cursor is set to the wanted row
        // for the call, without scroll events, and put back even when the handler throws.
        auto* self = const_cast<Query*>(this);
        const int saved = cur_;
        calcWork_.assign(count, Value());
        inCalc_ = true;
        self->cur_ = row;
        try {
            self->onCalcFields(*self);
        } catch (...) {
            self->cur_ = saved;
            inCalc_ = false;
            throw;
        }
        self->cur_ = saved;
        inCalc_ = false;
        values = calcWork_;
    }
    // Callers get a reference into the cache; it ends with the row's entry, so it must not be held
    // across a call that clears the cache. Without a handler the row is cached with nulls.
    return calcCache_[row] = std::move(values);
}

// Entries are keyed by position, so inserting or removing a row makes the later ones wrong and the
// whole cache has to go. For a change within one row calcRow() is enough.
void Query::invalidateCalc() { calcCache_.clear(); }

void Query::calcRow()
{
    if (cur_ >= 0)
        calcCache_.erase(cur_);
}

static Value convertError(const Field& f, const Value& v)
{
    // The return type only lets callers write "return convertError(...)"; nothing is returned.
    throw DbError(QStringLiteral("'%1' is not a valid value for field '%2'").arg(v.toString(), f.fieldName()));
}

Value Query::normalizedValue(const Field& f, const Value& v) const
{
    if (v.isNull())
        return {};
    if (v.kind() == ValueKind::Text && v.toString().isEmpty())
        return {};   // an empty text is a null
    try {
        switch (f.dataType()) {
        case DataType::Integer:
            if (v.kind() == ValueKind::Int)
                return v;
            return Value(v.toInt());
        case DataType::LargeInt:
            if (v.kind() == ValueKind::Int64)
                return v;
            return Value(v.toInt64());
        case DataType::Float:
        case DataType::Currency:
            // A number keeps its kind, so a currency or an integer written to such a field is not
            // turned into a plain double.
            if (v.isNumber())
                return v;
            return Value(v.toDouble());
        case DataType::Date:
        case DataType::DateTime: {
            QDateTime dt = v.toDateTime();
            if (!dt.isValid())
                return convertError(f, v);
            // The time of day is cut off, so two values of the same day are equal in a date field.
            if (f.dataType() == DataType::Date)
                dt = dt.date().startOfDay();
            return Value(dt);
        }
        case DataType::Boolean:
            return Value(v.toBool());
        case DataType::Blob:
            return v.kind() == ValueKind::Blob ? v : Value(v.toBlob());
        case DataType::String:
        case DataType::Memo:
            return v.kind() == ValueKind::Text ? v : Value(v.toString());
        case DataType::Unknown:
            return v;
        }
    } catch (const std::invalid_argument&) {
        // A conversion that throws std::invalid_argument becomes a message that names the value
        // and the field.
        return convertError(f, v);
    }
    return v;
}

void Query::setFieldValue(Field& f, const Value& v)
{
    const Value nv = normalizedValue(f, v);
    // Writing a calculated field starts no edit. Inside onCalcFields it goes into the list being
    // built; elsewhere it goes into the cached values of the current row and lasts until that
    // entry is dropped.
    if (f.calculated_) {
        const int k = f.index_ - resultColumns_;
        if (inCalc_) {
            if (k >= 0 && k < int(calcWork_.size()))
                calcWork_[k] = nv;
        } else if (cur_ >= 0 && k >= 0) {
            auto& c = const_cast<std::vector<Value>&>(calcFor(cur_));
            if (k < int(c.size()))
                c[k] = nv;
        }
        return;
    }
    if (f.index_ < 0)
        throw DbError(QStringLiteral("Field '%1' is not part of the open dataset").arg(f.fieldName()));
    requireActive();
    // The first write to a row being browsed starts the edit by itself. On an empty dataset edit()
    // inserts a row, so the write may create one.
    if (state_ == DataSetState::Browse)
        edit();
    Value& slot = editValues_[f.index_];
    const Value old = slot;
    const bool same = old.kind() == nv.kind() && old == nv;
    // The new value is in place before onValidate, because the handler reads it through the field.
    // If the handler throws, the old value returns and the edit stays open.
    slot = nv;
    if (f.onValidate) {
        try {
            f.onValidate(f);
        } catch (...) {
            editValues_[f.index_] = old;
            throw;
        }
    }
    // Set even when the value is equal to the old one, so that leaving the row posts it.
    f.modified_ = true;
    recModified_ = true;
    calcRow();
    if (f.onChange)
        f.onChange(f);
    // The value the field already held: the controls have nothing new to show.
    if (!disabled_ && !same)
        emit recordChanged(&f);
}

// ---- navigation ------------------------------------------------------------------

void Query::scrollTo(int row)
{
    // An exception from beforeScroll leaves the cursor where it is. The callers have checked that
    // the row exists.
    if (beforeScroll)
        beforeScroll(*this);
    cur_ = row;
    if (afterScroll)
        afterScroll(*this);
    notifyScroll();
}

void Query::first()
{
    requireActive();
    checkBrowseMode();
    if (rows_.empty()) {
        bof_ = eof_ = true;
        return;
    }
    scrollTo(0);
    bof_ = true;
    eof_ = false;
}

void Query::last()
{
    requireActive();
    checkBrowseMode();
    // The last row is known only when all pages are in, so this may read a large result.
    fetchAll();
    if (rows_.empty()) {
        bof_ = eof_ = true;
        return;
    }
    scrollTo(int(rows_.size()) - 1);
    bof_ = false;
    eof_ = true;
}

void Query::next()
{
    requireActive();
    checkBrowseMode();
    // On the last row read, one more page is asked for. eof_ is set only by a step that finds no
    // further row, so a loop that handles a row, calls next() and tests eof_ also handles the last
    // one.
    if (cur_ + 1 >= int(rows_.size()))
        fetchMore();
    if (cur_ + 1 >= int(rows_.size())) {
        eof_ = true;
        return;
    }
    scrollTo(cur_ + 1);
    bof_ = eof_ = false;
}

void Query::prior()
{
    requireActive();
    checkBrowseMode();
    // As with next(), the flag comes from the attempt: arriving at the first row does not set
    // bof_, trying to go before it does.
    if (cur_ <= 0) {
        bof_ = true;
        return;
    }
    scrollTo(cur_ - 1);
    bof_ = eof_ = false;
}

int Query::moveBy(int n)
{
    requireActive();
    checkBrowseMode();
    if (rows_.empty() || n == 0)
        return 0;
    if (n > 0)
        fetchUpTo(cur_ + n + 1);
    // With 10 rows in all and cur_ = 7, moveBy(5) aims at 12, stops at 9, returns 2 and sets eof_,
    // since fewer steps were made than asked for.
    const int target = qBound(0, cur_ + n, int(rows_.size()) - 1);
    const int moved = target - cur_;
    if (moved)
        scrollTo(target);
    bof_ = n < 0 && moved != n;
    eof_ = n > 0 && moved != n;
    return moved;
}

void Query::setRecNo(int n)
{
    requireActive();
    checkBrowseMode();
    fetchUpTo(n);
    if (rows_.empty())
        return;
    // Record numbers start at 1 and are held to the range: 0 gives the first row, and a number
    // past the end gives the last.
    const int target = qBound(1, n, int(rows_.size())) - 1;
    if (target != cur_)
        scrollTo(target);
    bof_ = eof_ = false;
}

bool Query::rowMatches(int row, const std::vector<Field*>& fields, const std::vector<Value>& values,
                       bool caseInsensitive, bool partialKey) const
{
    const Qt::CaseSensitivity cs = caseInsensitive ? Qt::CaseInsensitive : Qt::CaseSensitive;
    for (size_t i = 0; i < fields.size(); ++i) {
        const Value cell = valueAt(row, fields[i]->index_);
        const Value& want = values[i];
        // A wanted null or empty text matches only a null cell, in line with normalizedValue(),
        // which stores an empty text as null.
        if (want.isNull() || (want.kind() == ValueKind::Text && want.toString().isEmpty())) {
            if (!cell.isNull())
                return false;
            continue;
        }
        if (cell.isNull())
            return false;
        switch (fields[i]->dataType()) {
        case DataType::Integer:
        case DataType::LargeInt:
        case DataType::Float:
        case DataType::Currency: {
            double w = 0;
            try {
                w = want.toDouble();
            } catch (const std::invalid_argument&) {
                // A text that is no number matches no row; it is not an error of the search.
                return false;
            }
            // The wanted value is compared as a double, so the text "5" finds the number 5. Two
            // numbers are also compared directly, because a large 64-bit value can lose digits as
            // a double.
            if (!(cell == Value(w)) && !(want.isNumber() && cell == want))
                return false;
            break;
        }
        case DataType::Date:
        case DataType::DateTime:
            if (cell.toDateTime() != want.toDateTime())
                return false;
            break;
        case DataType::Boolean:
            if (cell.toBool() != want.toBool())
                return false;
            break;
        default: {
            const QString a = cell.toString(), b = want.toString();
            // A partial key asks only for the beginning: "Por" finds "Porto". It applies to texts
            // alone; numbers, dates and booleans must match in full.
            if (partialKey ? !a.startsWith(b, cs) : a.compare(b, cs) != 0)
                return false;
        }
        }
    }
    return true;
}

int Query::findRow(const QString& fieldNames, const std::vector<Value>& values, bool caseInsensitive,
                   bool partialKey) const
{
    std::vector<Field*> fields;
    // The names are separated by semicolons, as in "ID;NAME", and need one value each in the same
    // order. An unknown name throws.
    for (const QString& n : fieldNames.split(QLatin1Char(';'), Qt::SkipEmptyParts))
        fields.push_back(&fieldByName(n.trimmed()));
    if (fields.size() != values.size())
        throw DbError(QStringLiteral("%1 fields and %2 values to locate").arg(fields.size()).arg(values.size()));
    for (int r = 0; r < int(rows_.size()); ++r)
        if (rowMatches(r, fields, values, caseInsensitive, partialKey))
            return r;
    return -1;
}

bool Query::locate(const QString& fields, const std::vector<Value>& values, bool caseInsensitive, bool partialKey)
{
    requireActive();
    checkBrowseMode();
    int r = findRow(fields, values, caseInsensitive, partialKey);
    // The rows already read are searched first, and the rest of the result is fetched only if they
    // hold no match. When nothing is found the cursor stays where it was.
    if (r < 0 && more_) {
        fetchAll();
        r = findRow(fields, values, caseInsensitive, partialKey);
    }
    if (r < 0)
        return false;
    if (r != cur_)
        scrollTo(r);
    bof_ = eof_ = false;
    return true;
}

Value Query::lookup(const QString& keyFields, const std::vector<Value>& keys, const QString& resultField)
{
    requireActive();
    // Unlike locate(), this does not move the cursor and leaves an open edit alone, unless the
    // rest of the rows must be read, which settles the edit first.
    int r = findRow(keyFields, keys, false, false);
    if (r < 0 && more_) {
        fetchAll();
        r = findRow(keyFields, keys, false, false);
    }
    if (r < 0)
        return {};
    return valueAt(r, fieldByName(resultField).index_);
}

// ---- editing ----------------------------------------------------------------------

void Query::requireActive() const
{
    if (!active())
        throw DbError(QStringLiteral("Cannot perform this operation on a closed dataset"));
}

void Query::requireWritable() const
{
    requireActive();
    if (readOnly)
        throw DbError(QStringLiteral("Cannot modify a read-only dataset"));
}

void Query::edit()
{
    requireWritable();
    if (editing(state_))
        return;
    if (rows_.empty()) {
        insert();
        return;
    }
    if (beforeEdit)
        beforeEdit(*this);
    editPos_ = cur_;
    editRef_ = rows_[cur_];
    // The edit works on copies: the stored row stays untouched until post(), so a cancel has only
    // to drop them. editOld_ keeps the values as they were for the OLD_ parameters and the check
    // for changes.
    editValues_ = rowValues(editRef_);
    editOld_ = editValues_;
    recModified_ = false;
    state_ = DataSetState::Edit;
    if (afterEdit)
        afterEdit(*this);
    notifyState();
}

void Query::insert() { beginInsert(false); }
void Query::append() { beginInsert(true); }

void Query::beginInsert(bool append)
{
    requireWritable();
    checkBrowseMode();
    if (beforeInsert)
        beforeInsert(*this);
    // An insert goes before the current row; an append, or an insert without a current row, goes
    // after the last row read.
    const int pos = append || cur_ < 0 ? int(rows_.size()) : cur_;
    std::vector<Value> empty(resultColumns_);
    // The new row gets an empty buffer at once so that rows_ has an entry for it. Its values reach
    // the buffer only at post().
    const int ref = storeBuffer(empty);
    rows_.insert(rows_.begin() + pos, ref);
    invalidateCalc();
    cur_ = editPos_ = pos;
    editRef_ = ref;
    editValues_ = empty;
    editOld_ = empty;
    state_ = DataSetState::Insert;
    bof_ = eof_ = false;
    for (Field* f : fieldList_)
        f->modified_ = false;
    if (onNewRecord) {
        try {
            onNewRecord(*this);
        } catch (...) {
            discardEdit();
            notifyData();
            throw;
        }
    }
    // Defaults set by onNewRecord do not count as a change: leaving a new row that nobody touched
    // cancels it instead of posting it.
    recModified_ = false;
    notifyData();
    notifyState();
    if (afterInsert)
        afterInsert(*this);
    notifyScroll();
}

// Leaves edit or insert state without events; an inserted row goes away.
void Query::discardEdit()
{
    // Only an insert has put something into rows_. An edit changed nothing but the copies, so for
    // it the calculated values are all there is to renew.
    if (state_ == DataSetState::Insert && editPos_ >= 0 && editPos_ < int(rows_.size())) {
        rows_.erase(rows_.begin() + editPos_);
        if (cur_ >= int(rows_.size()))
            cur_ = int(rows_.size()) - 1;
        invalidateCalc();
    } else {
        calcRow();
    }
    state_ = DataSetState::Browse;
    editValues_.clear();
    editOld_.clear();
    editPos_ = -1;
    recModified_ = false;
    for (Field* f : fieldList_)
        f->modified_ = false;
    if (rows_.empty())
        bof_ = eof_ = true;
}

void Query::cancel()
{
    if (!editing(state_))
        return;
    if (beforeCancel)
        beforeCancel(*this);
    // Read before discardEdit() sets the state back. A cancelled insert takes a row away, so the
    // whole data is announced; a cancelled edit concerns one record.
    const bool wasInsert = state_ == DataSetState::Insert;
    discardEdit();
    if (afterCancel)
        afterCancel(*this);
    notifyState();
    if (wasInsert)
        notifyData();
    else if (!disabled_)
        emit recordChanged(nullptr);
}

void Query::checkBrowseMode()
{
    if (!editing(state_))
        return;
    // A post that fails throws, which keeps the caller from moving or closing with the edit
    // unsaved.
    if (recModified_)
        post();
    else
        cancel();
}

Query::Pending* Query::pendingFor(int ref)
{
    // A row has at most one pending insert or modify, since post() merges later edits into it. The
    // pointer is good only until pending_ changes.
    for (auto& p : pending_)
        if (p.kind != UpdateKind::Delete && p.rowRef == ref)
            return &p;
    return nullptr;
}

void Query::snapshotRows(int skipPos)
{
    if (!pending_.empty())
        return;
    // Taken at the first pending change only, so it holds the order before all of them. An insert
    // has its row in rows_ already, and skipPos leaves that row out.
    savedRows_ = rows_;
    if (skipPos >= 0 && skipPos < int(savedRows_.size()))
        savedRows_.erase(savedRows_.begin() + skipPos);
}

void Query::post()
{
    if (!editing(state_))
        return;
    if (beforePost)
        beforePost(*this);
    // The checks run before anything is stored or sent; when one throws, the edit stays open with
    // its values for the user to correct. Only result columns are checked, and a size of 0 means
    // no limit.
    for (int c = 0; c < resultColumns_; ++c) {
        Field* f = fieldList_[c];
        if (f->required && editValues_[c].isNull())
            throw DbError(QStringLiteral("Field '%1' must have a value")
                              .arg(f->displayLabel.isEmpty() ? f->fieldName() : f->displayLabel));
        // The server would refuse it without naming the column.
        if (f->size_ > 0 && !editValues_[c].isNull() && editValues_[c].toString().size() > f->size_)
            throw AppError(QStringLiteral("Valor informado maior que o tamanho permitido para o campo \"%1\" (máximo de %2 caracteres).")
                               .arg(f->displayLabel.isEmpty() ? f->fieldName() : f->displayLabel)
                               .arg(f->size_));
    }
    const bool inserting = state_ == DataSetState::Insert;
    const int ref = rows_[editPos_];
    if (cached_) {
        if (inserting) {
            snapshotRows(editPos_);
            // The row has had its buffer since beginInsert(), so its reference stays the same and
            // the pending insert finds the values there.
            buffers_[-ref - 1].values = editValues_;
            pending_.push_back({UpdateKind::Insert, ref, {}});
        } else if (ref < 0 && pendingFor(ref)) {
            buffers_[-ref - 1].values = editValues_;   // a change not yet applied: merge
        } else {
            snapshotRows();
            // The changed row goes into a new buffer and the old reference stays valid. savedRows_
            // still points to the old one, which is how cancelUpdates() brings the former values
            // back.
            const int nref = storeBuffer(editValues_);
            rows_[editPos_] = nref;
            pending_.push_back({UpdateKind::Modify, nref, editOld_});
        }
    } else {
        // The database is written first. If that throws, the local row is unchanged and the edit
        // stays open.
        applyOne(inserting ? UpdateKind::Insert : UpdateKind::Modify, editValues_, editOld_);
        // The row takes the values as edited; what the server adds through defaults or triggers
        // shows only after a reopen.
        if (ref < 0)
            buffers_[-ref - 1].values = editValues_;
        else
            rows_[editPos_] = storeBuffer(editValues_);
    }
    // The dataset is back in Browse state before afterPost runs, so the handler can move or start
    // another edit.
    state_ = DataSetState::Browse;
    editValues_.clear();
    editOld_.clear();
    editPos_ = -1;
    recModified_ = false;
    for (Field* f : fieldList_)
        f->modified_ = false;
    calcRow();
    if (afterPost)
        afterPost(*this);
    // One notification: the record's values are those its fields already told while it was
    // edited, and the controls show them again at the change of state.
    notifyState();
}

void Query::remove()
{
    requireActive();
    if (state_ == DataSetState::Insert) {
        cancel();
        return;
    }
    if (rows_.empty())
        throw DbError(QStringLiteral("Cannot perform this operation on an empty dataset"));
    requireWritable();
    // The changes of an open edit are thrown away, so the row is deleted with the values it had
    // before the edit.
    if (state_ == DataSetState::Edit)
        discardEdit();
    if (beforeDelete)
        beforeDelete(*this);
    const int ref = rows_[cur_];
    if (cached_) {
        snapshotRows();
        Pending* p = pendingFor(ref);
        // The database has not seen this row, so dropping its pending insert is enough and no
        // delete is sent.
        if (p && p->kind == UpdateKind::Insert) {
            pending_.erase(pending_.begin() + (p - pending_.data()));
        } else if (p) {
            // A changed row that is then deleted becomes a single delete with the values from
            // before the change, which are the ones the database still has. They are copied first,
            // because the erase destroys the entry p points to.
            std::vector<Value> old = p->oldValues;
            pending_.erase(pending_.begin() + (p - pending_.data()));
            pending_.push_back({UpdateKind::Delete, ref, std::move(old)});
        } else {
            pending_.push_back({UpdateKind::Delete, ref, rowValues(ref)});
        }
    } else {
        const std::vector<Value> values = rowValues(ref);
        applyOne(UpdateKind::Delete, values, values);
    }
    // The following row moves into the place of the deleted one, so the cursor stays put; after
    // deleting the last row it goes to the one before.
    rows_.erase(rows_.begin() + cur_);
    if (cur_ >= int(rows_.size()))
        cur_ = int(rows_.size()) - 1;
    bof_ = eof_ = rows_.empty();
    invalidateCalc();
    if (afterDelete)
        afterDelete(*this);
    notifyData();
    notifyScroll();
}

void Query::setCachedUpdates(bool on)
{
    if (cached_ == on)
        return;
    // Turning cached updates off discards the changes not yet applied; call applyUpdates() and
    // commitUpdates() first to keep them.
    if (!on && !pending_.empty())
        cancelUpdates();
    cached_ = on;
}

void Query::applyOne(UpdateKind kind, const std::vector<Value>& newValues, const std::vector<Value>& oldValues)
{
    if (!update_)
        throw DbError(QStringLiteral("Cannot modify a read-only dataset"));
    const QStringList& lines = kind == UpdateKind::Insert   ? update_->insertSql
                               : kind == UpdateKind::Modify ? update_->modifySql
                                                            : update_->deleteSql;
    QString sql = lines.join(QLatin1Char('\n')).trimmed();
    if (sql.isEmpty())
        throw DbError(QStringLiteral("No SQL statement available"));
    const bool guarded = kind != UpdateKind::Insert && !update_->lockSql.isEmpty();
    if (guarded && kind == UpdateKind::Modify) {
        // A guarded modify writes only what this edit changed, and leaves every other column
        // as whoever wrote it last left it.
        sql = changedAssignments(sql, [&](const QString& name) {
            const int c = rowColumn(name);
            // An assignment stays if its column changed or if the name is no result column, for
            // which no change can be told.
            return c < 0 || !(newValues[c] == oldValues[c]);
        });
        // No column changed, so there is nothing to write, and neither the lock nor the statement
        // is run.
        if (sql.isEmpty())
            return;
    }
    if (guarded)
        checkRowUnchanged(newValues, oldValues, kind == UpdateKind::Modify);
    QStringList names;
    const QString text = rewriteParameters(sql, &names);
    Params params;
    for (const QString& name : names)
        params.add(name, rowParam(name, newValues, oldValues));
    Database& db = database();
    PGresult* r = db.run(text, params);
    const QByteArray status = PQcmdStatus(r);
    const char* tuples = PQcmdTuples(r);
    // PQcmdTuples also gives a count for a SELECT, so zero rows counts as a failure only for the
    // three writing commands. tuples points into r, so none must be worked out before r is
    // cleared.
    const bool dml = status.startsWith("INSERT") || status.startsWith("UPDATE") || status.startsWith("DELETE");
    const bool none = dml && tuples && *tuples && atoll(tuples) == 0;
    PQclear(r);
    if (none)
        throw DbError(QStringLiteral("Update failed"));   // the row was changed or removed meanwhile
}

int Query::rowColumn(const QString& fieldName) const
{
    const Field* f = findField(fieldName);
    // Calculated fields and fields absent from the result have no value in the row's list and give
    // -1 like unknown names.
    if (!f || f->index_ < 0 || f->index_ >= resultColumns_)
        return -1;
    return f->index_;
}

Value Query::rowParam(const QString& name, const std::vector<Value>& newValues, const std::vector<Value>& oldValues) const
{
    // OLD_ID takes the value of ID before the edit and ID the one after it. The prefix always has
    // this meaning and matches in either case.
    const bool old = name.startsWith(QLatin1String("OLD_"), Qt::CaseInsensitive);
    const int c = rowColumn(old ? name.mid(4) : name);
    if (c < 0)
        throw DbError(QStringLiteral("Parameter '%1' not found").arg(name));
    return old ? oldValues[c] : newValues[c];
}

void Query::checkRowUnchanged(const std::vector<Value>& newValues, const std::vector<Value>& oldValues, bool onlyChanged)
{
    // Runs inside the save's transaction: the lock holds until it ends, so nobody changes
    // the row between this check and the write. The query is kept for the next save (its
    // fields bound once), closed after every check.
    Database& db = database();
    // The kept lock query is replaced when the database or the lock text has changed since the
    // last save.
    if (!lock_ || &lock_->database() != &db || lock_->sql() != update_->lockSql) {
        lock_ = std::make_unique<Query>(db);
        lock_->setSql(update_->lockSql);
    }
    Query& stored = *lock_;
    // Closes the query on each way out, also when a changed row throws. This does not release the
    // row lock, which belongs to the transaction.
    const auto closed = qScopeGuard([&stored] { stored.close(); });
    Params& ps = stored.params();
    for (int i = 0; i < ps.count(); ++i)
        ps.at(i).setValue(rowParam(ps.at(i).name(), newValues, oldValues));
    stored.open();
    if (stored.isEmpty())
        throw RowChangedError();
    for (Field* f : stored.fields()) {
        const int c = rowColumn(f->fieldName());
        // A column the lock query returns must also be in this dataset, as there is no old value
        // to compare it with otherwise.
        if (c < 0)
            throw DbError(QStringLiteral("Field '%1' not found").arg(f->fieldName()));
        if (onlyChanged && newValues[c] == oldValues[c])
            continue;   // not written: another writer may have changed it
        const Value now = f->value();
        // A column that already holds the new value is accepted too: another writer stored the
        // same, so nothing would be lost.
        if (!(now == oldValues[c]) && !(now == newValues[c]))
            throw RowChangedError();
    }
}

void Query::applyUpdates()
{
    requireActive();
    checkBrowseMode();
    // Changes go out in the order they were made, and the first failure stops the run. pending_ is
    // left as it is, so after a rollback the same changes can be applied again; commitUpdates() is
    // for when the transaction has been committed.
    for (const Pending& p : pending_) {
        if (p.kind == UpdateKind::Delete)
            applyOne(p.kind, p.oldValues, p.oldValues);
        else
            applyOne(p.kind, rowValues(p.rowRef), p.oldValues);
    }
}

void Query::commitUpdates()
{
    // The rows shown stay as they are; only the way back to the old ones is given up.
    pending_.clear();
    savedRows_.clear();
}

void Query::cancelUpdates()
{
    if (editing(state_))
        cancel();
    if (pending_.empty())
        return;
    // The saved order refers to the buffers and result rows from before the changes, so inserted
    // rows vanish, deleted ones return and changed ones show their old values.
    rows_ = savedRows_;
    pending_.clear();
    savedRows_.clear();
    invalidateCalc();
    if (cur_ >= int(rows_.size()))
        cur_ = int(rows_.size()) - 1;
    if (cur_ < 0 && !rows_.empty())
        cur_ = 0;
    bof_ = eof_ = rows_.empty();
    notifyData();
    notifyScroll();
}

// ---- notifications -------------------------------------------------------------------

void Query::disableControls() { ++disabled_; }

void Query::enableControls()
{
    // Calls nest: only the one that brings the count to zero tells the controls, with one signal
    // for all that happened meanwhile. A surplus call does nothing.
    if (disabled_ > 0 && --disabled_ == 0) {
        recalculating_ = false;
        emit dataChanged();
    }
}

void Query::notifyState()
{
    if (!disabled_)
        emit stateChanged();
}

void Query::recalculate()
{
    invalidateCalc();
    if (disabled_)
        return;
    // Any other change told meanwhile (a listener reopening the query) clears the mark.
    const bool was = recalculating_;
    // While the signal is out, the mark tells listeners that only calculated values are new. The
    // guard restores the earlier mark, so a call made from within a listener does not end the
    // outer one.
    recalculating_ = true;
    const auto done = qScopeGuard([this, was] { recalculating_ = was; });
    emit dataChanged();
}

void Query::notifyData()
{
    // Done even while the controls are disabled, since code reading the fields in that time must
    // not get calculated values of the former rows.
    invalidateCalc();
    recalculating_ = false;
    if (!disabled_)
        emit dataChanged();
}

void Query::notifyScroll()
{
    // Called for every row a loop steps through: no signal machinery when nobody listens.
    if (!disabled_ && scrollListeners_ > 0)
        emit scrolled();
}

void Query::connectNotify(const QMetaMethod& signal)
{
    // Once someone has listened, the signal goes out for good (no bookkeeping of disconnections).
    if (signal == QMetaMethod::fromSignal(&Query::scrolled))
        scrollListeners_ = 1;
}

} // namespace korva::db
