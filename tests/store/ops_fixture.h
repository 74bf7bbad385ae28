/*
 * Gives the store tests a session to work in and objects that record what the code under test
 * tells the outside world. OpsFixture opens a database in its own environment, plugs the recorders
 * into the global singletons and loads the providers; its destructor unplugs them again. A test
 * typically inserts rows, reloads the providers, shows a store, runs an operation, and then
 * compares database columns, in-memory counts and recorded calls. As the session is global, two
 * fixtures must not be alive at the same time.
 */
#pragma once

#include "db/article_db.h"
#include "db/mark_note_db.h"
#include "support/await_task.h"
#include "db/session_database.h"
#include "model/uuid_generator.h"
#include "store/lists/app_state_controller.h"
#include "store/lists/article_store.h"
#include "store/ops/article_views.h"
#include "store/providers/category_provider.h"
#include "store/lists/list_metadata_manager.h"
#include "prefs/preference.h"
#include "prefs/settings_provider.h"
#include "store/providers/tag_provider.h"
#include "support/test_env.h"

#include <QColor>
#include <QList>
#include <QMap>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

// The reader as a recorder: it shows one article id and keeps every event it is handed.
class RecordingReader : public OpenedArticleReader
{
public:
    // Set by the test to pretend that an article is open, or by showArticle.
    std::optional<qint64> shown;
    QList<ReaderArticleUpdateEvent> events;
    int pagesReturned = 0;

    int pagesDisposed = 0;
    bool searchText = false;
    // One log for saving, searching and showing, so a test can check their order as well as their
    // presence. Events and prepared pages are recorded apart from it.
    QStringList calls;
    // Gets an entry from startSearch and from showArticle, empty ones included, in the order of
    // the calls.
    QList<std::optional<quint32>> searchIDs;

    std::optional<qint64> shownArticleID() const override { return shown; }
    void handleReaderArticleEvent(const ReaderArticleUpdateEvent &event) override { events.append(event); }
    void returnPreparedPage() override { ++pagesReturned; }
    void disposePreparedPage() override { ++pagesDisposed; }
    Task<> saveReadProgressIfNeeded(bool) override
    {
        // With no article shown the entry reads "save -1".
        calls.append(QStringLiteral("save ") + QString::number(shown.value_or(-1)));
        co_return;
    }
    bool hasSearchText() const override { return searchText; }
    void endSearch() override
    {
        calls.append(QStringLiteral("endSearch"));
        searchText = false;
    }
    Task<> startSearch(QString text, std::optional<quint32> searchID) override
    {
        calls.append(QStringLiteral("search ") + text);
        searchIDs.append(searchID);
        // From here hasSearchText answers true until endSearch, as it would with a real search
        // open.
        searchText = true;
        co_return;
    }
    Task<> showArticle(UnmodifiableArticle article, std::optional<ReaderLocation>, std::optional<quint32> searchID) override
    {
        // An article without an id is logged as "show -1" and leaves shown empty.
        calls.append(QStringLiteral("show ") + QString::number(article.id().value_or(-1)));
        searchIDs.append(searchID);
        shown = article.id();
        co_return;
    }
};

// A shown search result holding copies of some articles.
class RecordingSearchResult : public SearchResultDelegates, public ArticleSearchResultView
{
public:
    // The object is its own article view, so the test fills one list and both interfaces read from
    // it.
    ArticleSearchResultView *articleResults() override { return this; }
    int count() const override { return int(articles.size()); }
    QString titleAt(int row) const override { return articles.at(row).title; }

    QList<Article> articles;
    // Filled before the lookup, so it also names ids that the result does not hold.
    QList<qint64> updatedIDs;

    Task<std::optional<Article>> updateObjectByID(qint64 id, ArticleUpdater updater) override
    {
        updatedIDs.append(id);
        // By reference, so that the updater changes the entry in the list and a test can look at
        // it there afterwards.
        for (Article &a : articles) {
            if (a.id == id) {
                updater(a);
                // A copy: co_return of the reference itself would move out of the list.
                const Article changed = a;
                co_return changed;
            }
        }
        co_return std::nullopt;
    }
};

