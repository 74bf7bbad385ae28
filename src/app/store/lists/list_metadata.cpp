/*
 * Creates the built-in lists, pairing a membership rule on Article with a factory for the store
 * that shows the list. Each accessor builds its object on the first call and then returns the same
 * pointer for the rest of the process, so the counts kept in it are shared by whoever asks.
 * ListMetadataManager applies the rules to the old and new state of an article to move those
 * counts, so a rule has to agree with the SQL counted in load() and with own() of the store.
 */
#include "store/lists/list_metadata.h"

#include "store/lists/favourite_history_stores.h"
#include "store/lists/read_history_stores.h"
#include "store/lists/recycled_article_store.h"
#include "store/lists/with_mark_note_store.h"

namespace {

bool inAll(const Article &a)
{
    return !a.deletedAt && a.recycleState != 1;
}

bool inFavourites(const Article &a)
{
    return inAll(a) && a.favouriteType >= 0;
}

// The lambda makes a new store on each call, so two screens showing the same list do not share
// loaded rows. S must derive from ArticleStore for the cast to compile.
template<typename S>
ArticleListMeta::StoreFactory storeOf()
{
    return [] { return std::static_pointer_cast<ArticleStore>(std::make_shared<S>()); };
}

} // namespace

ArticleListMeta *ArticleListMeta::Default()
{
    // The split setting is read when a store is made, not when this object is created, so a
    // changed setting takes effect with the next store.
    static auto *meta = new ArticleListMeta(QStringLiteral("all"), QStringLiteral("全部"), ListIcon::Inbox, inAll,
                                            [] { return std::static_pointer_cast<ArticleStore>(DefaultArticleStore::fromSetting()); });
    return meta;
}

ArticleListMeta *ArticleListMeta::Unread()
{
    static auto *meta = new ArticleListMeta(
        QStringLiteral("unread"), QStringLiteral("待读"), ListIcon::ReadLater,
        [](const Article &a) { return inAll(a) && a.kind == ArticleKind::Unread; }, storeOf<UnreadStore>());
    return meta;
}

ArticleListMeta *ArticleListMeta::Read()
{
    static auto *meta = new ArticleListMeta(
        QStringLiteral("read"), QStringLiteral("已读"), ListIcon::Read,
        [](const Article &a) { return inAll(a) && a.kind == ArticleKind::Read; }, storeOf<ReadArticleStore>());
    return meta;
}

ArticleListMeta *ArticleListMeta::Favourited()
{
    static auto *meta = new ArticleListMeta(QStringLiteral("allFavourited"), QStringLiteral("所有收藏"), ListIcon::Bookmarks,
                                            inFavourites, storeOf<AllFavouritedArticleStore>());
    return meta;
}

ArticleListMeta *ArticleListMeta::NotOrganized()
{
    static auto *meta = new ArticleListMeta(
        QStringLiteral("uncategory"), QStringLiteral("未整理收藏"), ListIcon::ScatterPlot,
        [](const Article &a) { return inFavourites(a) && a.categories.isEmpty() && a.tags.isEmpty(); },
        storeOf<UnCategoryArticleStore>());
    return meta;
}

ArticleListMeta *ArticleListMeta::FavouritedLink()
{
    static auto *meta = new ArticleListMeta(
        QStringLiteral("favouritedLink"), QStringLiteral("收藏的网址"), ListIcon::FavouritedLink,
        [](const Article &a) { return inAll(a) && a.favouriteType == 1; }, storeOf<FavouritedLinksArticleStore>());
    return meta;
}

ArticleListMeta *ArticleListMeta::UnFavourited()
{
    // This is the complement of inFavourites within inAll: when an article goes from type 0 to -1,
    // Favourited loses one, this list gains one and "all" stays the same.
    static auto *meta = new ArticleListMeta(
        QStringLiteral("unfavourited"), QStringLiteral("未收藏"), ListIcon::BookmarkRemove,
        [](const Article &a) { return inAll(a) && a.favouriteType < 0; }, storeOf<UnFavouritedArticleStore>());
    return meta;
}

WithMarkNoteList *ArticleListMeta::WithMarkNote()
{
    // The empty predicate makes hasPredicate() false, so updateCount skips this list; its count is
    // the size of the mark note map, which an Article alone cannot tell.
    static auto *meta = new WithMarkNoteList(QStringLiteral("withMarkNote"), QStringLiteral("包含标注"), ListIcon::StickyNote,
                                             {}, storeOf<WithMarkNoteArticleStore>());
    return meta;
}

ArticleListMeta *ArticleListMeta::Recycled()
{
    static auto *meta = new ArticleListMeta(
        QStringLiteral("recycleBin"), QStringLiteral("回收站"), ListIcon::Delete,
        [](const Article &a) { return !a.deletedAt && a.recycleState == 1; }, storeOf<RecycledArticleStore>());
    return meta;
}

ListMetadata *defaultMarkNoteListMeta()
{
    // A plain ListMetadata without rule or store, and not in allArticleList(), so load and reset
    // have to set its count separately.
    static auto *meta = new ListMetadata(QStringLiteral("marknote:ALL"), QStringLiteral("标注"), ListIcon::Notes, false);
    return meta;
}
