#include "db/session_database.h"

#include "db/schema.h"
#include "notices/session_notices.h"
#include "db/welcome_article.h"
#include "util/app_paths.h"
#include "util/logger.h"

#include <QDir>

#include <sqlite3.h>

#include <memory>

namespace {

std::unique_ptr<Database> &current()
{
    static std::unique_ptr<Database> db;
    return db;
}

// A file from a newer build keeps its version: stamping it down would tell that build its
// own changes were never made.
void mayTellAboutNewerVersion(const Database &db)
{
    if (db.foundVersion() <= SessionSchema::kVersion)
        return;
    Logger::d(QStringLiteral("database version %1 is newer than %2; opened without downgrade")
                  .arg(db.foundVersion())
                  .arg(SessionSchema::kVersion));
    SessionNotices::instance()->post(SessionNotices::newerDatabaseMessage(db.foundVersion(), SessionSchema::kVersion));
}

} // namespace

Database &SessionDb::handle()
{
    if (!current())
        throw DbError(SQLITE_MISUSE, QStringLiteral("no database is open"));
    return *current();
}

bool SessionDb::isOpen()
{
    return bool(current());
}

Database &SessionDb::dbOr(Database *txn)
{
    return txn ? *txn : handle();
}

void SessionDb::initDatabase(const QString &givenPath)
{
    const QString path = givenPath.isEmpty() ? defaultDatabaseLocation() : givenPath;
    Logger::d(QStringLiteral("using database ") + path);
    // One connection per file: opening the file that is open already keeps that connection.
    if (current() && QDir::cleanPath(current()->path()) == QDir::cleanPath(path))
        return;
    std::unique_ptr<Database> opened = Database::open(path, SessionSchema::options());
    mayTellAboutNewerVersion(*opened);
    current() = std::move(opened);
    WelcomeArticle::mayAddImageColumn(*current());
}

void SessionDb::close()
{
    current().reset();
}

QString SessionDb::defaultDatabaseLocation()
{
    return QDir(getWindowsAppDataPath()).filePath(QStringLiteral("pelto.db.db"));
}
