#pragma once

#include "sql/database.h"

#include <QString>

// The one open database of the session: the anonymous one or the signed-in account's.
//
// The transaction convention of every table function (the *DB namespaces): the transaction a
// call joins comes as its last parameter, `Database *txn = nullptr`, and without one the call
// runs on the session's handle (dbOr). Schema, upgrade and repair steps, which always run
// inside a transaction they are given, take `Database &db` first instead.
namespace SessionDb {

// Fails with a DbError while no database is open (before the first open, after logout).
Database &handle();
bool isOpen();
// The given transaction when there is one, else the session's handle.
Database &dbOr(Database *txn);

// Opens the database at path (the anonymous one when empty), creating or upgrading it, and
// makes it the session's handle; the one held before is closed. A failing open leaves the
// handle as it was.
void initDatabase(const QString &path = {});
// Closes the open database; afterwards every table access fails until the next open.
void close();

QString defaultDatabaseLocation();

// Runs fn(Database &) in a transaction of the session database (BEGIN EXCLUSIVE or
// BEGIN IMMEDIATE), committed when fn returns, rolled back when it throws; the failure goes
// on to the caller.
template<typename F>
auto transaction(F &&fn, bool exclusive = false)
{
    return handle().transaction(std::forward<F>(fn), exclusive ? TransactionMode::Exclusive : TransactionMode::Immediate);
}

} // namespace SessionDb
