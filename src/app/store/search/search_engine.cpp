#include "store/search/search_engine.h"

#include "store/ops/mark_note_store_manager.h"

#include "db/article_search_index.h"
#include "db/mark_note_db.h"
#include "sql/bigram_tokenizer.h"
#include "sql/database.h"
#include "store/lists/article_store.h"
#include "store/search/search_workers.h"
#include "util/release_memory.h"
#include "util/unicode_space.h"
#include "util/utf8_keyword_scanner.h"

#include <QCoroFuture>
#include <QFile>
#include <QThread>
#include <QtConcurrent>

#include <algorithm>
#include <atomic>
#include <exception>

#include <sys/stat.h>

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

// Reads the pages from the one mapping of the library that all scan threads share: a mapping
// each would count the library once per thread in the program's size, and reading by calls
// copies every page. A search reads each page once, so a small page cache does.
std::unique_ptr<Database> openReader(const QString &path)
{
    std::unique_ptr<Database> db = Database::openRaw(path, Database::PageSource::SharedMapping);
    db->scalar(QStringLiteral("PRAGMA mmap_size=2147418112"));
    db->execute(QStringLiteral("PRAGMA cache_size=-512"));
    return db;
}

// Which file a path names now: a library deleted and made anew under the same name is
// another file.
std::optional<std::pair<dev_t, ino_t>> fileIdentity(const QString &path)
{
    struct stat status {};
    if (::stat(QFile::encodeName(path).constData(), &status) != 0)
        return std::nullopt;
    return std::pair{status.st_dev, status.st_ino};
}

// The reading connection of this thread, kept between searches: opening one, preparing its
// statements and filling its cache again costs a quick search more than its matching. The
// pools' threads end after half a minute without work, and their connections with them.
Database &threadReader(const QString &path)
{
    struct Reader {
        QString path;
        std::optional<std::pair<dev_t, ino_t>> identity;
        std::unique_ptr<Database> db;
    };
    thread_local Reader reader;
    const std::optional<std::pair<dev_t, ino_t>> identity = fileIdentity(path);
    if (!reader.db || reader.path != path || !identity || reader.identity != identity) {
        reader.db.reset();
        reader.db = openReader(path);
        reader.path = path;
        reader.identity = identity;
    }
    return *reader.db;
}

// The candidates of a search are read in chunks that the scan threads take in turn, so that a
// thread held up by a chunk of long texts does not hold up the whole. One core is left to the
// window.
constexpr int kChunksPerThread = 2;

// A filter of categories or tags that keeps this few articles is read whole: faster than asking
// the index, which takes as long for a common word as the articles take to read.
constexpr qsizetype kFewEnoughToReadWhole = 4'000;

// What one chunk reads: the ids given, or what the index finds in a range of ids.
struct Chunk {
    QList<qint64> ids;
    std::optional<std::pair<qint64, qint64>> idRange;
};

struct ArticleScan {
    ArticleDB::CandidateQuery candidates;
    int fields = SearchFields::kAll;
    QList<Chunk> chunks;
    int threads = 1;
};

QList<Chunk> chunksOfIDs(const QList<qint64> &ids, qsizetype pieces)
{
    QList<Chunk> chunks;
    const qsizetype perChunk = ids.size() / pieces + 1;
    for (qsizetype at = 0; at < ids.size(); at += perChunk)
        chunks.append({ids.mid(at, perChunk), std::nullopt});
    return chunks;
}