// Refreshed and removed ids go to separate lists, so the order between a refresh and a removal is
// not kept.
class RecordingPlaylist : public TTSPlaylist
{
public:
    QList<qint64> refreshed;
    QList<qint64> removed;

    void mayUpdateArticle(qint64 id) override { refreshed.append(id); }
    void removeFromList(qint64 id) override { removed.append(id); }
};

// The fields a test sets on a stored article; the rest keep the record's defaults.
struct ArticleSpec {
    // Tests fill this with designated initialisers, which C++ accepts only in declaration order.
    // Moving a field breaks calls such as {.favouriteType = 0, .recycleState = 1, .categories =
    // ...}.
    QString title = QStringLiteral("t");
    qint64 createdAt = 1'000;
    ArticleKind kind = ArticleKind::Read;
    // At -1 an article is left out of the category counts even if it lists categories; a test that
    // wants it counted sets 0.
    int favouriteType = -1;
    int recycleState = 0;
    qint64 recycleStateUpdatedAt = 0;
    QStringList categories = {};
    QStringList tags = {};
    std::optional<QString> parsedContent = std::nullopt;
    // Becomes a deletedAt of 5 in insert.
    bool deleted = false;
    double read = 0.0;
    qint64 lastReadAt = 0;
    qint64 favouriteAt = 0;
    qint64 kindUpdatedAt = 0;
};

// A fresh data folder, settings and database for each test, the stores of the session
// loaded from it, and recording stand-ins for the reader, the search result and the playlist.
// The ids of the loaded articles, in list order.
inline QList<qint64> loadedIDs(const ArticleStore &store)
{
    QList<qint64> ids;
    // Each loaded article must have its id, as it is dereferenced unchecked.
    for (const ArticlePtr &a : store.list())
        ids.append(*a->id);
    return ids;
}

class OpsFixture
{
public:
    // The order matters: preferences are initialised before the settings reload, and the database
    // is open and the recorders are in place before the providers load.
    OpsFixture()
    {
        Preference::changeAccount(QString(), false);
        Preference::init();
        SettingsProvider::instance()->reload();
        SessionDb::initDatabase(env.filePath(QStringLiteral("ops.db")));
        reader = std::make_shared<RecordingReader>();
        searchResult = std::make_shared<RecordingSearchResult>();
        AppStateController::instance()->setOpenedReader(reader);
        AppStateController::instance()->setSearchResult(QString(), searchResult);
        TTSPlaylist::setInstance(&playlist);
        reloadProviders();
    }
    // Runs before the members are destroyed. The playlist is registered by plain address, so it
    // must be taken out here or the singleton would keep a dangling pointer. The database is
    // closed while env still exists.
    ~OpsFixture()
    {
        TTSPlaylist::setInstance(nullptr);
        AppStateController::instance()->setOpenedReader(nullptr);
        AppStateController::instance()->setSearchResult(QString(), nullptr);
        SessionDb::close();
    }

    // Loads with a recount, so articles inserted beforehand show up in the category counts in
    // memory.
    void reloadProviders()
    {
        CategoryProvider::instance()->load(true);
        TagProvider::instance()->load();
        ListMetadataManager::load();
    }

