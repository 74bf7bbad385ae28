#pragma once

#include "sql/row.h"

#include <QByteArrayView>
#include <QString>
#include <QVariantList>

struct sqlite3;
struct sqlite3_stmt;

#include <QHash>

#include <optional>

class StatementCache;

// A short-lived prepared statement. Values reach SQLite only as bound parameters; text with
// more than one statement is refused so that nothing can ride along.
class Statement
{
public:
    Statement(sqlite3 *db, const QString &sql);
    // Takes the statement of that text from the cache when it holds one, and gives it back,
    // reset, at the end instead of finalising it.
    Statement(StatementCache &cache, const QString &sql);
    ~Statement();
    Statement(const Statement &) = delete;
    Statement &operator=(const Statement &) = delete;

    // Binds the 1-based parameter. Null or invalid → NULL, bool and integers → INTEGER,
    // double → REAL, QString → TEXT, QByteArray → BLOB; other types throw.
    void bind(int index, const QVariant &value);
    void bindAll(const QVariantList &values);

    // True while a row is available.
    bool step();
    void reset();

    int columnCount() const;
    QString columnName(int index) const;
    bool isNull(int index) const;
    qint64 columnInt(int index) const;
    double columnDouble(int index) const;
    QString columnText(int index) const;
    QByteArray columnBlob(int index) const;
    QVariant columnValue(int index) const;
    // The text as stored, without a copy; valid until the next step.
    QByteArrayView columnUtf8(int index) const;
    Row row() const;

    // Escapes "%", "_" and the escape character itself for a LIKE ... ESCAPE '\' pattern.
    static QString escapeLike(const QString &text);

private:
    [[noreturn]] void fail(int code) const;
    void prepare(const QString &sql, unsigned flags);

    sqlite3 *m_db;
    sqlite3_stmt *m_stmt = nullptr;
    StatementCache *m_cache = nullptr;
    QString m_sql; // the key in the cache
    // Read once: every row shares one copy of the names.
    mutable std::optional<QStringList> m_columnNames;
};

// The prepared statements of one connection that are not in use, by their text: preparing a
// statement of a table with many indexes costs more than running it on one row, and the same
// few statements run again and again. The least recently used goes when it is full.
class StatementCache
{
public:
    explicit StatementCache(sqlite3 *db) : m_db(db) {}
    ~StatementCache();
    StatementCache(const StatementCache &) = delete;
    StatementCache &operator=(const StatementCache &) = delete;

    sqlite3 *db() const { return m_db; }
    // The idle statement of that text, now in use; none when there is none.
    sqlite3_stmt *take(const QString &sql);
    // Resets the statement and keeps it for the next use of its text.
    void put(const QString &sql, sqlite3_stmt *statement);

private:
    static constexpr int kCapacity = 64;
    struct Idle {
        sqlite3_stmt *statement;
        quint64 lastUse;
    };

    sqlite3 *m_db;
    QHash<QString, Idle> m_idle;
    quint64 m_uses = 0;
};
