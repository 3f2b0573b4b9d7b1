#pragma once
// Statements run on a user's own criteria: read-only, rolled back afterwards, and
// limited in time on the server, so that a criterion that would run for ever is
// stopped by the server itself (also when the program is gone) and the list it was
// meant for stays as it was.
#include "platform/db/query.h"
#include <functional>

namespace korva::db {

// The time limit of each statement run on free criteria, in milliseconds: the
// installation's KORVA_CRITERIA_TIMEOUT (seconds, may have decimals), 30 s without it.
int criteriaTimeoutMs();
// Replaces the setting for this process (tests); 0 goes back to the setting.
void setCriteriaTimeoutMs(int ms);

// The message of a statement stopped by the limit (Portuguese, as the users read it).
QString timeoutMessage(int timeoutMs);

// Runs fn so that nothing it does on db can write or stay: in a read-only transaction
// rolled back afterwards or, when a transaction is pending, in a read-only savepoint
// rolled back afterwards (the pending work stays). Each statement of fn is stopped by
// the server after timeoutMs (0: no limit); that failure is raised as a DbError with
// SQLSTATE 57014 and timeoutMessage(). Rows already fetched stay with their queries.
void runReadOnlyLimited(Database& db, int timeoutMs, const std::function<void()>& fn);

// Puts sql into q (bind sets its parameters) and opens it with runReadOnlyLimited.
// When that fails, q gets its previous text and parameters back, is reopened as it
// was (at the same row) when it was open, and the failure is raised.
void reopenLimited(Query& q, const QString& sql, const std::function<void(Query&)>& bind, int timeoutMs);

} // namespace korva::db
