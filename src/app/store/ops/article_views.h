#pragma once

#include "model/article.h"
#include "model/article_updater.h"
#include "store/ops/reader_article_event.h"
#include "util/task.h"
#include "store/ops/reader_article_event.h"
#include "util/task.h"

#include <optional>

// The screens that hold copies of articles besides the list stores, as the article
// operations reach them. The screens implement these; tests record what they receive.

// The opened reader.
class OpenedArticleReader
{
public:
    virtual ~OpenedArticleReader() = default;
    // None while it shows no article.
    virtual std::optional<qint64> shownArticleID() const = 0;
    virtual void handleReaderArticleEvent(const ReaderArticleUpdateEvent &event) = 0;
    // The reader closes: its prepared page goes back to the pool.
    virtual void returnPreparedPage() = 0;
};

// The shown article search result.
class ArticleSearchResultView
{
public:
    virtual ~ArticleSearchResultView() = default;
    // Applies the updater to the first found article with that id; the changed article, or
    // none when no result has that id.
    virtual Task<std::optional<Article>> updateObjectByID(qint64 id, ArticleUpdater updater) = 0;
};

// The speech playlist.
class TTSPlaylist
{
public:
    virtual ~TTSPlaylist() = default;
    // Refreshes the entry's title from the database when the playlist holds the article.
    virtual void mayUpdateArticle(qint64 id) = 0;
    // Takes the article off the playlist; playback stops when it was being read.
    virtual void removeFromList(qint64 id) = 0;

    // The speech player registers itself; none until then.
    static TTSPlaylist *instance();
    static void setInstance(TTSPlaylist *playlist);
};
