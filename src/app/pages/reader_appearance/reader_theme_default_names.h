#pragma once

#include <QString>
#include <QStringList>

// The names a theme gets until the user gives one: 259 titles of classical poems, three of
// them twice, drawn uniformly so that repeats can come up.
namespace ReaderThemeDefaultNames {

const QStringList &all();
QString random();

} // namespace ReaderThemeDefaultNames
