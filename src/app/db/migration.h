#pragma once

class Database;

namespace SessionSchema {

// The upgrade callback for a file written by an earlier build (version 1 to 18). Runs inside
// the open's exclusive transaction, so a failing step leaves the file as it was.
void upgrade(Database &db, int oldVersion, int newVersion);

} // namespace SessionSchema
