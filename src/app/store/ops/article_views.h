#pragma once

#include "model/article.h"
#include "model/article_updater.h"
#include "store/lists/unmodifiable_article.h"
#include "store/ops/reader_article_event.h"
#include "util/change_notifier.h"
#include "util/task.h"

#include <QString>

#include <memory>
#include <optional>

// The screens that hold copies of articles besides the list stores, as the article
// operations reach them. The screens implement these; tests record what they receive.

// Where the reader opens an article: at a reading progress (0..1) or at a mark note.
struct ReaderLocation {
    std::optional<double> progress;
    std::optional<QString> jump2NoteUUID;

    static ReaderLocation percentage(double progress) { return {progress, std::nullopt}; }
    static ReaderLocation markNote(QString uuid) { return {std::nullopt, std::move(uuid)}; }
};

// The opened reader: the content controller on one prepared reader page.
class OpenedArticleReader
{
public:
    virtual ~OpenedArticleReader() = default;
    // None while it shows no article.
    virtual std::optional<qint64> shownArticleID() const = 0;
    virtual void handleReaderArticleEvent(const ReaderArticleUpdateEvent &event) = 0;
    // The reader closes: its prepared page goes back to the pool.
    virtual void returnPreparedPage() = 0;
    // The account changed: the page holds the old account's article and is let go for good.
    virtual void disposePreparedPage() = 0;

    // Saves the reading progress of the shown article when it moved.
    virtual Task<> saveReadProgressIfNeeded(bool isKeepReading) = 0;
    // Whether the in-article search holds a text.
    virtual bool hasSearchText() const = 0;
    virtual void endSearch() = 0;
    // Completes when the first hit shows; the search id ties the search to the rendered content.
    virtual Task<> startSearch(QString text, std::optional<quint32> searchID) = 0;
    // Shows the article at the location (its stored progress when none).
    virtual Task<> showArticle(UnmodifiableArticle article, std::optional<ReaderLocation> location,
                               std::optional<quint32> searchID) = 0;
};

// One reader page prepared ahead in a headless browser.
class PreparedReaderPage
{
public:
    virtual ~PreparedReaderPage() = default;
    // Completes once the page loaded and took the look; any number of waiters.
    virtual Task<> waitReady() = 0;
};

// The pool of prepared reader pages and the reader made on one of them; the reader floor
// installs it.
class ReaderViewPreparer
{
public:
    virtual ~ReaderViewPreparer() = default;
    // The last page of the pool, or a new one when the pool is empty.
    virtual std::shared_ptr<PreparedReaderPage> getPrepared() = 0;
    // A page that was taken but never got a reader.
    virtual void putBack(std::shared_ptr<PreparedReaderPage> page) = 0;
    virtual std::shared_ptr<OpenedArticleReader> makeReader(std::shared_ptr<PreparedReaderPage> page) = 0;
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

// What the article column lists in place of an article store (a search result, the mark
// notes), as far as the column reads it.
class ShownListContent : public ChangeNotifier
{
public:
    enum class State { NotStarted, Loading, Done };
    virtual State state() const { return State::Done; }
    virtual int count() const = 0;
    virtual QString titleAt(int row) const = 0;
};

// A search result (of articles or of mark notes).
class SearchResultDelegates : public ShownListContent
{
public:
    // Set for a search of articles: the operations keep its rows in step.
    virtual ArticleSearchResultView *articleResults() { return nullptr; }
};

class MarkNoteStore;

// The mark-note store shown in the article column.
class MarkNoteListContent : public ShownListContent
{
public:
    // The all-marks store the column lists with its own view; none for a plain list of rows.
    virtual MarkNoteStore *allMarks() const { return nullptr; }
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
