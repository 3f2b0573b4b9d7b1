#pragma once
#include "platform/db/database.h"
#include "platform/db/params.h"
#include "platform/db/value.h"
#include <QObject>
#include <QStringList>
#include <functional>
#include <map>
#include <memory>
#include <unordered_map>
#include <vector>

namespace korva::db {

class Query;

enum class DataType { Unknown, Boolean, Integer, LargeInt, Float, Currency, Date, DateTime, String, Memo, Blob };
enum class DataSetState { Inactive, Browse, Edit, Insert };

// A column of a query's current row. Field objects are kept by name across
// re-openings, so captions, visibility and handlers set once stay in place.
class Field {
public:
    Field(Query* owner, QString name) : q_(owner), name_(std::move(name)) {}

    const QString& fieldName() const { return name_; }   // upper case
    // The column's name as the server reported it (case kept, no suffix for a repeated
    // name); empty for a calculated field. Use it to quote the column in generated SQL.
    QString serverName() const { return serverName_; }
    int index() const { return index_; }
    DataType dataType() const { return type_; }
    bool isBlob() const { return type_ == DataType::Blob || type_ == DataType::Memo; }
    bool isCalculated() const { return calculated_; }
    // Characters the column holds (a varchar or char column of a table); 0 when unlimited
    // or unknown (text, expressions).
    int size() const { return size_; }

    Value value() const;
    Value oldValue() const;    // value before the pending edit
    bool isNull() const { return value().isNull(); }
    QString asString() const { return value().toString(); }
    int asInteger() const { return value().toInt(); }
    qint64 asLargeInt() const { return value().toInt64(); }
    double asFloat() const { return value().toDouble(); }
    double asCurrency() const { return value().toCurrencyScaled() / 10000.0; }
    QDateTime asDateTime() const { return value().toDateTime(); }
    bool asBoolean() const { return value().toBool(); }
    QByteArray asBytes() const { return value().toBlob(); }
    // Text as shown in a grid: displayFormat applied to numbers and dates.
    QString displayText() const;

    // Setting a value puts the query into edit state when it is browsing.
    // An empty text is stored as null.
    void setValue(const Value& v);
    void setAsString(const QString& v) { setValue(Value(v)); }
    void setAsInteger(int v) { setValue(Value(v)); }
    void setAsFloat(double v) { setValue(Value(v)); }
    void setAsDateTime(const QDateTime& v) { setValue(Value(v)); }
    void setAsBoolean(bool v) { setValue(Value(v)); }
    void clear() { setValue(Value()); }
    bool modified() const { return modified_; }
    void setModified(bool m) { modified_ = m; }

    QString displayLabel;     // defaults to the field name
    int displayWidth = 0;     // characters; 0 lets the grid decide
    bool visible = true;
    bool readOnly = false;
    bool required = false;
    QString displayFormat;    // e.g. "#,##0.00", "dd/mm/yyyy"
    std::function<void(Field&)> onChange;     // after a new value is set
    std::function<void(Field&)> onValidate;   // before; throw to refuse

private:
    friend class Query;
    Query* q_;
    QString name_;
    QString serverName_;
    int index_ = -1;
    DataType type_ = DataType::Unknown;
    int size_ = 0;
    bool calculated_ = false;
    bool modified_ = false;
};

// SQL of an update object: insert, modify and delete statements that take
// ":FIELD" (new value) and ":OLD_FIELD" (value before the change).
// lockSql (optional) guards modifies and deletes against lost updates: it locks the
// stored row and reads the columns the update writes, named and computed as the query
// reads them (":OLD_FIELD" for the key). A guarded modify writes only the assignments of
// its SET list whose fields the edit changed (nothing at all when none changed), and goes
// ahead only when each changed column still holds the value that was read, or already the
// value being written; columns it does not write may have changed meanwhile. A guarded
// delete needs every column unchanged. Otherwise RowChangedError, and nothing is written.
struct UpdateSql {
    QStringList insertSql, modifySql, deleteSql;
    QStringList lockSql;
};

// Pages the caller chooses, in place of a key and a limit (a list read a number of its keys at
// a time, say): the query sets the parameters of page n (0-based; with all, of that page and
// every one after it, read in one round trip) through setPage before reading it.
class PageSource {
public:
    virtual ~PageSource() = default;
    virtual int pageCount() const = 0;   // known before the first page is read; at least 1
    virtual void setPage(Query& q, int page, bool all) = 0;
};

// Rows read a page at a time. The text is ordered by keyField (unique, ascending) and
// takes two parameters: afterParam, the last key read (firstKey for the first page), and
// limitParam, the page's size (null reads every row that is left). A text without
// limitParam (its order replaced by a title sort, say) is read whole, from firstKey on.
// With a source, its pages are read instead (the other members play no part).
// A text with offsetParam is read by position instead of by key: it takes the number of rows
// read (0 for the first page) and its order must be total (a unique key last); any order will
// do, a title sort's too, when its rows come cheaply in that order.
struct Paging {
    QString keyField;
    QString afterParam;
    QString limitParam;
    Value firstKey;
    int pageSize = 0;      // 0: every row in one round trip
    std::shared_ptr<PageSource> source;
    QString offsetParam;   // by position (keyField and afterParam unused)
    // With a source: every page left read at once (thousands of keys, say) is planned for its
    // own values, where the plan kept for a page does not suit it.
    bool restPlannedPerRun = false;
};

// A query over the database named by its alias. The SQL is held as lines so that
// marker lines can be rewritten. Named parameters (":NAME") are bound by name,
// one value per name wherever it occurs. All rows are fetched in one round trip (or
// a page at a time, see Paging) and read from the server's result without copying;
// edited and inserted rows are kept apart. With cached updates, changes are kept until applyUpdates() runs the
// update object's statements.
class Query : public QObject {
    Q_OBJECT
public:
    explicit Query(QObject* parent = nullptr, const QString& databaseName = QStringLiteral("Data_Base"));
    Query(Database& db, QObject* parent = nullptr);
    ~Query() override;

