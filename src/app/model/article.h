#pragma once

#include "sql/row.h"
#include "sql/row_map.h"
#include "model/article_kind.h"
#include "model/article_title.h"
#include "model/reader_mode.h"
#include "model/sync_record.h"

#include <QString>
#include <QStringList>

#include <optional>

// One entry of the speech playlist.
struct TTSArticle {
    qint64 id = 0;
    QString title;
};

// What a list row knows of the content it did not read: list pages leave the HTML, the
// largest part of an article, in the table (ArticleDB::listRows).
struct ContentFacts {
    bool present = false;     // the column holds text, also an empty one
    bool nonBlank = false;    // more than white space
    bool highlighted = false; // holds the closing tag of a highlight
};

// One saved web article: a row of the table article. Times are milliseconds since the epoch.
struct Article : ArticleTitle {
    // The closing tag of a highlight's element in the content.
    static const QString kHighlightEndTag;

    std::optional<QString> extractError; // in memory only
    std::optional<qint64> id;
    QString link;
    std::optional<QString> requestedLink; // in memory only
    std::optional<qint64> createdAt;      // set by every creator before the record is stored
    ArticleKind kind = ArticleKind::Read;
    qint64 kindUpdatedAt = kZeroDateTime;
    qint64 lastCustomTitleAt = kZeroDateTime;
    std::optional<QString> parsedContent;
    std::optional<QString> contextText;
    qint64 lastFetchedAt = kZeroDateTime;
    std::optional<qint64> editedAt;
    QString summary;
    qint64 summaryUpdatedAt = kZeroDateTime;
    double read = 0.0;
    qint64 lastReadAt = kZeroDateTime;
    int favouriteType = -1;
    qint64 favouriteAt = kZeroDateTime;
    QStringList categories;
    qint64 categoryUpdatedAt = kZeroDateTime;
    QStringList tags;
    qint64 tagsUpdatedAt = kZeroDateTime;
    QString uuid;
    int syncState = 2;
    qint64 syncStateChangedAt = kZeroDateTime;
    std::optional<qint64> deletedAt;
    int recycleState = 0;
    qint64 recycleStateUpdatedAt = kZeroDateTime;
    // In memory only: set while parsedContent was not read, which then stays none.
    std::optional<ContentFacts> contentFacts;

    // Two articles are the same article when their row ids are equal (two unsaved ones too).
    bool operator==(const Article &other) const { return id == other.id; }

    bool hasContent() const { return contentFacts ? contentFacts->nonBlank : parsedContent && !parsedContent->isEmpty(); }
    // The content column is not NULL: the article was extracted, even to nothing.
    bool hasContentColumn() const { return contentFacts ? contentFacts->present : parsedContent.has_value(); }
    bool hasHighlight() const
    {
        return contentFacts ? contentFacts->highlighted : parsedContent && parsedContent->contains(kHighlightEndTag);
    }
    // Defined for stored articles only.
    TTSArticle ttsArticle() const;
    // siteInWebMode: the link's site is in the list of sites opened as web pages
    // (NoReaderOrigin::readerModeOf asks it).
    ReaderMode whichReaderMode(bool siteInWebMode) const;

    // The row map for inserts: 33 columns in the table's write order. Fails when createdAt
    // was never set, and for a list row, whose content was never read.
    RowMap toMap() const;
    // Decodes a row holding at least the list-view columns; fails on a missing or NULL
    // required column.
    static Article articleModelFromJson(const Row &row);

    // Fills a fresh record from a pulled entry and its short-key map; fails on a missing or
    // mistyped "l" or "t", or a list item that is not a text.
    void decodeFromPullResult(const RemoteRecord &entry, const QJsonObject &r);
    // Called on the pulled record with the local one of the same uuid.
    SyncableUpdater<Article> getUpdates(const Article &local) const;
    // The row map of a pulled record that has no local row.
    RowMap getInsertValues() const;
};

// ArticleDB names these too; they live here because records write the columns themselves.
namespace ArticleListText {
// The uuids of a categories or tags column: trimmed, split at single blanks, each piece
// trimmed; none for NULL or "".
QStringList arrayStringFromString(const std::optional<QString> &text);
QString stringFromArray(const QStringList &uuids);
} // namespace ArticleListText
