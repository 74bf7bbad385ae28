#pragma once

#include "model/mark_note.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <optional>

class Database;

// The table mark_note. Operations run on the session database, or on txn when given.
namespace MarkNoteDB {

// Stamps the record (fNoteUpdatedAt, syncStateChangedAt, createdAt at one now, syncState 2),
// asks for a sync run, inserts it; returns the new row id.
qint64 create(MarkNote &note);
// Writes the given note and style with fNoteUpdatedAt = time; nothing at all when neither
// is given. The text and note updates leave soft-deleted rows alone.
qint64 update(const QString &uuid, const std::optional<QString> &note, const std::optional<QString> &style, qint64 time);
qint64 updateHTMLText(const QString &uuid, const QString &text, qint64 time, Database *txn = nullptr);
// Soft deletions, marked for sync with deletedAt as their time.
qint64 remove(const QString &uuid, Database *txn = nullptr);
qint64 deleteByUUIDs(const QStringList &uuids, Database *txn = nullptr);
// Every row of the article, also rows deleted before.
qint64 deleteByArticleUUID(const QString &articleUUID);

// Article uuid → its live mark uuids, among the rows of the given ids.
QMap<QString, QStringList> getUUIDMapForDelete(const QList<qint64> &ids);
std::optional<MarkNote> get(const QString &uuid);

struct ListOptions {
    bool includeArticleTitle = false; // join the article: the condition names columns as m.*
    std::optional<int> limit = std::nullopt; // none or 0: no limit
    int offset = 0;
    QString orderBy = {};
};
// where and orderBy are the program's own SQL; only whereArgs come from outside.
QList<MarkNote> list(const QString &where, const QVariantList &whereArgs = {}, const ListOptions &options = {},
                     Database *txn = nullptr);
// The SQL text list() runs.
QString listSQL(const QString &where, const ListOptions &options);

QList<qint64> getIDList(const QString &where, const QVariantList &whereArgs = {});
QStringList getArticleUUIDList(Database *txn = nullptr);
qint64 countMarkNoteByArticle(const QString &articleUUID);
// The marks of the article whose note is not blank.
QStringList getMarkUUIDListHasNote(const QString &articleUUID);

} // namespace MarkNoteDB
