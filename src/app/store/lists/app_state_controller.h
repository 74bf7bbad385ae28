#pragma once

#include "model/article_updater.h"
#include "store/ops/article_views.h"
#include "store/lists/list_metadata.h"
#include "store/ops/reader_article_event.h"
#include "store/ops/article_views.h"
#include "store/lists/list_metadata.h"
#include "store/ops/reader_article_event.h"
#include "util/task.h"

#include <QObject>
#include <QString>

#include <memory>
#include <optional>

class ArticleStore;

// What the main window shows, as the article operations and the session see it: the current
// list store (the only store that follows article changes and takes new articles), the shown
// article search result and the opened reader. The screens add their own state on top.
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
    // Shows a list store; the caller loads it.
    void setArticleStore(std::shared_ptr<ArticleStore> store, const QString &name, ListIcon icon);

    ArticleSearchResultView *articleSearchResult() const { return m_searchResult.get(); }
    // None when no article search result is shown.
    void setArticleSearchResult(std::shared_ptr<ArticleSearchResultView> result);

    OpenedArticleReader *openedReader() const { return m_openedReader.get(); }
    void setOpenedReader(std::shared_ptr<OpenedArticleReader> reader);
    std::optional<qint64> currentArticleID() const { return m_currentArticleID; }
    void setCurrentArticleID(std::optional<qint64> id) { m_currentArticleID = id; }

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

    // For stores of categories and tags: the shown rows redraw, or the shown list reloads.
    void notifyCurrentStoreUI();
    void reloadCurrentStore();

Q_SIGNALS:
    void changed();

private:
    AppStateController();
    void closeReaderIfIDMatch(qint64 id);

    std::shared_ptr<ArticleStore> m_articleStore;
    QString m_name;
    ListIcon m_icon = ListIcon::Inbox;
    std::shared_ptr<ArticleSearchResultView> m_searchResult;
    std::shared_ptr<OpenedArticleReader> m_openedReader;
    std::optional<qint64> m_currentArticleID;
};