    // Stored with syncState 1 and a zero stamp, so that a test sees what an operation marks.
    qint64 insert(const ArticleSpec &given)
    {
        Article a;
        a.uuid = uuidGenerator();
        // The uuid makes the link unique, so inserted articles do not collide on it.
        a.link = QStringLiteral("https://example.com/") + a.uuid;
        a.title = given.title;
        a.createdAt = given.createdAt;
        a.kind = given.kind;
        a.favouriteType = given.favouriteType;
        a.recycleState = given.recycleState;
        a.recycleStateUpdatedAt = given.recycleStateUpdatedAt;
        a.categories = given.categories;
        a.tags = given.tags;
        a.parsedContent = given.parsedContent;
        a.read = given.read;
        a.lastReadAt = given.lastReadAt;
        a.favouriteAt = given.favouriteAt;
        a.kindUpdatedAt = given.kindUpdatedAt;
        const qint64 id = ArticleDB::create(a);
        // Comes after create, so these values replace whatever create stored in the three columns.
        SessionDb::handle().execute(QStringLiteral("UPDATE article SET syncState = 1, syncStateChangedAt = 0, deletedAt = ? WHERE id = ?"),
                                    {given.deleted ? QVariant(qint64(5)) : QVariant(), id});
        return id;
    }

    QList<qint64> insertMany(int count, ArticleSpec given = {})
    {
        QList<qint64> ids;
        for (int i = 0; i < count; ++i) {
            // Overrides the createdAt of the given spec: three articles get 1000, 1001 and 1002,
            // and the returned ids run from oldest to newest.
            given.createdAt = 1'000 + i;
            ids.append(insert(given));
        }
        return ids;
    }

    // A live mark note of the article, or a soft-deleted one.
    void addMarkNote(const QString &articleUUID, bool deleted = false)
    {
        MarkNote note;
        note.uuid = uuidGenerator();
        note.articleUUID = articleUUID;
        note.text = QStringLiteral("marked");
        note.style = QStringLiteral("yellow");
        MarkNoteDB::create(note);
        if (deleted)
            SessionDb::handle().execute(QStringLiteral("UPDATE mark_note SET deletedAt = 5 WHERE uuid = ?"), {note.uuid});
    }
    QString uuidOf(qint64 id) { return column(id, QStringLiteral("uuid")).toString(); }

    // Creates a new category on each call and does not look up an existing one, so keep the result
    // if the uuid is needed again. The same goes for tag.
    Category category(const QString &name) { return CategoryProvider::instance()->create(name, QColor(Qt::red)); }
    Tag tag(const QString &name) { return TagProvider::instance()->create(name); }

    // One column of a row, read directly.
    QVariant column(qint64 id, const QString &name)
    {
        // The column name is joined into the statement because a placeholder can stand for a value
        // but not for an identifier.
        return SessionDb::handle().scalar(QStringLiteral("SELECT ") + name + QStringLiteral(" FROM article WHERE id = ?"), {id});
    }
    // Reads the table, while memoryCount reads the provider. Checking both shows whether an
    // operation changed one and forgot the other.
    qint64 storedCount(const QString &categoryUUID)
    {
        return SessionDb::handle().scalar(QStringLiteral("SELECT count FROM category WHERE uuid = ?"), {categoryUUID}).toLongLong();
    }
    // The category must be loaded, as the result of the lookup is dereferenced.
    qint64 memoryCount(const QString &categoryUUID) { return CategoryProvider::instance()->get(categoryUUID)->count; }

    // Makes the store the current one with its first page loaded.
    template<typename S>
    std::shared_ptr<S> show(std::shared_ptr<S> store)
    {
        // Waits for the first page before the store becomes current, so a spy attached after show
        // does not see this load.
        awaitTask(store->loadMore(true));
        AppStateController::instance()->setArticleStore(store, store->debugName(), ListIcon::Inbox);
        return store;
    }

    static int totals(const QString &listId) { return ListMetadataManager::byId(listId)->totals(); }
    // Every built-in list's count by its id.
    static QMap<QString, int> allTotals()
    {
        // A map of all counts lets a test compare before and after in one step and notice a list
        // that should not have moved.
        QMap<QString, int> counts;
        for (const ArticleListMeta *list : ListMetadataManager::allArticleList())
            counts.insert(list->id(), list->totals());
        return counts;
    }

    // Declared first, so it is built before the other members and destroyed after them.
    TestEnv env;
    std::shared_ptr<RecordingReader> reader;
    std::shared_ptr<RecordingSearchResult> searchResult;
    RecordingPlaylist playlist;
};
