#pragma once

#include <QString>
#include <QStringList>

// Links that reached the program while only the first-run font screen could run: its own
// launch link and those later launches handed over. They wait in the data folder for the
// restart, which opens them as if they had just been handed over.
namespace FirstRunLinks {

// False when the file could not be written; the link is then lost and the log says so.
bool keep(const QString &link);
// The kept links in arrival order; the file is gone afterwards.
QStringList takeAll();

} // namespace FirstRunLinks
