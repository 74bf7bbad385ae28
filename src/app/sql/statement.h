#pragma once

#include "sql/row.h"

#include <QString>
#include <QVariantList>

struct sqlite3;
struct sqlite3_stmt;

// A short-lived prepared statement. Values reach SQLite only as bound parameters; text with
// more than one statement is refused so that nothing can ride along.
#include <optional>

class Statement
{
public:
    Statement(sqlite3 *db, const QString &sql);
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
    Row row() const;

    // Escapes "%", "_" and the escape character itself for a LIKE ... ESCAPE '\' pattern.
    static QString escapeLike(const QString &text);

private:
    [[noreturn]] void fail(int code) const;

    sqlite3 *m_db;
    sqlite3_stmt *m_stmt = nullptr;
    // Read once: every row shares one copy of the names.
    mutable std::optional<QStringList> m_columnNames;
};
