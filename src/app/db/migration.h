#pragma once

#include <QString>

class Database;

namespace SessionSchema {

// The upgrade callback for a file written by an earlier build (version 1 to 18): every step
// above oldVersion, in order, each logged and in a transaction of its own. All of them join
// the open's exclusive transaction, so a failing step leaves the file as it was; the user is
// told through SessionNotices, and the open fails with a DbError that carries the same text.
void upgrade(Database &db, int oldVersion, int newVersion);

// What the user is told when an upgrade failed.
QString upgradeFailedMessage(int oldVersion, int newVersion, const QString &error);

} // namespace SessionSchema
