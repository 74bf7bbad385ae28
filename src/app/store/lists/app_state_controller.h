#pragma once

#include "model/article_updater.h"
#include "store/lists/list_metadata.h"
#include "store/lists/unmodifiable_article.h"
#include "store/ops/article_views.h"
#include "store/ops/reader_article_event.h"
#include "util/task.h"

#include <QObject>
#include <QString>

#include <memory>
#include <optional>

class ArticleStore;

// What the main window shows: the list of the article column (an article store, a search
// result or the mark notes, with a title and an icon), the opened reader and the id of the
// article opened in it. The article operations call it after every change so that the
// column, the search result and the reader stay in step.
class AppStateController : public QObject
{
    Q_OBJECT
public:
    static AppStateController *instance();
    // The current list follows the session: the start list at start-up and sign-in, a reset
    // at sign-out.
    static void registerSessionParticipant();

    // Set from construction on (the "all" list, not loaded).
    ArticleStore *articleStore() const { return m_articleStore.get(); }
    std::shared_ptr<ArticleStore> articleStoreShared() const { return m_articleStore; }
    const QString &name() const { return m_name; }
    ListIcon icon() const { return m_icon; }
    // Every switch of the shown list leaves bulk mode and, on a narrow window, brings the
    // article column forward. The caller loads a store it hands in.
    void setArticleStore(std::shared_ptr<ArticleStore> store, const QString &name, ListIcon icon);
    void setSearchResult(const QString &title, std::shared_ptr<SearchResultDelegates> result);
    void setMarkNotehResult(const QString &title, std::shared_ptr<MarkNoteListContent> store);

    SearchResultDelegates *searchResult() const { return m_searchResult.get(); }
    MarkNoteListContent *markNoteStore() const { return m_markNoteStore.get(); }
    // The article search result when one is shown.
    ArticleSearchResultView *articleSearchResult() const;
    // What the column shows: the search result, else the mark notes, else the article store.
    ChangeNotifier *resortableList() const;

    OpenedArticleReader *openedReader() const { return m_openedReader.get(); }
    void setOpenedReader(std::shared_ptr<OpenedArticleReader> reader);
    std::optional<qint64> currentArticleID() const { return m_currentArticleID; }

    // The reader floor installs the pool of prepared pages; none until then (and in tests).
    void setReaderViewPreparer(ReaderViewPreparer *preparer) { m_preparer = preparer; }
    bool hasNativeReader() const { return m_preparer != nullptr; }
    // Opens the article in the reader; callers decide beforehand whether its site opens as a
    // web page instead.
    Task<> openArticleWithNativeReader(UnmodifiableArticle article, std::optional<ReaderLocation> initialLocation = std::nullopt,
                                       std::optional<QString> initialSearchText = std::nullopt);

    // Start-up: the start list. Nothing awaits it, so a failure is logged here and the "all"
    // list stays, unloaded, to load on the next reload or list switch.
    Task<> init();
    // Builds the start list named by the setting defaultList (the "all" list when it names
    // nothing that exists), loads its first page and only then shows it.
    Task<> setArticleStoreToDefault();
    Task<> resetForNewLogin();

    // The reader gets the event when it shows the article with that id.
    void maySendUpdateEventToReader(qint64 id, const ReaderArticleUpdateEvent &event);
    Task<> mayUpdateArticleSearchResultUI(qint64 id, ArticleUpdater updater);
    // After an article left the current list: the reader closes when it shows it and neither
    // the list nor its read-later part holds it.
    void mayRemoveReaderArticle(qint64 id);
    // After a sync pull: the reader shows its article afresh, or closes when it is gone.
    Task<> mayReloadOrDeletedCurrentArticle();

    // For stores of categories and tags: the shown rows and the title redraw, or the shown
    // list reloads.
    void notifyCurrentStoreUI();
    void reloadCurrentStore();

Q_SIGNALS:
    void changed();

private:
    AppStateController();
    void closeReaderIfIDMatch(qint64 id);
    void followLabelName();
    void showArticleStore(std::shared_ptr<ArticleStore> store, const QString &name, ListIcon icon);
    void afterListSwitch(bool focusColumn);
    Task<std::shared_ptr<OpenedArticleReader>> takeReader();

    std::shared_ptr<ArticleStore> m_articleStore;
    QString m_name;
    ListIcon m_icon = ListIcon::Inbox;
    std::shared_ptr<SearchResultDelegates> m_searchResult;
    std::shared_ptr<MarkNoteListContent> m_markNoteStore;
    std::shared_ptr<OpenedArticleReader> m_openedReader;
    std::optional<qint64> m_currentArticleID;
    ReaderViewPreparer *m_preparer = nullptr;
    // The page being prepared for the first open; a second open meanwhile waits for it too.
    std::shared_ptr<PreparedReaderPage> m_preparing;
    // Moves on every login change, so that an open begun for the old account stops.
    quint64 m_loginGeneration = 0;
};
