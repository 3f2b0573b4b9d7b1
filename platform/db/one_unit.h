#pragma once

#include <functional>

namespace korva::db {

class Database;

// Runs fn as one unit of work: in a transaction of its own, committed when fn
// returns and rolled back when it throws; inside the caller's transaction, in a
// savepoint instead, so a failure undoes fn's writes only and the caller decides
// what commits.
void runAsOneUnit(Database& db, const std::function<void()>& fn);

} // namespace korva::db
