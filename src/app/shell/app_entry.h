#pragma once

#include "util/task.h"

#include <QString>

class Network;
class QWidget;

// The first code of the application that runs: prepares the log, the data folder, the
// built-in font and the browser cache, cleans up after earlier versions and makes the root
// view: the first-run font screen when the font is missing, else the application with its
// database session open.
namespace AppEntry {

Task<QWidget *> startup();

// The program's one HTTP client, made on first use and owned by the application object; the
// screens and stores that fetch get it from here.
Network *network();

// Where the embedded browser keeps its cache: cache/cef in the data folder.
QString browserCachePath();

// Folders left by earlier versions; errors are ignored, start-up goes on.
void checkAndRemoveOldDataDirectory(const QString &oldWebViewFolder);

// Plugs every store into the database session's ordered phases.
void registerSessionParticipants();

} // namespace AppEntry
