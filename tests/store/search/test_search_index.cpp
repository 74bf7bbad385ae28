#include "search_fixture.h"

#include "db/article_db.h"
#include "db/article_search_index.h"
#include "sql/bigram_tokenizer.h"
#include "store/search/search_engine.h"
#include "store/search/search_result_delegates.h"

#include <QFile>
#include <QTest>

namespace {

// What a search shows: ids in order with their scores.
QList<std::pair<qint64, int>> shownOf(const QList<FoundArticle> &found)
{
    QList<std::pair<qint64, int>> out;
    for (const FoundArticle &r : found)
        out.append({r.id, r.score});
    return out;
}

QList<std::pair<qint64, int>> shownOf(const QList<ArticleSearchResult> &results)
{
    QList<std::pair<qint64, int>> out;
    for (const ArticleSearchResult &r : results)
        out.append({*r.article.id, r.score()});
    return out;
}

// The snippets of the rows as the result list shows them, each row read when it is shown.
QList<HighlightedText> snippetsOf(ArticleSearchDelegates &shown)
{
    QList<HighlightedText> out;
    for (int row = 0; row < shown.count(); ++row)
        out.append(shown.snippetAt(row));
    return out;
}

// The same for rows matched whole, text and all.
QList<HighlightedText> snippetsOf(QList<ArticleSearchResult> &results)
{
    QList<HighlightedText> out;
    for (ArticleSearchResult &r : results)
        out.append(r.shownSnippet());
    return out;
}

FoundArticle foundOf(const ArticleSearchResult &r)
{
    return {*r.article.id, r.article.createdAt.value_or(0), r.article.lastReadAt, r.article.titlePinYin, r.score()};
}

const QString kCategory = QStringLiteral("cat-river");

// A small library of mixed Chinese and Latin texts, punctuation, a character outside the basic
// plane, summaries, custom titles, a category, the recycle bin and a deleted row.
void fillLibrary(SearchFixture &fx)
{
    const QStringList texts{
        QStringLiteral("城市在河流两岸慢慢长大，洪水之后重新安排街道。"),
        QStringLiteral("Qt and QCoro make asynchronous code readable; C++20 coroutines."),
        QStringLiteral("读书的方法：先读目录，再读序言。书是最好的老师。"),
        QStringLiteral("The RIVER runs through the city, rivers everywhere."),
        QStringLiteral("表情 😀 在文本里，还有 a.b 与 axb 的区别。"),
        QStringLiteral("山间小记：雨后的山路，河水上涨。"),
        QStringLiteral("Mixed 中英 text: SQLite FTS5 索引与全文搜索。"),
        QStringLiteral("x"),
    };
    for (int i = 0; i < 40; ++i) {
        SearchFixture::Row row;
        row.title = QStringLiteral("第 %1 篇 ").arg(i) + (i % 3 == 0 ? QStringLiteral("河流") : QStringLiteral("Notes"));
        row.html = QStringLiteral("<p>") + texts.at(i % texts.size()).toHtmlEscaped() + QStringLiteral("</p><p>") +
                    texts.at((i * 7 + 3) % texts.size()).toHtmlEscaped() + QStringLiteral("</p>");
        row.summary = i % 4 == 0 ? QStringLiteral("摘要：城市与书 Qt") : QString();
        row.createdAt = 1'000 + i;
        if (i % 5 == 0) {
            row.favouriteType = 0;
            row.categories = {kCategory};
        }
        if (i % 11 == 0)
            row.recycleState = 1;
        if (i % 9 == 0)
            row.customTitle = QStringLiteral("自定义 City 标题");
        if (i == 17) {
            // Far more matches than its snippet keeps: the score still counts them all.
            row.html = QStringLiteral("<p>") + QStringLiteral("城市的河流 River，").repeated(300) + QStringLiteral("</p>");
        }
        if (i == 19) {
            // The Kelvin sign matches "k" in the expression, and a long text without blanks
            // puts its first match far from the start.
            row.html = QStringLiteral("<p>5 \u212Ailo 的 qcoro，") + QStringLiteral("长文没有空格").repeated(200)
                       + QStringLiteral("读书的河流</p>");
        }
        const qint64 id = fx.insert(row);
        if (i == 13)
            SessionDb::handle().execute(QStringLiteral("UPDATE article SET deletedAt = 5 WHERE id = ?"), {id});
    }
}

struct Case {
    const char *name;
    QString query;
    int fields = SearchFields::kAll;
    bool byCategory = false;
    int recycleState = 0;
};

QList<Case> cases()
{
    return {
        {"one CJK character", QStringLiteral("河")},
        {"two CJK characters", QStringLiteral("河流")},
        {"three CJK characters", QStringLiteral("读书的")},
        {"mixed case Latin", QStringLiteral("qT")},
        {"Latin word", QStringLiteral("River")},
        {"punctuation", QStringLiteral("a.b")},
        {"plus signs", QStringLiteral("C++20")},
        {"quote in a word", QStringLiteral("\"x")},
        {"outside the basic plane", QStringLiteral("😀")},
        {"several words", QStringLiteral("城市 sqlite 老师")},
        {"a letter the Kelvin sign matches", QStringLiteral("KILO")},
        {"alternatives keep their meaning", QStringLiteral("qcoro|山路")},
        {"title only", QStringLiteral("city"), SearchFields::kTitle},
        {"summary only", QStringLiteral("城市"), SearchFields::kSummary},
        {"category filter", QStringLiteral("河流"), SearchFields::kAll, true},
        {"recycle bin", QStringLiteral("notes"), SearchFields::kAll, false, 1},
        {"no match", QStringLiteral("沙漠")},
        {"category alone", QString(), SearchFields::kAll, true},
        {"recycle bin alone", QString(), SearchFields::kAll, false, 1},
    };
}

QList<FoundArticle> find(const Case &c, bool useIndex)
{
    SearchEngine::ArticleRequest request;
    request.databasePath = SessionDb::handle().path();
    request.query = c.query;
    request.fields = c.fields;
    request.recycleState = c.recycleState;
    request.useIndex = useIndex;
    if (c.byCategory)
        request.filter.categories = QStringList{kCategory};
    return SearchEngine::findArticles(request);
}

void compareAll(const char *stage)
{
    for (const Case &c : cases()) {
        const QList<FoundArticle> indexed = find(c, true);
        const QList<FoundArticle> scanned = find(c, false);
        if (shownOf(indexed) != shownOf(scanned))
            QFAIL(qPrintable(QStringLiteral("%1, %2: %3 found through the index, %4 by matching every article")
                                 .arg(QString::fromLatin1(stage), QString::fromLatin1(c.name))
                                 .arg(indexed.size())
                                 .arg(scanned.size())));
    }
}

// What one pass over the whole library in id order, sorted afterwards, shows.
QList<ArticleSearchResult> findInOnePass(const Case &c)
{
    SearchKeyword keyword;
    keyword.build(c.query);
    ArticleDB::SearchFilter filter;
    if (c.byCategory)
        filter.categories = QStringList{kCategory};
    QList<ArticleSearchResult> found;
    for (Article &article : ArticleDB::getListForSearch(filter, c.recycleState)) {
        ArticleSearchResult result;
        result.article = std::move(article);
        if (!c.query.isEmpty()) {
            result.makeSearchMatches(c.fields, keyword);
            if (!result.hasMatched())
                continue;
        }
        found.append(std::move(result));
    }
    const ArticleSearchResultSortIndicator column = SearchEngine::articleColumn(c.query);
    std::stable_sort(found.begin(), found.end(), [&column](const ArticleSearchResult &a, const ArticleSearchResult &b) {
        return column.reversedComparer(foundOf(a), foundOf(b)) < 0;
    });
    return found;
}

} // namespace

