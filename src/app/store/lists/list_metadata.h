#pragma once

#include "model/article.h"
#include "util/change_notifier.h"

#include <QHash>
#include <QString>

#include <functional>
#include <memory>

class ArticleStore;

// Which icon a list shows; the screens pick the glyph.
enum class ListIcon {
    Inbox,          // all articles
    ReadLater,      // playlist-add in a circle
    Read,           // playlist-add-check in a circle
    Bookmarks,      // all favourites
    ScatterPlot,    // not organised
    FavouritedLink, // glyph U+E80B of the application's own icon font
    BookmarkRemove, // not favourited
    StickyNote,     // with mark notes
    Delete,         // recycle bin
    Notes,          // all mark notes
    Category,       // one category (outlined)
    Tag,            // one tag
    Search,         // a search result
};

// One list of the category menu with its live count. Setting the count does not notify:
// the counters notify when they mean to.
class ListMetadata : public ChangeNotifier
{
    Q_OBJECT
public:
    ListMetadata(QString id, QString name, ListIcon icon, bool canBeDefault)
        : m_id(std::move(id)), m_name(std::move(name)), m_icon(icon), m_canBeDefault(canBeDefault)
    {
    }

    const QString &id() const { return m_id; }
    const QString &name() const { return m_name; }
    ListIcon icon() const { return m_icon; }
    bool canBeDefault() const { return m_canBeDefault; }

    virtual int totals() const { return m_totals; }
    void setTotals(int totals) { m_totals = totals; }
    void notifyListeners() { Q_EMIT changed(); }

private:
    QString m_id;
    QString m_name;
    ListIcon m_icon;
    bool m_canBeDefault;
    int m_totals = 0;
};

// A built-in list of articles: the rule that says whether an article belongs to it (none
// for the with-mark-notes list) and the store it shows.
class ArticleListMeta : public ListMetadata
{
    Q_OBJECT
public:
    using Predicate = std::function<bool(const Article &)>;
    using StoreFactory = std::function<std::shared_ptr<ArticleStore>()>;

    ArticleListMeta(QString id, QString name, ListIcon icon, Predicate predicate, StoreFactory makeStore)
        : ListMetadata(std::move(id), std::move(name), icon, true), m_predicate(std::move(predicate)),
          m_makeStore(std::move(makeStore))
    {
    }

    bool hasPredicate() const { return bool(m_predicate); }
    bool holds(const Article &article) const { return m_predicate && m_predicate(article); }
    // A fresh store of the list, not yet loaded.
    std::shared_ptr<ArticleStore> makeStore() const { return m_makeStore(); }

    static ArticleListMeta *Default();
    static ArticleListMeta *Unread();
    static ArticleListMeta *Read();
    static ArticleListMeta *Favourited();
    static ArticleListMeta *NotOrganized();
    static ArticleListMeta *FavouritedLink();
    static ArticleListMeta *UnFavourited();
    static class WithMarkNoteList *WithMarkNote();
    static ArticleListMeta *Recycled();

private:
    Predicate m_predicate;
    StoreFactory m_makeStore;
};

// Articles with live mark notes: its count is the number of articles in the map from article
// uuid to the number of its live mark notes.
class WithMarkNoteList : public ArticleListMeta
{
    Q_OBJECT
public:
    using ArticleListMeta::ArticleListMeta;

    int totals() const override { return int(m_markNoteCounts.size()); }
    QHash<QString, int> &markNoteCounts() { return m_markNoteCounts; }
    const QHash<QString, int> &markNoteCounts() const { return m_markNoteCounts; }

private:
    QHash<QString, int> m_markNoteCounts;
};

// The list of all mark notes ("标注"); it can never be the start-up list.
ListMetadata *defaultMarkNoteListMeta();
