#pragma once

#include <QString>

#include <limits>

class Database;

// The full-text index of articles (table article_search, tokenizer lq_bigram): the shown
// title candidates (title and custom title), the summary and the plain text, by article id.
// It only finds candidates; the search matches them exactly afterwards.
//
// An existing library is indexed in the background, in id order, up to the mark in
// article_search_progress. The triggers keep every row up to the mark in step with its
// article; rows above it are not in the index yet and a search reads them itself.
namespace ArticleSearchIndex {

// The mark once every row is indexed: from then on the triggers index new rows too.
inline constexpr qint64 kComplete = std::numeric_limits<qint64>::max();

// Creates the table, the progress row and the triggers when missing; run on every open.
void ensure(Database &db);
qint64 builtUpTo(Database &db);
// Indexes the next rows above the mark, at most batchSize, in one write transaction; moves the
// mark to kComplete when none is left. True once complete.
bool indexNextBatch(Database &db, int batchSize);
// Empties the index and starts it over (a damaged index, or a test).
void reset(Database &db);

// The columns of the index, for a column filter.
inline constexpr const char *kTitleColumn = "title";
inline constexpr const char *kSummaryColumn = "summary";
inline constexpr const char *kContentColumn = "content";

} // namespace ArticleSearchIndex