    // --- SQL ---------------------------------------------------------------
    // The lines; after changing them through this reference call sqlChanged().
    QStringList& sql() { return sql_; }
    const QStringList& sql() const { return sql_; }
    void setSql(const QStringList& lines);
    void setSqlText(const QString& text);     // split into lines on line breaks
    QString sqlText() const { return sql_.join(QLatin1Char('\n')); }
    void addLine(const QString& line);
    void clearSql();
    void sqlChanged();                        // closes the query and rebuilds the parameter list

    // The parameters of the current text (rebuilt when the lines were changed in place).
    Params& params() { syncParams(); return params_; }
    Param& paramByName(const QString& name) { syncParams(); return params_.byName(name); }

    void setDatabaseName(const QString& alias);
    const QString& databaseName() const { return dbName_; }
    Database& database() const;

    // --- open, close, exec ------------------------------------------------
    void open();
    void close();
    bool active() const { return state_ != DataSetState::Inactive; }
    void setActive(bool a) { a ? open() : close(); }
    long long execSql();                      // rows affected
    // Reopens at the same row; when that fails the rows shown before stay (see reopen).
    void refresh();
    // Closes, lets change alter the text or the parameters, and opens again at the same row.
    // When the open fails, the text, the parameter values and the rows shown before come
    // back, and the failure is raised.
    void reopen(const std::function<void(Query&)>& change = {});
    // The text holds a user's own criteria: each open runs read-only under the criteria
    // time-out (runReadOnlyLimited), so that the server stops one that would run for ever.
    bool criteriaLimited = false;
    // Planning::PerRun for a list whose best plan depends on its parameter values (see Planning).
    Planning planning = Planning::Reused;
    // Planner settings (name, value) for this text's runs alone: set on the session before each
    // run and reset after it (a run that fails inside a transaction takes them back with its
    // rollback). A list whose joins are written in the order they run best takes
    // {"join_collapse_limit", "1"} and {"from_collapse_limit", "1"}: the planner's search of join
    // orders then costs neither its time nor a worse order.
    std::vector<std::pair<QString, QString>> plannerSettings;
    // Set before opening; see Paging.
    Paging paging;
    // Rows are left to read (paged text). Whatever walks past the rows read reads them: next()
    // at the end reads the next page; last(), locate(), lookup() and a far setRecNo() read the
    // rest. Code that counts or indexes rows (recordCount, valueAt) sees only the rows read:
    // call fetchAll() first where the whole list is meant.
    bool canFetchMore() const { return more_; }
    void fetchMore();        // the next page
    void fetchAll();         // every row left, in one round trip

