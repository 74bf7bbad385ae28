#pragma once

#include <QString>

// Libraries of saved articles as people keep them: about 5 KB of HTML per article with its
// plain text, 30 % kept for later, a quarter favourited with categories and tags, 5 % in the
// recycle bin, 1 % soft-deleted at distinct times, mark notes on 1.5 % of the articles.
namespace BenchLibrary {

struct Facts {
    int articles = 0;
    qint64 contentBytes = 0; // UTF-8 bytes of HTML over all articles
};

// Fills the open session database; the caller closes and reopens it so that the statistics
// are refreshed as the program does on a start.
Facts generate(int articles, quint32 seed = 20'260'101);

// A data folder holding the library of that many articles as the anonymous database, with
// the preference file of a second start; made on first use and kept under root for the
// next run. The session database is closed afterwards.
QString ensureDataFolder(const QString &root, int articles);

// The anonymous database inside such a folder.
QString databasePath(const QString &dataFolder);

} // namespace BenchLibrary
