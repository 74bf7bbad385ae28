#pragma once

#include "model/article.h"
#include "model/article_updater.h"
#include "store/lists/list_metadata.h"

#include <QMap>
#include <QList>
#include <QString>
#include <QStringList>

// The counts beside the built-in lists and the mark-note list. They are counted by SQL when
// a database opens; afterwards every change of an article or a mark note is reported here and
// each affected list moves by one, without recounting.
namespace ListMetadataManager {

// "unread", "read", "allFavourited", "uncategory", "favouritedLink", "unfavourited",
// "withMarkNote": the lists under "更多列表".
const QList<ArticleListMeta *> &otherArticleList();
// "all", "recycleBin", then the others in their order.
const QList<ArticleListMeta *> &allArticleList();
ArticleListMeta *byId(const QString &id);
WithMarkNoteList *withMarkNoteList();

// Loads at start-up and sign-in, sets every count to 0 at sign-out.
void registerSessionParticipant();

void load();
// Every count to 0, the with-mark-notes counts too.
void reset();

// Each list with a rule moves by the old and new state; only lists whose count changed are
// notified. On restore the article's mark notes are counted again; on recycle they leave
// the with-mark-notes list.
void updateCount(const Article &newArticle, const Article &oldArticle, bool isRecycle = false, bool isRestore = false);
// The change of the updater on a copy of the article as it was before the write.
void updateCountUseUpdater(const Article &article, const ArticleUpdater &updater, bool isRecycle = false);
void onArticleCreated(const Article &article);
// Only recycled articles are ever erased.
void onArticleDeleted(int count);
void onArticleDeletedForSync(const Article &article);

void onMarkNoteCreated(const QString &articleUUID);
// Article uuid → the uuids of its deleted mark notes.
void onMarkNotesDeleted(const QMap<QString, QStringList> &deleted);
void onMarkNoteDeletedByArticle(const QString &articleUUID);

} // namespace ListMetadataManager