    // --- fields -----------------------------------------------------------
    int fieldCount() const { return int(fieldList_.size()); }
    Field& field(int i) const { return *fieldList_[i]; }
    Field* findField(const QString& name) const;
    Field& fieldByName(const QString& name) const;   // throws DbError "Field 'X' not found"
    const std::vector<Field*>& fields() const { return fieldList_; }
    // A calculated field, filled by onCalcFields; kept across re-openings.
    Field& addCalculatedField(const QString& name, DataType type);

    // --- navigation ---------------------------------------------------------
    int recordCount() const { return int(rows_.size()); }
    bool isEmpty() const { return rows_.empty(); }
    int recNo() const { return cur_ + 1; }    // 1-based; 0 when empty
    void setRecNo(int n);
    bool eof() const { return eof_; }
    bool bof() const { return bof_; }
    void first();
    void last();
    void next();
    void prior();
    int moveBy(int n);
    // Fields separated by ";"; one value per field.
    bool locate(const QString& fields, const std::vector<Value>& values, bool caseInsensitive = false,
                bool partialKey = false);
    Value lookup(const QString& keyFields, const std::vector<Value>& keys, const QString& resultField);

    // Direct read of any row without moving (row 0-based); used by grids.
    Value valueAt(int row, int column) const;
    // The server's text of a row's column as read, unconverted; null where the row's value is
    // not the server's (the row being edited, an added row, a calculated column) or is null.
    const char* resultText(int row, int column) const;

    // --- editing ------------------------------------------------------------
    DataSetState state() const { return state_; }
    void edit();
    void insert();
    void append();
    void post();
    void cancel();
    void remove();                  // deletes the current record
    void checkBrowseMode();         // posts a pending edit

    bool cachedUpdates() const { return cached_; }
    void setCachedUpdates(bool on);
    bool updatesPending() const { return !pending_.empty(); }
    void applyUpdates();            // runs the update object's statements for every pending change
    void commitUpdates();           // forgets the pending changes (after the transaction's commit)
    void cancelUpdates();           // undoes every pending change
    UpdateSql* updateObject() const { return update_; }
    void setUpdateObject(UpdateSql* u) { update_ = u; }

    bool readOnly = false;
    // Controls bound to the query are told of nothing while disabled (nesting counts).
    void disableControls();
    // The calculated fields are computed again and the controls told of it (their source
    // changed outside the rows).
    void recalculate();
    // True while recalculate() tells the controls: the rows and fields are the ones they
    // already show, only calculated values may differ (a grid redraws them in place).
    bool recalculating() const { return recalculating_; }
    void enableControls();
    bool controlsDisabled() const { return disabled_ > 0; }

    // --- events (assign; the derived screen calls what it replaced itself) ---
    std::function<void(Query&)> beforeOpen, afterOpen, beforeClose, afterClose;
    std::function<void(Query&)> beforeInsert, afterInsert, beforeEdit, afterEdit;
    std::function<void(Query&)> beforePost, afterPost, beforeCancel, afterCancel;
    std::function<void(Query&)> beforeDelete, afterDelete, beforeScroll, afterScroll;
    std::function<void(Query&)> onNewRecord, onCalcFields;

signals:
    void stateChanged();                 // open, close, edit, insert, post, cancel
    void recordChanged(korva::db::Field* field);   // a field of the current record changed
    void dataChanged();                  // rows added, removed or reloaded
    // A page read: rows first..last (0-based) are about to be added at the end, then were.
    void rowsAboutToBeAppended(int first, int last);
    void rowsAppended();
    void scrolled();                     // the current record moved

protected:
    void connectNotify(const QMetaMethod& signal) override;

private:
    friend class Field;
    struct Row { std::vector<Value> values; };
    enum class UpdateKind { Insert, Modify, Delete };
    struct Pending {
        UpdateKind kind;
        int rowRef;                         // current values (buffer ref) for insert/modify
        std::vector<Value> oldValues;       // values before (modify/delete)
    };

    // The rows of a reopen's close, kept until the new ones are in.
    struct Kept {
        PGresult* result = nullptr;
        std::vector<int> rows;
        std::vector<Row> buffers;
        std::vector<Pending> pending;
        std::vector<int> savedRows;
        int cur = -1;
        bool bof = true, eof = true;
        bool more = false;
        int pagesRead = 0;
    };

