#include "store/ops/mark_note_store_manager.h"

#include "db/mark_note_db.h"
#include "store/lists/list_metadata_manager.h"

qint64 MarkNoteStoreManager::deleteByArticleUUID(const QString &articleUUID)
{
    const qint64 changed = MarkNoteDB::deleteByArticleUUID(articleUUID);
    if (changed > 0)
        ListMetadataManager::onMarkNoteDeletedByArticle(articleUUID);
    return changed;
}
