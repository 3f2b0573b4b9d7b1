#pragma once
#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <cstdint>
#include <variant>

namespace korva::db {

// Process-wide number and date notation (the users' notation: "," decimals, dd/mm/yyyy).
struct FormatSettings {
    QChar decimalSeparator = QLatin1Char(',');
    QChar thousandSeparator = QLatin1Char('.');
    QString shortDateFormat = QStringLiteral("dd/MM/yyyy");
    QString longTimeFormat = QStringLiteral("hh:mm:ss");
};
FormatSettings& formatSettings();

enum class ValueKind { Null, Bool, Int, Int64, Double, Currency, DateTime, Text, Blob };

// A dynamically typed value: null, boolean, integer, floating point, fixed-point
// currency (four decimals, held scaled by 10000), date and time, text or blob.
class Value {
public:
    Value() = default;
    Value(std::nullptr_t) {}
    Value(bool v) : v_(v) {}
    Value(int v) : v_(v) {}
    Value(qint64 v) : v_(v) {}
    Value(long v) : v_(static_cast<qint64>(v)) {}
    Value(double v) : v_(v) {}
    Value(const QString& v) : v_(v) {}
    Value(const char* v) : v_(QString::fromUtf8(v)) {}
    Value(const QDateTime& v) : v_(v) {}
    Value(const QDate& v) : v_(v.startOfDay()) {}
    Value(const QByteArray& v) : v_(Blob{v}) {}

    static Value currency(double amount);           // rounded to four decimals
    static Value currencyScaled(qint64 scaledBy10000);

    ValueKind kind() const;
    bool isNull() const { return kind() == ValueKind::Null; }
    bool isNumber() const;

    // Conversions. Null gives 0, false, an empty text or an invalid date.
    // A text is parsed in the users' notation and, failing that, in the SQL notation;
    // a text that is no number raises std::invalid_argument.
    bool toBool() const;
    int toInt() const;
    qint64 toInt64() const;
    double toDouble() const;
    qint64 toCurrencyScaled() const;
    QDateTime toDateTime() const;
    QByteArray toBlob() const;
    // Text form in the users' notation ("1234,5", "17/12/2026", "17/12/2026 10:30:00").
    QString toString() const;
    // Text form for the database ("1234.5", "2026-12-17 10:30:00").
    QString toSqlText() const;

    bool operator==(const Value& o) const;
    bool operator!=(const Value& o) const { return !(*this == o); }

private:
    struct Blob { QByteArray bytes; bool operator==(const Blob& o) const { return bytes == o.bytes; } };
    struct Currency { qint64 scaled; bool operator==(const Currency& o) const { return scaled == o.scaled; } };
    std::variant<std::monostate, bool, int, qint64, double, Currency, QDateTime, QString, Blob> v_;
};

// Parses a number typed in the users' notation ("1.234,56", "-3", "0,5"); false when it is none.
bool parseUserNumber(const QString& text, double& out);
// Parses "dd/mm/yyyy" (optionally followed by " hh:mm[:ss]"); false when it is none.
bool parseUserDate(const QString& text, QDateTime& out);

} // namespace korva::db
