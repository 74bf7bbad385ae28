#pragma once

#include "model/article.h"

class Database;

namespace WelcomeArticle {

QString link();
QString title();

// A new, unsaved welcome article: link, title and lastFetchedAt now; the creating
// operation fills in the rest.
Article newArticle();

// A file without article.image (written before that column existed and not upgraded by
// the ladder) gets the column and a welcome article inserted directly. db is the session's
// database, already set as its handle.
void mayAddImageColumn(Database &db);

} // namespace WelcomeArticle