class TestSearchIndex : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void testTokensAreFoldedPairsWithoutBlanks()
    {
        QCOMPARE(BigramTokenizer::tokensOf(QStringLiteral("QtQ")), (QStringList{QStringLiteral("qt"), QStringLiteral("tq")}));
        QCOMPARE(BigramTokenizer::tokensOf(QStringLiteral("河流河流")), (QStringList{QStringLiteral("河流"), QStringLiteral("流河")}));
        QCOMPARE(BigramTokenizer::tokensOf(QStringLiteral("a😀")), QStringList{QStringLiteral("a😀")});
        QVERIFY(BigramTokenizer::tokensOf(QStringLiteral("河")).isEmpty());
        QVERIFY(!SearchEngine::indexMatch(QStringLiteral("河"), SearchFields::kAll));
        QVERIFY(!SearchEngine::indexMatch(QStringLiteral("ab ^c"), SearchFields::kAll));
        QCOMPARE(*SearchEngine::indexMatch(QStringLiteral("Ab \"x"), SearchFields::kTitle | SearchFields::kContent),
                 QStringLiteral("{title content} : ((\"ab\") OR (\"\"\"x\"))"));
    }

    // A search read in chunks on several threads, each result keeping its snippet, not its text, shows
    // what one pass over every article shows, in the same order and with the same scores.
    void testChunkedSearchEqualsOnePass()
    {
        SearchFixture fx;
        fillLibrary(fx);
        for (const Case &c : cases()) {
            NotRecycledArticleSearchDelegates chunked(SearchEngine::articleColumn(c.query), c.query, c.fields, nullptr);
            chunked.setResults(find(c, true));
            QList<ArticleSearchResult> onePass = findInOnePass(c);
            QCOMPARE(shownOf(chunked.found()), shownOf(onePass));
            QCOMPARE(snippetsOf(chunked), snippetsOf(onePass));
            // A row read when shown has the matches the search scored it by.
            for (int row = 0; row < chunked.count(); ++row)
                QCOMPARE(chunked.resultAt(row).score(), chunked.found().at(row).score);
        }
        const Case longText{"long text", QStringLiteral("河流")};
        NotRecycledArticleSearchDelegates found(SearchEngine::articleColumn(longText.query), longText.query, longText.fields, nullptr);
        found.setResults(find(longText, true));
        QVERIFY(found.found().first().score >= 300);
        QCOMPARE(found.resultAt(0).score(), found.found().first().score);
        QVERIFY(!found.resultAt(0).article.contextText);
    }

    // A library deleted and made anew under the same name is searched anew, not through what a
    // search of the old one kept open.
    void testLibraryMadeAnewIsSearchedAnew()
    {
        SearchFixture fx;
        fx.insert({QStringLiteral("旧的河流"), QStringLiteral("<p>河流</p>")});
        const Case river{"river", QStringLiteral("河流")};
        QCOMPARE(find(river, true).size(), 1);
        const QString path = SessionDb::handle().path();
        SessionDb::close();
        for (const QString &suffix : {QString(), QStringLiteral("-wal"), QStringLiteral("-shm")})
            QFile::remove(path + suffix);
        SessionDb::initDatabase(path);
        fx.insert({QStringLiteral("新的河流"), QStringLiteral("<p>河流</p>")});
        fx.insert({QStringLiteral("又一条河流"), QStringLiteral("<p>河流</p>")});
        QCOMPARE(find(river, true).size(), 2);
    }

    // The index finds what matching every article finds, while it is being built, once built,
    // and after every kind of write.
    void testIndexAgreesWithFullScan()
    {
        SearchFixture fx;
        fillLibrary(fx);
        ArticleSearchIndex::reset(SessionDb::handle());
        compareAll("not indexed");
        ArticleSearchIndex::indexNextBatch(SessionDb::handle(), 7);
        ArticleSearchIndex::indexNextBatch(SessionDb::handle(), 7);
        QCOMPARE(ArticleSearchIndex::builtUpTo(SessionDb::handle()), qint64(14));
        // A write below and above the mark while the build is under way.
        SessionDb::handle().execute(QStringLiteral("UPDATE article SET contextText = '河流改道', title = 'QT 河' WHERE id IN (3, 30)"));
        compareAll("half indexed");
        while (!ArticleSearchIndex::indexNextBatch(SessionDb::handle(), 7)) {
        }
        QCOMPARE(ArticleSearchIndex::builtUpTo(SessionDb::handle()), ArticleSearchIndex::kComplete);
        compareAll("indexed");

        fx.insert({QStringLiteral("新文章 river"), QStringLiteral("<p>新的河流 a.b</p>"), QStringLiteral("Qt 摘要")});
        SessionDb::handle().execute(QStringLiteral("UPDATE article SET summary = '城市 qt', customTitle = 'River' WHERE id % 3 = 0"));
        SessionDb::handle().execute(QStringLiteral("UPDATE article SET contextText = NULL WHERE id = 8"));
        SessionDb::handle().execute(QStringLiteral("DELETE FROM article WHERE id = 12"));
        compareAll("after writes");
        // The index's own check: every entry matches what was handed to it.
        SessionDb::handle().execute(QStringLiteral("INSERT INTO article_search (article_search, rank) VALUES ('integrity-check', 0)"));
    }
};

QTEST_GUILESS_MAIN(TestSearchIndex)
#include "test_search_index.moc"
