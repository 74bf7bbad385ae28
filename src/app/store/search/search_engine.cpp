#include "store/search/search_engine.h"

#include "store/ops/mark_note_store_manager.h"

#include "db/article_search_index.h"
#include "db/mark_note_db.h"
#include "sql/bigram_tokenizer.h"
#include "sql/database.h"
#include "sql/in_clause.h"
#include "store/lists/article_store.h"
#include "util/unicode_space.h"

#include <QCoroFuture>
#include <QThreadPool>
#include <QtConcurrent>

#include <algorithm>

namespace {

// An index query with more terms finds no fewer articles, only slower.
constexpr int kMaxTermsPerWord = 12;

QStringList wordsOf(const QString &query)
{
    QStringList words;
    for (QStringView part : QStringView(query).split(u' ')) {
        const QStringView word = trimUnicodeWhiteSpace(part);
        if (!word.isEmpty())
            words.append(word.toString());
    }
    return words;
}

QString quoted(const QString &token)
{
    QString escaped = token;
    escaped.replace(u'"', QStringLiteral("\"\""));
    return u'"' + escaped + u'"';
}

QString columnFilter(int fields)
{
    QStringList columns;
    if (fields & SearchFields::kTitle)
        columns.append(QString::fromLatin1(ArticleSearchIndex::kTitleColumn));
    if (fields & SearchFields::kSummary)
        columns.append(QString::fromLatin1(ArticleSearchIndex::kSummaryColumn));
    if (fields & SearchFields::kContent)
        columns.append(QString::fromLatin1(ArticleSearchIndex::kContentColumn));
    return u'{' + columns.join(u' ') + QStringLiteral("} : ");
}

QThreadPool &searchPool()
{
    // One search at a time is plenty; a newer one waits for the older to end.
    static QThreadPool *pool = [] {
        auto *p = new QThreadPool();
        p->setMaxThreadCount(2);
        return p;
    }();
    return *pool;
}

// Reads through the file rather than the mapping: faulting a library's pages into the
// process takes the address space's lock that the UI thread needs for its own faults.
std::unique_ptr<Database> openReader(const QString &path)
{
    std::unique_ptr<Database> db = Database::openRaw(path);
    db->scalar(QStringLiteral("PRAGMA mmap_size=0"));
    return db;
}

} // namespace

std::optional<QString> SearchEngine::indexMatch(const QString &query, int fields)
{
    const QStringList words = wordsOf(query);
    if (words.isEmpty() || (fields & SearchFields::kAll) == 0)
        return std::nullopt;
    QStringList alternatives;
    for (const QString &word : words) {
        if (word.contains(u'^') || word.contains(u'{') || word.contains(u'}') || word.contains(u'|'))
            return std::nullopt;
        QStringList tokens = BigramTokenizer::tokensOf(word);
        if (tokens.isEmpty())
            return std::nullopt;
        QStringList terms;
        for (qsizetype i = 0; i < tokens.size() && i < kMaxTermsPerWord; ++i)
            terms.append(quoted(tokens.at(i)));
        alternatives.append(u'(' + terms.join(QStringLiteral(" AND ")) + u')');
    }
    return columnFilter(fields) + u'(' + alternatives.join(QStringLiteral(" OR ")) + u')';
}

ArticleSearchResultSortIndicator SearchEngine::articleColumn(const QString &query)
{
    return query.isEmpty() ? ArticleSearchResultSortIndicators::createdAt() : ArticleSearchResultSortIndicators::relevance();
}

MarkNoteSearchResultSortIndicator SearchEngine::markNoteColumn(const QString &query)
{
    return query.isEmpty() ? MarkNoteSearchResultSortIndicators::createdAt() : MarkNoteSearchResultSortIndicators::relevance();
}

QList<ArticleSearchResult> SearchEngine::findArticles(const ArticleRequest &request)
{
    std::unique_ptr<Database> db = openReader(request.databasePath);
    SearchKeyword keyword;
    keyword.build(request.query);
    const bool matching = !request.query.isEmpty();
    // A database of a newer build, opened as it is, may hold no index of ours: every article
    // is read then.
    const bool hasIndex = db->scalar(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE name = 'article_search_progress'")).toInt() > 0;
    const std::optional<QString> match =
        matching && request.useIndex && hasIndex ? indexMatch(request.query, request.fields) : std::nullopt;
    QList<ArticleSearchResult> kept;
    ArticleStore::search(*db, request.filter, request.recycleState, match, [&](ArticleSearchResult &&candidate) {
        if (matching) {
            candidate.makeSearchMatches(request.fields, keyword);
            if (!candidate.hasMatched())
                return true;
        }
        kept.append(std::move(candidate));
        return true;
    });
    sortDescending(kept, articleColumn(request.query));
    return kept;
}

std::optional<QList<MarkNoteSearchResult>> SearchEngine::findMarkNotes(const MarkNoteRequest &request)
{
    SearchKeyword keyword;
    const bool matching = !request.query.isEmpty();
    if (matching && !keyword.build(request.query))
        return std::nullopt;
    std::unique_ptr<Database> db = openReader(request.databasePath);
    QList<MarkNoteSearchResult> kept;
    for (MarkNote &note : MarkNoteStoreManager::searchCandidates(request.filter, db.get())) {
        MarkNoteSearchResult result;
        result.markNote = std::move(note);
        if (matching) {
            if (!result.markNote.text.isEmpty())
                result.textMatches = Search::find(result.markNote.text, keyword);
            if (!result.markNote.note.isEmpty())
                result.noteMatches = Search::find(result.markNote.note, keyword);
            const bool found = (result.textMatches && !result.textMatches->isEmpty())
                               || (result.noteMatches && !result.noteMatches->isEmpty());
            if (!found)
                continue;
        }
        kept.append(std::move(result));
    }
    sortDescending(kept, markNoteColumn(request.query));
    return kept;
}

Task<QList<ArticleSearchResult>> SearchEngine::runArticles(ArticleRequest request)
{
    QFuture<QList<ArticleSearchResult>> future = QtConcurrent::run(&searchPool(), &SearchEngine::findArticles, std::move(request));
    co_return co_await future;
}

Task<std::optional<QList<MarkNoteSearchResult>>> SearchEngine::runMarkNotes(MarkNoteRequest request)
{
    QFuture<std::optional<QList<MarkNoteSearchResult>>> future =
        QtConcurrent::run(&searchPool(), &SearchEngine::findMarkNotes, std::move(request));
    co_return co_await future;
}
