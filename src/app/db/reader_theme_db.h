#pragma once

#include "model/reader_theme.h"

class Database;

// The table reader_theme. Operations run on the session database, or on txn when given.
namespace ReaderThemeDB {

// Stamps every field time, syncStateChangedAt and createdAt with one now and syncState 2,
// asks for a sync run and inserts the theme; returns the new row id.
qint64 create(ReaderTheme &theme, Database *txn = nullptr);

} // namespace ReaderThemeDB
