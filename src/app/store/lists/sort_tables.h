#pragma once

#include "model/article.h"
#include "model/mark_note.h"
#include "store/lists/article_search_result.h"
#include "store/lists/column_sort_indicator.h"
#include "store/marknote/mark_note_search_result.h"

using ArticleSortIndicator = ColumnSortIndicator<Article>;
// Orders the rows of an article search as its list holds them.
using ArticleSearchResultSortIndicator = ColumnSortIndicator<FoundArticle>;
using MarkNoteSortIndicator = ColumnSortIndicator<MarkNote>;
using MarkNoteSearchResultSortIndicator = ColumnSortIndicator<MarkNoteSearchResult>;

// The sort columns of articles. Times compare by instant, the title by its pinyin in
// code-unit order; the title column shows the creation time.
namespace ArticleSortIndicators {
ArticleSortIndicator kindUpdatedAt();         // "入列时间"
ArticleSortIndicator lastReadAt();            // "阅读时间"
ArticleSortIndicator createdAt();             // "创建时间"
ArticleSortIndicator titlePinyin();           // "标题"
ArticleSortIndicator favouriteAt();           // "收藏时间"
ArticleSortIndicator recycleStateUpdatedAt(); // "删除时间"
} // namespace ArticleSortIndicators

// The columns of article search results: "默认" orders by search score, then article id.
namespace ArticleSearchResultSortIndicators {
ArticleSearchResultSortIndicator relevance();
ArticleSearchResultSortIndicator createdAt();
ArticleSearchResultSortIndicator lastReadAt();
ArticleSearchResultSortIndicator titlePinyin();
} // namespace ArticleSearchResultSortIndicators

// The columns of mark-note search results: "默认" orders by search score, then row id.
namespace MarkNoteSearchResultSortIndicators {
MarkNoteSearchResultSortIndicator relevance();
MarkNoteSearchResultSortIndicator createdAt(); // "标注时间"
} // namespace MarkNoteSearchResultSortIndicators

// The date every record shows under the placeholder column: 1 January of year 0, local
// midnight.
qint64 fakeSortPlaceholderDate();

// The sort table of each kind of list, built on first use and kept for the whole run.
namespace SortTables {
SupportedSortOptions<Article> &unreadArticleList();       // "unread"
SupportedSortOptions<Article> &historyArticleList();      // "history"
SupportedSortOptions<Article> &favouritedArticleList();   // "favourited"
SupportedSortOptions<Article> &withMarkNoteArticleList(); // "withMarkNote"
SupportedSortOptions<Article> &recycledArticleList();     // "recyclebin"
SupportedSortOptions<FoundArticle> &searchArticleList();  // "search_article"
SupportedSortOptions<MarkNote> &markNoteList();           // "marknote_all"
SupportedSortOptions<MarkNoteSearchResult> &searchMarkNoteList(); // "search_marknote"
} // namespace SortTables
