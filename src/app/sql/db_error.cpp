/*
 * Gets the user's text from the whole stored SQLite result code.
 */
#include "sql/db_error.h"

#include "util/user_error_text.h"

QString DbError::userText() const
{
    return sqliteErrorText(m_code);
}