ArticleScan planScan(const SearchEngine::ArticleRequest &request)
{
    Database *db = &threadReader(request.databasePath);
    ArticleScan scan;
    scan.fields = request.fields;
    scan.candidates.filter = request.filter;
    scan.candidates.recycleState = request.recycleState;
    // A database of a newer build, opened as it is, may hold no index of ours: every article
    // is read then.
    const bool hasIndex = db->scalar(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE name = 'article_search_progress'")).toInt() > 0;
    if (!request.query.isEmpty() && request.useIndex && hasIndex)
        scan.candidates.indexMatch = SearchEngine::indexMatch(request.query, request.fields);
    const qsizetype threads = SearchWorkers::scanPool().maxThreadCount();
    const qsizetype pieces = threads * kChunksPerThread;
    if (scan.candidates.indexMatch && request.filter.restrictsToLists()) {
        ArticleDB::CandidateQuery byFilter = scan.candidates;
        byFilter.indexMatch.reset();
        const QList<qint64> ids = ArticleDB::searchCandidateIDs(*db, byFilter);
        if (ids.size() <= kFewEnoughToReadWhole) {
            scan.candidates = byFilter;
            scan.chunks = chunksOfIDs(ids, pieces);
        }
    }
    if (scan.chunks.isEmpty() && scan.candidates.indexMatch) {
        // Each chunk asks the index for its own range of ids, on its own thread.
        for (const std::pair<qint64, qint64> &range : ArticleDB::idRanges(*db, pieces))
            scan.chunks.append({{}, range});
    } else if (scan.chunks.isEmpty()) {
        scan.chunks = chunksOfIDs(ArticleDB::searchCandidateIDs(*db, scan.candidates), pieces);
    }
    scan.threads = int(std::clamp<qsizetype>(scan.chunks.size(), 1, threads));
    return scan;
}

// What one scan thread matches with: a compiled expression is not shared across threads, nor
// is the scanner's buffer.
struct ThreadKeyword {
    explicit ThreadKeyword(const QString &query)
    {
        keyword.build(query);
        scanner = Utf8KeywordScanner::forKeyword(keyword);
    }
    SearchKeyword keyword;
    std::optional<Utf8KeywordScanner> scanner;
};

QList<qint64> idsOf(Database &db, const ArticleScan &scan, const Chunk &chunk)
{
    if (!chunk.idRange)
        return chunk.ids;
    ArticleDB::CandidateQuery inRange = scan.candidates;
    inRange.idRange = chunk.idRange;
    return ArticleDB::searchCandidateIDs(db, inRange);
}

// The keyword's matches in a stored text: counted on its bytes when the scanner can tell, else
// on the decoded text, as a shown row is matched.
int matchesIn(QByteArrayView text, ThreadKeyword &matcher)
{
    if (text.isEmpty())
        return 0;
    if (matcher.scanner) {
        const Utf8KeywordScanner::Scan scan = matcher.scanner->scan(text);
        if (scan.decided)
            return scan.count;
    }
    const std::optional<QList<SearchMatch>> matches = Search::find(QString::fromUtf8(text), matcher.keyword);
    return matches ? int(matches->size()) : 0;
}

// The score of a candidate in the fields searched; 0 when it matches in none.
int scoreOf(const ArticleDB::SearchCandidate &candidate, int fields, ThreadKeyword &matcher)
{
    const int inTitle = (fields & SearchFields::kTitle) ? matchesIn(candidate.shownTitle, matcher) : 0;
    const int inSummary = (fields & SearchFields::kSummary) ? matchesIn(candidate.summary, matcher) : 0;
    const int inContent = (fields & SearchFields::kContent) && candidate.plainText ? matchesIn(*candidate.plainText, matcher) : 0;
    return searchScore(inContent, inTitle, inSummary);
}

QList<FoundArticle> matchChunk(Database &db, const ArticleScan &scan, const QList<qint64> &ids, ThreadKeyword &matcher)
{
    const bool matching = !matcher.keyword.text().isEmpty();
    QList<FoundArticle> kept;
    kept.reserve(ids.size());
    ArticleStore::search(db, scan.candidates, ids, [&](const ArticleDB::SearchCandidate &candidate) {
        const int score = matching ? scoreOf(candidate, scan.fields, matcher) : 0;
        if (matching && score == 0)
            return true;
        kept.append({candidate.id, candidate.createdAt, candidate.lastReadAt, candidate.titlePinYin, score});
        return true;
    });
    return kept;
}

// Runs work on this thread and on threads - 1 of the scan pool, and returns once all are done,
// with the first failure rethrown.
void runOnScanThreads(int threads, const std::function<void()> &work)
{
    QList<std::exception_ptr> failures(threads);
    const auto guarded = [&work, &failures](int slot) {
        try {
            work();
        } catch (...) {
            failures[slot] = std::current_exception();
        }
    };
    QList<QFuture<void>> helpers;
    for (int slot = 1; slot < threads; ++slot)
        helpers.append(QtConcurrent::run(&SearchWorkers::scanPool(), guarded, slot));
    guarded(0);
    for (QFuture<void> &helper : helpers)
        helper.waitForFinished();
    for (const std::exception_ptr &failure : std::as_const(failures)) {
        if (failure)
            std::rethrow_exception(failure);
    }
}

void runPartsOnScanThreads(int parts, const std::function<void(int)> &work)
{
    std::atomic_int nextPart = 0;
    runOnScanThreads(parts, [&] {
        for (int part = nextPart++; part < parts; part = nextPart++)
            work(part);
    });
}

// The chunks' rows, which come in ascending id order, in the order of the search's column:
// relevance with a query, creation time without. Chunks are in id order too, so a merge orders
// the rows as sorting one pass over the library would.
QList<FoundArticle> inColumnOrder(QList<QList<FoundArticle>> byChunk, const QString &query, int threads)
{
    const ArticleSearchResultSortIndicator column = SearchEngine::articleColumn(query);
    if (!query.isEmpty()) {
        // Relevance: the score, then the later id first.
        std::optional<QList<FoundArticle>> byScore = SearchEngine::byDescendingKeyLaterFirst(
            byChunk, [](const FoundArticle &r) { return r.score; }, threads, &runPartsOnScanThreads);
        if (byScore)
            return std::move(*byScore);
        runPartsOnScanThreads(int(byChunk.size()), [&](int chunk) { SearchEngine::sortDescending(byChunk[chunk], column); });
    }
    return SearchEngine::mergeDescending(std::move(byChunk), column, threads, &runPartsOnScanThreads);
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

QList<FoundArticle> SearchEngine::findArticles(const ArticleRequest &request)
{
    const MemoryReleaseHold searching;
    const ArticleScan scan = planScan(request);
    const ArticleSearchResultSortIndicator column = articleColumn(request.query);
    std::atomic_int nextChunk = 0;
    QList<QList<FoundArticle>> byChunk(scan.chunks.size());
    const auto scanChunks = [&] {
        int chunk = nextChunk++;
        // A thread that starts late may find the others done.
        if (chunk >= scan.chunks.size())
            return;
        Database *db = &threadReader(request.databasePath);
        ThreadKeyword matcher(request.query);
        for (; chunk < scan.chunks.size(); chunk = nextChunk++) {
            const QList<qint64> ids = idsOf(*db, scan, scan.chunks.at(chunk));
            byChunk[chunk] = matchChunk(*db, scan, ids, matcher);
            // With a query the rows are placed by score once all are found.
            if (request.query.isEmpty())
                sortDescending(byChunk[chunk], column);
        }
    };
    runOnScanThreads(scan.threads, scanChunks);
    QList<FoundArticle> found = inColumnOrder(std::move(byChunk), request.query, scan.threads);
    // What the threads let go, and the pages of the library they mapped (a filter alone may
    // read every row), go back to the system once searching stops for a moment.
    releaseFreedMemorySoon();
    return found;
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

namespace {

// The value is moved out of the future once it is done, so that no copy stays behind in the
// future's own store: the last copy of a large result would otherwise be freed on this thread
// whenever the future's watcher goes.
template<typename T>
Task<T> takeWhenDone(QFuture<T> future)
{
    co_await qCoro(future).waitForFinished();
    co_return future.takeResult();
}

} // namespace

Task<QList<FoundArticle>> SearchEngine::runArticles(ArticleRequest request)
{
    return takeWhenDone(QtConcurrent::run(&SearchWorkers::searchPool(), &SearchEngine::findArticles, std::move(request)));
}

Task<std::optional<QList<MarkNoteSearchResult>>> SearchEngine::runMarkNotes(MarkNoteRequest request)
{
    return takeWhenDone(QtConcurrent::run(&SearchWorkers::searchPool(), &SearchEngine::findMarkNotes, std::move(request)));
}
