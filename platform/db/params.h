#pragma once
#include "platform/db/value.h"
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

namespace korva::db {

// A named parameter of a statement. The value keeps its own kind, which decides
// how it is bound (numbers as numbers, dates as timestamps, texts as texts).
class Param {
public:
    explicit Param(QString name) : name_(std::move(name)) {}
    const QString& name() const { return name_; }
    const Value& value() const { return value_; }
    void setValue(const Value& v) { value_ = v; }
    void setAsInteger(int v) { value_ = Value(v); }
    void setAsLargeInt(qint64 v) { value_ = Value(v); }
    void setAsFloat(double v) { value_ = Value(v); }
    void setAsCurrency(double v) { value_ = Value::currency(v); }
    void setAsString(const QString& v) { value_ = Value(v); }
    void setAsDateTime(const QDateTime& v) { value_ = Value(v); }
    void setAsDate(const QDate& v) { value_ = Value(v); }
    void setAsBoolean(bool v) { value_ = Value(v); }
    void setAsBlob(const QByteArray& v) { value_ = Value(v); }
    void clear() { value_ = Value(); }
    bool isNull() const { return value_.isNull(); }

private:
    QString name_;
    Value value_;
};

// Ordered list of named parameters; names match without regard to case.
class Params {
public:
    Params() = default;
    Params(std::initializer_list<std::pair<QString, Value>> values);
    Params(const Params& o);
    Params& operator=(const Params& o);
    Params(Params&&) = default;
    Params& operator=(Params&&) = default;

    int count() const { return int(list_.size()); }
    Param& at(int i) { return *list_[i]; }
    const Param& at(int i) const { return *list_[i]; }
    Param* find(const QString& name) const;
    // Throws DbError "Parameter 'X' not found" for an unknown name.
    Param& byName(const QString& name) const;
    Param& operator[](const QString& name) const { return byName(name); }
    Param& add(const QString& name, const Value& v = Value());
    void set(const QString& name, const Value& v);   // adds the name when missing
    // Rebuilds the list for these names, keeping the values of names that remain.
    void rebuild(const QStringList& names);
    void clear() { list_.clear(); }

private:
    std::vector<std::unique_ptr<Param>> list_;
};

} // namespace korva::db
