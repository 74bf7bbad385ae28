#include "sql/database.h"

#include "sql/bigram_tokenizer.h"
#include "sql/shared_mapping_vfs.h"

#include <QFile>

#include <sqlite3.h>

#include <sys/stat.h>

namespace {
constexpr int kBusyTimeoutMs = 5000;

// A failure while a file is being opened names the file, so the user can be told which.
template<typename F>
auto namingTheFile(const QString &path, F &&open)
{
    try {
        return open();
    } catch (const DbError &e) {
        if (!e.path().isEmpty())
            throw;
        throw DbError(e.code(), e.message(), path);
    }
}

// The files hold the user's reading history: theirs alone. Done before the journal is set up,
// since SQLite gives the -wal and -shm files the mode of the database file.
void restrictToOwner(const QString &path)
{
    if (path.isEmpty() || path == u":memory:" || path.startsWith(u"file:"))
        return;
    for (const QString &suffix : {QString(), QStringLiteral("-wal"), QStringLiteral("-shm")})
        ::chmod(QFile::encodeName(path + suffix).constData(), S_IRUSR | S_IWUSR);
}

// Memory statistics put one global lock around every allocation, which lets a search that
// reads on several connections at once run hardly faster than on one. Must precede the
// library's initialisation, hence before the first connection.
void configureLibraryOnce()
{
    static const bool configured = [] {
        sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0);
        return sqlite3_initialize() == SQLITE_OK;
    }();
    Q_UNUSED(configured);
}
} // namespace

sqlite3 *Database::openHandle(const QString &path, PageSource pages)
{
    configureLibraryOnce();
    const char *vfs = pages == PageSource::SharedMapping ? SharedMappingVfs::name() : nullptr;
    sqlite3 *db = nullptr;
    const int rc = sqlite3_open_v2(QFile::encodeName(path).constData(), &db,
                                   SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, vfs);
    if (rc != SQLITE_OK) {
        const QString message = db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString::fromUtf8(sqlite3_errstr(rc));
        sqlite3_close(db);
        throw DbError(rc, message + QStringLiteral(": ") + path, path);
    }
    restrictToOwner(path);
    return db;
}

Database::Database(sqlite3 *db, QString path)
    : m_db(db), m_statements(std::make_unique<StatementCache>(db)), m_path(std::move(path))
{
}

Database::~Database()
{
    m_statements.reset();
    sqlite3_close_v2(m_db);
}

std::unique_ptr<Database> Database::openRaw(const QString &path, PageSource pages)
{
    return namingTheFile(path, [&] {
        std::unique_ptr<Database> db(new Database(openHandle(path, pages), path));
        db->configure();
        db->m_foundVersion = db->userVersion();
        return db;
    });
}

std::unique_ptr<Database> Database::open(const QString &path, const Schema &schema)
{
    return namingTheFile(path, [&] {
        std::unique_ptr<Database> db = openRaw(path);
        db->applySchema(schema);
        return db;
    });
}

void Database::configure()
{
    sqlite3_busy_timeout(m_db, kBusyTimeoutMs);
    BigramTokenizer::registerOn(m_db);
    scalar(QStringLiteral("PRAGMA journal_mode=WAL"));
    execute(QStringLiteral("PRAGMA synchronous=FULL"));
    // Long list reads page through the file; mapped pages spare a read call and a copy each.
    scalar(QStringLiteral("PRAGMA mmap_size=268435456"));
    // What is not mapped, such as indexes made after the rows and so at the end of a large
    // file, is kept in a page cache large enough for what a session walks, not read again.
    execute(QStringLiteral("PRAGMA cache_size=-32768"));
}

void Database::applySchema(const Schema &schema)
{
    transaction([&](Database &db) {
        const int found = db.userVersion();
        m_foundVersion = found;
        if (found > schema.version)
            return;
        if (found == 0) {
            if (schema.onCreate)
                schema.onCreate(db, schema.version);
        } else if (found < schema.version && schema.onUpgrade) {
            schema.onUpgrade(db, found, schema.version);
        }
        if (found < schema.version)
            db.setUserVersion(schema.version);
        if (schema.onEveryOpen)
            schema.onEveryOpen(db);
    }, TransactionMode::Exclusive);
}

