#include "db/migration.h"

#include "db/database.h"

#include <sqlite3.h>

void SessionSchema::upgrade(Database &, int oldVersion, int newVersion)
{
    // The ladder from older builds is not part of this build yet; refusing keeps the old
    // file exactly as it was instead of half-upgrading it.
    throw DbError(SQLITE_ERROR, QStringLiteral("upgrade not available: database version %1 cannot be upgraded to %2")
                                    .arg(oldVersion)
                                    .arg(newVersion));
}
