#pragma once

#include "util/user_facing_error.h"

#include <QString>

#include <stdexcept>

#include <sqlite3.h>

// Every failure of the database layer: SQLite's result code and message, and the file when
// the failure was in opening one.
class DbError : public std::runtime_error, public UserFacingError
{
public:
    DbError(int code, const QString &message, const QString &path = {})
        : std::runtime_error(message.toStdString()), m_code(code), m_message(message), m_path(path) {}

    int code() const { return m_code; }
    // The disk (or the file-size limit) left no room for the write.
    bool isDiskFull() const { return (m_code & 0xff) == SQLITE_FULL; }
    const QString &message() const { return m_message; }
    const QString &path() const { return m_path; }
    QString userText() const override;

private:
    int m_code;
    QString m_message;
    QString m_path;
};