int Database::userVersion()
{
    return int(scalar(QStringLiteral("PRAGMA user_version")).toLongLong());
}

void Database::setUserVersion(int version)
{
    // PRAGMA takes no parameters; the value is an int we formatted ourselves.
    execute(QStringLiteral("PRAGMA user_version = %1").arg(version));
}

qint64 Database::execute(const QString &sql, const QVariantList &params)
{
    Statement st(*m_statements, sql);
    st.bindAll(params);
    while (st.step()) {
    }
    return changes();
}

qint64 Database::insert(const QString &sql, const QVariantList &params)
{
    execute(sql, params);
    return lastInsertRowId();
}

QList<Row> Database::select(const QString &sql, const QVariantList &params)
{
    Statement st(*m_statements, sql);
    st.bindAll(params);
    QList<Row> rows;
    while (st.step())
        rows.append(st.row());
    return rows;
}

std::optional<Row> Database::selectOne(const QString &sql, const QVariantList &params)
{
    Statement st(*m_statements, sql);
    st.bindAll(params);
    if (!st.step())
        return std::nullopt;
    return st.row();
}

QVariant Database::scalar(const QString &sql, const QVariantList &params)
{
    Statement st(*m_statements, sql);
    st.bindAll(params);
    return st.step() ? st.columnValue(0) : QVariant();
}

void Database::executeScript(const QString &sql)
{
    char *error = nullptr;
    const int rc = sqlite3_exec(m_db, sql.toUtf8().constData(), nullptr, nullptr, &error);
    if (rc != SQLITE_OK) {
        const QString message = QString::fromUtf8(error ? error : sqlite3_errstr(rc));
        sqlite3_free(error);
        throw DbError(rc, message);
    }
}

void Database::backupTo(const QString &path)
{
    sqlite3 *target = openHandle(path, PageSource::OwnMapping);
    sqlite3_backup *backup = sqlite3_backup_init(target, "main", m_db, "main");
    int rc = backup ? sqlite3_backup_step(backup, -1) : sqlite3_errcode(target);
    if (backup) {
        const int finish = sqlite3_backup_finish(backup);
        if (rc == SQLITE_DONE)
            rc = finish;
    }
    if (rc != SQLITE_OK && rc != SQLITE_DONE) {
        const QString message = QString::fromUtf8(sqlite3_errmsg(target));
        sqlite3_close(target);
        throw DbError(rc, message + QStringLiteral(": ") + path, path);
    }
    sqlite3_close(target);
}

qint64 Database::lastInsertRowId() const { return sqlite3_last_insert_rowid(m_db); }
qint64 Database::changes() const { return sqlite3_changes64(m_db); }

Database::Guard::Guard(Database &db, TransactionMode mode) : m_db(db)
{
    if (db.m_depth == 0) {
        db.execute(mode == TransactionMode::Exclusive ? QStringLiteral("BEGIN EXCLUSIVE")
                                                       : QStringLiteral("BEGIN IMMEDIATE"));
    } else {
        m_savepoint = QStringLiteral("sp%1").arg(db.m_depth);
        db.execute(QStringLiteral("SAVEPOINT ") + m_savepoint);
    }
    ++db.m_depth;
}

void Database::Guard::commit()
{
    m_db.execute(m_savepoint.isEmpty() ? QStringLiteral("COMMIT") : QStringLiteral("RELEASE ") + m_savepoint);
    m_done = true;
    --m_db.m_depth;
}

Database::Guard::~Guard()
{
    if (m_done)
        return;
    --m_db.m_depth;
    // A failed rollback leaves nothing better to do: SQLite rolls back on its own when the
    // transaction cannot go on, and the original error is already on its way.
    if (m_savepoint.isEmpty()) {
        sqlite3_exec(m_db.m_db, "ROLLBACK", nullptr, nullptr, nullptr);
    } else {
        const QByteArray name = m_savepoint.toUtf8();
        const QByteArray sql = QByteArray("ROLLBACK TO ") + name + "; RELEASE " + name;
        sqlite3_exec(m_db.m_db, sql.constData(), nullptr, nullptr, nullptr);
    }
}
