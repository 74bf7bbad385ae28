#pragma once

#include <QString>

// The writes of mark notes that the stores and counters must follow. For now the only one is
// the deletion of all marks of an article whose content was extracted anew.
namespace MarkNoteStoreManager {

// Soft-deletes every mark note of the article; when any row changed, the mark-note counters
// drop the article. Returns the number of rows changed.
qint64 deleteByArticleUUID(const QString &articleUUID);

} // namespace MarkNoteStoreManager
