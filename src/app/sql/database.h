#pragma once

#include "sql/db_error.h"
#include "sql/row.h"
#include "sql/statement.h"

#include <QList>
#include <QString>
#include <QVariantList>

#include <functional>
#include <memory>
#include <optional>
#include <type_traits>

struct sqlite3;

enum class TransactionMode { Immediate, Exclusive };

// One connection to one SQLite file, used on the thread that opened it. WAL journal with
// synchronous=FULL: a commit that returned survives a crash or power loss.
class Database
{
public:
    struct Schema {
        int version = 1;
        // Both run inside the open's exclusive transaction, with the version stamp.
        std::function<void(Database &, int version)> onCreate;
        std::function<void(Database &, int oldVersion, int newVersion)> onUpgrade;
        // Then, for every file at this version however it got there: idempotent statements
        // that change no data. Not run on a file stamped with a newer version.
        std::function<void(Database &)> onEveryOpen;
    };

    // Creates or upgrades the file to the schema version in one exclusive transaction; a
    // failing callback leaves the file as it was and throws. A file stamped with a newer
    // version is opened as it is, never downgraded (see foundVersion()).
    static std::unique_ptr<Database> open(const QString &path, const Schema &schema);
    // How a connection reads the file's pages: each through its own page cache and mapping,
    // or from one mapping of the file for all connections of the program that ask for it
    // (SharedMappingVfs), for connections that read a library side by side.
    enum class PageSource { OwnMapping, SharedMapping };
    // No schema handling: for tools, tests and reading connections.
    static std::unique_ptr<Database> openRaw(const QString &path, PageSource pages = PageSource::OwnMapping);
    ~Database();
    Database(const Database &) = delete;
    Database &operator=(const Database &) = delete;

    const QString &path() const { return m_path; }
    // The version the file had before open touched it (0 for a new file).
    int foundVersion() const { return m_foundVersion; }
    int userVersion();
    void setUserVersion(int version);

    // Returns the number of rows changed.
    qint64 execute(const QString &sql, const QVariantList &params = {});
    // Returns the new row id.
    qint64 insert(const QString &sql, const QVariantList &params = {});
    QList<Row> select(const QString &sql, const QVariantList &params = {});
    std::optional<Row> selectOne(const QString &sql, const QVariantList &params = {});
    // The first column of the first row; invalid when there is no row.
    QVariant scalar(const QString &sql, const QVariantList &params = {});
    // Runs several statements of trusted, literal text (schema scripts), never user input.
    void executeScript(const QString &sql);

    // Runs fn(*this) in a transaction: committed when fn returns, rolled back when it throws
    // (the exception goes on). Nested calls become savepoints.
    template<typename F>
    auto transaction(F &&fn, TransactionMode mode = TransactionMode::Immediate) -> std::invoke_result_t<F, Database &>
    {
        Guard guard(*this, mode);
        if constexpr (std::is_void_v<std::invoke_result_t<F, Database &>>) {
            fn(*this);
            guard.commit();
        } else {
            auto result = fn(*this);
            guard.commit();
            return result;
        }
    }
    bool inTransaction() const { return m_depth > 0; }

    // Writes a consistent copy of this database (committed data, WAL included) to path,
    // replacing what is there; SQLite's online backup, so the connection stays usable.
    void backupTo(const QString &path);

    sqlite3 *handle() const { return m_db; }
    // For a statement read row by row that runs again and again with other values.
    StatementCache &statementCache() { return *m_statements; }
    qint64 lastInsertRowId() const;
    qint64 changes() const;

private:
    Database(sqlite3 *db, QString path);
    static sqlite3 *openHandle(const QString &path, PageSource pages);
    void configure();
    void applySchema(const Schema &schema);

    class Guard
    {
    public:
        Guard(Database &db, TransactionMode mode);
        ~Guard();
        void commit();

    private:
        Database &m_db;
        QString m_savepoint;
        bool m_done = false;
    };

    sqlite3 *m_db;
    // Finalised before the connection closes.
    std::unique_ptr<StatementCache> m_statements;
    QString m_path;
    int m_foundVersion = 0;
    int m_depth = 0;
};