    void bindFields();
    bool sameColumns() const;
    Value resultValue(int resultRow, int column) const;
    Value rowValue(int ref, int column) const;    // ref >= 0 result row, < 0 buffer
    std::vector<Value> rowValues(int ref) const;
    int storeBuffer(std::vector<Value> values);
    void setFieldValue(Field& f, const Value& v);
    Value currentValue(int column) const;
    Value currentOldValue(int column) const;
    void calcRow();
    void applyOne(UpdateKind kind, const std::vector<Value>& newValues, const std::vector<Value>& oldValues);
    int rowColumn(const QString& fieldName) const;   // result column of a field, -1 when none
    Value rowParam(const QString& name, const std::vector<Value>& newValues, const std::vector<Value>& oldValues) const;
    void checkRowUnchanged(const std::vector<Value>& newValues, const std::vector<Value>& oldValues, bool onlyChanged);
    void scrollTo(int row);
    void notifyState();
    void notifyData();
    void notifyScroll();
    void clearResult();
    void syncParams();
    void prepareText();
    PGresult* runText();
    PGresult* runNextPage(bool all);   // the next page (or every row left); sets more_
    bool pagedText();
    Param* offsetParam();   // the text's position parameter (paged by position), else null
    void readMore(bool all);
    void fetchUpTo(int rowCount);
    void requireActive() const;
    void requireWritable() const;
    void beginInsert(bool append);
    void discardEdit();
    const std::vector<Value>& calcFor(int row) const;
    void invalidateCalc();
    Value normalizedValue(const Field& f, const Value& v) const;
    bool rowMatches(int row, const std::vector<Field*>& fields, const std::vector<Value>& values,
                    bool caseInsensitive, bool partialKey) const;
    int findRow(const QString& fields, const std::vector<Value>& values, bool caseInsensitive,
                bool partialKey) const;
    Pending* pendingFor(int ref);
    void snapshotRows(int skipPos = -1);

    QStringList sql_;
    Params params_;
    QString dbName_;
    Database* db_ = nullptr;        // fixed database, or resolved by alias
    PGresult* res_ = nullptr;
    int resultColumns_ = 0;
    std::vector<int> rows_;         // >= 0 result row, < 0 -(buffer index + 1)
    std::vector<Row> buffers_;
    std::vector<std::unique_ptr<Field>> fieldStore_;
    std::vector<Field*> fieldList_;
    std::unordered_map<QString, Field*> fieldIndex_;   // upper-case name
    std::vector<unsigned> colTypes_;
    std::vector<QByteArray> boundNames_;   // the columns of the last result bound, as reported
    std::vector<int> boundMods_;
    int cur_ = -1;
    bool eof_ = true, bof_ = true;
    DataSetState state_ = DataSetState::Inactive;
    std::vector<Value> editValues_, editOld_;
    int editRef_ = 0;
    bool cached_ = false;
    std::vector<Pending> pending_;
    UpdateSql* update_ = nullptr;
    int disabled_ = 0;
    bool recalculating_ = false;
    mutable bool inCalc_ = false;
    Database* attached_ = nullptr;     // the database this open query is listed in
    int editPos_ = -1;                 // visible row being edited or inserted
    bool recModified_ = false;         // a field was set since edit/insert
    std::vector<Field*> calcFields_;
    mutable std::map<int, std::vector<Value>> calcCache_;   // visible row -> calculated values
    mutable std::vector<Value> calcWork_;
    std::vector<int> savedRows_;       // visible rows before the first pending change
    Kept* kept_ = nullptr;             // where the next close puts the rows (reopen)
    std::unique_ptr<Query> lock_;      // the update object's lock statement (checkRowUnchanged)
    QStringList paramsSql_;            // the lines the parameter list was built from
    QStringList rewrittenFor_;         // the lines rewritten_ was made from
    QString rewritten_;                // their text with "$n" for the parameters
    QStringList rewrittenNames_;       // the parameter of each "$n"
    int scrollListeners_ = 0;          // 1 once something connected to scrolled()
    bool more_ = false;                // a paged text has rows left to read
    int pagesRead_ = 0;                // pages of paging.source read
};

// Rewrites ":NAME" parameters to "$n": skips string literals, quoted identifiers,
// comments, dollar-quoted bodies and "::" casts. names receives each distinct name
// (upper case) in order of first appearance; the same name maps to the same $n.
QString rewriteParameters(const QString& sql, QStringList* names);
// Only the distinct parameter names of a statement, in order.
QStringList parameterNames(const QString& sql);

} // namespace korva::db
