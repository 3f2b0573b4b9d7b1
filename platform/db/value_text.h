#pragma once
// Internal: reading the server's text forms of values.
#include <QByteArray>
#include <QDateTime>

namespace korva::db {

// "123.45", "-1e5", "NaN" (C notation, no trailing garbage).
bool parseSqlNumber(const QByteArray& text, double& out);
// The server's ISO form "yyyy-mm-dd[ hh:mm:ss[.ffffff]][+zz]" as local date and time.
bool parseSqlTimestamp(const char* s, qsizetype len, QDateTime& out);
// A date and wall-clock time of the local zone, built without asking the C library each time.
QDateTime localDateTime(const QDate& date, const QTime& time);
QDateTime localDateTime(qint64 julianDay, int msecsOfDay);
// Forgets the offsets learnt so far (the process's time zone changed).
void clearLocalOffsetCache();

} // namespace korva::db
