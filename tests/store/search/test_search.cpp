/*
 * Checks article and mark note search from the panel down to the rows a list shows. Most tests
 * fill a SearchFixture library, start a SearchPanelController on a query and read back what it
 * published through the shared AppStateController. The search may still be running when
 * startSearch() returns, so a result has to be waited for until its state is Done. The remaining
 * tests call SearchEngine's ordering functions and ArticleSearchResult directly, with no library,
 * and compare them with a standard library sort or with an untouched copy.
 */
#include "search_fixture.h"

#include "store/lists/app_state_controller.h"
#include "store/search/search_engine.h"
#include "store/search/search_panel_controller.h"
#include "store/search/search_result_delegates.h"
#include "support/await_task.h"

#include <QTest>

namespace {

// Null while nothing is published, which the tests also use to see that a refused search left no
// result behind.
ShownListContent *shown()
{
    return AppStateController::instance()->searchResult();
}

// Null when there is no shown result or it is of another kind, such as mark notes. The outcome of
// the wait is dropped, so after a timeout the result comes back as it stands and the caller's
// comparisons have to notice.
ArticleSearchDelegates *shownArticles()
{
    auto *result = dynamic_cast<ArticleSearchDelegates *>(shown());
    if (result)
        (void)QTest::qWaitFor([result] { return result->state() == ShownListContent::State::Done; });
    return result;
}

// Goes through found() and not resultAt(), so that listing the ids reads no row; the test of rows
// read when shown depends on that.
QList<qint64> idsOf(const ArticleSearchDelegates &result)
{
    QList<qint64> ids;
    for (const FoundArticle &r : result.found())
        ids.append(r.id);
    return ids;
}

// A row of the ordering tests: its key, then its place in the input.
using KeyedRow = std::pair<int, int>;

// Keys of chunks: runs of equal keys within and across chunks, cut between parts, and empty chunks.
const QList<QList<QList<int>>> &chunkKeyCases()
{
    // The first case spreads each key over all three chunks, and the fourth has no chunk at all.
    // The last has runs long enough, such as the eight 1s at its end, for a cut into 2, 3 or 7
    // parts to fall inside one.
    static const QList<QList<QList<int>>> cases{
        {{3, 1, 2}, {2, 3, 1}, {1, 2, 3}},
        {{}, {5, 5, 5}, {}, {5}},
        {{0}},
        {},
        {{9, 7, 7, 7, 7, 4, 4, 1, 1, 1}, {7, 7, 4, 1}, {}, {9, 9, 4, 4, 4, 0}, {7, 1, 1, 1, 1, 1, 1, 1, 1}},
    };
    return cases;
}

QList<QList<KeyedRow>> keyedChunks(const QList<QList<int>> &keys)
{
    QList<QList<KeyedRow>> chunks;
    // Runs on from chunk to chunk, so no two rows are equal and comparing whole lists also checks
    // the order of ties. Keys {3, 1, 2} and {2, 3, 1} become (3,0) (1,1) (2,2) and (2,3) (3,4)
    // (1,5).
    int place = 0;
    for (const QList<int> &chunkKeys : keys) {
        QList<KeyedRow> chunk;
        for (int key : chunkKeys)
            chunk.append({key, place++});
        chunks.append(chunk);
    }
    return chunks;
}

// Has to be taken before the chunks are sorted, because the expected order is worked out from the
// rows as they came.
QList<KeyedRow> concatenated(const QList<QList<KeyedRow>> &chunks)
{
    QList<KeyedRow> whole;
    for (const QList<KeyedRow> &chunk : chunks)
        whole.append(chunk);
    return whole;
}

} // namespace

class TestSearch : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Runs after each test, when the test's own fixture is already gone. The controller is shared
    // by the whole process, so without this the next test would start with the old result, and
    // those that expect a null one would fail.
    void cleanup() { AppStateController::instance()->setSearchResult(QString(), nullptr); }

    // An empty query with no filter in force makes startSearch() answer false and leaves both the
    // history and the shown result untouched.
    void testNothingToSearchRecordsNothing()
    {
        SearchFixture fx;
        SearchPanelController panel;
        QVERIFY(!panel.startSearch(QString()));
        // The include flag only counts in mode Any.
        panel.categoryFilter()->setIncludeNoValues(true);
        panel.categoryFilter()->setMode(ArrayMatch::All);
        QVERIFY(!panel.categoryFilter()->includeNoValues());
        QVERIFY(!panel.startSearch(QString()));
        QVERIFY(SearchHistoryProvider::instance()->list().isEmpty());
        QVERIFY(shown() == nullptr);
        // Mode All only masked the flag set above. Back in mode Any it counts again, and it is
        // enough to start a search without a query.
        panel.categoryFilter()->setMode(ArrayMatch::Any);
        QVERIFY(panel.categoryFilter()->includeNoValues());
        QVERIFY(panel.startSearch(QString()));
    }

    // A match in the title or the summary counts 2, one in the text counts 1. The first article
    // has one in the title and three in the text, 2 + 3 = 5; the second has two in the summary, 2
    // * 2 = 4. The two articles with a single match in the text tie at 1, and the higher id comes
    // first.
    void testScoresOrderAndTiesByID()
    {
        SearchFixture fx;
        const qint64 five = fx.insert({QStringLiteral("河流 之城"), QStringLiteral("<p>河流 河流</p><p>河流</p>")});
        const qint64 four = fx.insert({QStringLiteral("山"), QStringLiteral("<p>无关</p>"), QStringLiteral("河流与河流")});
        const qint64 tieLow = fx.insert({QStringLiteral("一"), QStringLiteral("<p>河流</p>")});
        const qint64 tieHigh = fx.insert({QStringLiteral("二"), QStringLiteral("<p>河流</p>")});
        fx.insert({QStringLiteral("无"), QStringLiteral("<p>沙漠</p>")});
        SearchPanelController panel;
        QVERIFY(panel.startSearch(QStringLiteral("河流")));
        QCOMPARE(AppStateController::instance()->name(), QStringLiteral("包含\"河流\"的文章"));
        ArticleSearchDelegates *result = shownArticles();
        QVERIFY(result);
        QCOMPARE(idsOf(*result), (QList<qint64>{five, four, tieHigh, tieLow}));
        QCOMPARE(result->resultAt(0).score(), 5);
        QCOMPARE(result->resultAt(1).score(), 4);
        // The summary matched, so the snippet shows it although the text did not.
        QCOMPARE(SearchHighlight::plainText(result->snippetAt(1)), QStringLiteral("河流与河流"));
        QCOMPARE(SearchHistoryProvider::instance()->list().first().name, QStringLiteral("河流"));
    }

    // The first article has the word only in its title, so it must drop out. The second has it in
    // the summary as "ABC", which also shows that case is ignored.
    void testOnlyTheChosenFieldsAreSearched()
    {
        SearchFixture fx;
        fx.insert({QStringLiteral("abc 在标题"), QStringLiteral("<p>正文</p>"), QStringLiteral("摘要")});
        const qint64 inSummary = fx.insert({QStringLiteral("标题"), QStringLiteral("<p>正文 abc</p>"), QStringLiteral("摘要 ABC")});
        SearchPanelController panel;
        panel.options()->setSearchTitle(false);
        panel.options()->setSearchContent(false);
        QCOMPARE(panel.options()->fields(), SearchFields::kSummary);
        QVERIFY(panel.startSearch(QStringLiteral("abc")));
        ArticleSearchDelegates *result = shownArticles();
        QCOMPARE(idsOf(*result), QList<qint64>{inSummary});
        // The text does contain the word, but a field that was not searched has no match list at
        // all. That differs from a searched field without matches, whose list is there and empty.
        QVERIFY(!result->resultAt(0).contentMatches);
        QVERIFY(!result->resultAt(0).titleMatches);
    }

    // Each of the two articles that must stay out differs from the wanted one in a single value
    // besides its title: the recycle state is 0, or the value before it is -1 instead of 0.
    void testRecycleBinAndCategoryFilter()
    {
        SearchFixture fx;
        const QString category = QStringLiteral("cat-1");
        const qint64 recycled = fx.insert({QStringLiteral("旧"), QStringLiteral("<p>x</p>"), {}, 0, 1, {category}});
        fx.insert({QStringLiteral("新"), QStringLiteral("<p>x</p>"), {}, 0, 0, {category}});
        fx.insert({QStringLiteral("未收藏"), QStringLiteral("<p>x</p>"), {}, -1, 1, {category}});
        SearchPanelController panel;
        panel.options()->setSearchType(SearchType::RecycleBin);
        panel.categoryFilter()->addOrRemove(category);
        QVERIFY(panel.startSearch(QString()));
        QCOMPARE(AppStateController::instance()->name(), QStringLiteral("搜索回收站"));
        ArticleSearchDelegates *result = shownArticles();
        QVERIFY(result->recycled());
        QCOMPARE(idsOf(*result), QList<qint64>{recycled});
        // An empty query records nothing.
        QVERIFY(SearchHistoryProvider::instance()->list().isEmpty());
    }

    // Each match counts 1, whether in the marked text or in the note: "x" with the note "x 和 X"
    // gives 1 + 2 = 3, and "x 与 x" without a note gives 2.
    void testMarkNoteScoreAndFieldsIgnored()
    {
        SearchFixture fx;
        const QString article = fx.uuidOf(fx.insert({QStringLiteral("文章"), QStringLiteral("<p>t</p>")}));
        const qint64 two = fx.addMark(article, QStringLiteral("x 与 x"), QString());
        const qint64 three = fx.addMark(article, QStringLiteral("x"), QStringLiteral("x 和 X"));
        fx.addMark(article, QStringLiteral("无"), QStringLiteral("无"));
        SearchPanelController panel;
        panel.options()->setSearchType(SearchType::MarkNote);
        // Fields apply to articles only. If they were followed here, a title-only search would
        // find neither mark.
        panel.options()->setFields(SearchFields::kTitle);
        QVERIFY(panel.startSearch(QStringLiteral("x")));
        QCOMPARE(AppStateController::instance()->name(), QStringLiteral("包含\"x\"的标注"));
        auto *result = dynamic_cast<MarkNoteSearchDelegates *>(shown());
        QVERIFY(result);
        QTRY_VERIFY(result->state() == ShownListContent::State::Done);
        QCOMPARE(result->count(), 2);
        QCOMPARE(*result->resultAt(0).markNote.id, three);
        QCOMPARE(result->resultAt(0).score(), 3);
        QCOMPARE(*result->resultAt(1).markNote.id, two);
        // The title comes from the article the mark belongs to; addMark() was given only its uuid.
        QCOMPARE(result->resultAt(0).markNote.title, QStringLiteral("文章"));
        awaitTask(result->removeByIDs({three}));
        QCOMPARE(result->count(), 1);
    }

    // The query is read as a regular expression, and "{2}" is a quantifier with nothing before it
    // to repeat, so it cannot be built.
    void testBrokenKeyword()
    {
        SearchFixture fx;
        fx.insert({QStringLiteral("a"), QStringLiteral("<p>a</p>")});
        SearchPanelController panel;
        // Articles: nothing is published and the shown result stays.
        QVERIFY(!panel.startSearch(QStringLiteral("{2}")));
        QVERIFY(shown() == nullptr);
        // Mark notes: the result is published and fails, which lists nothing.
        panel.options()->setSearchType(SearchType::MarkNote);
        QVERIFY(panel.startSearch(QStringLiteral("{2}")));
        auto *result = dynamic_cast<MarkNoteSearchDelegates *>(shown());
        // A failed search also ends in state Done, so failed() has to be asked to tell it from one
        // that found nothing.
        QTRY_VERIFY(result->state() == ShownListContent::State::Done);
        QVERIFY(result->failed());
        QCOMPARE(result->count(), 0);
        QCOMPARE(SearchHistoryProvider::instance()->list().size(), 1);
    }

    // An edit through the result matches the row again but does not drop it, even when nothing
    // matches any more.
    void testEditedArticleStaysListedWithoutHighlight()
    {
        SearchFixture fx;
        const qint64 id = fx.insert({QStringLiteral("标题"), QStringLiteral("<p>hello river</p>"), QStringLiteral("river 摘要")});
        SearchPanelController panel;
        QVERIFY(panel.startSearch(QStringLiteral("river")));
        ArticleSearchDelegates *result = shownArticles();
        QCOMPARE(result->count(), 1);
        // A snippet is a list of pieces, each with a flag for highlighting. More than one piece
        // means that a match split the text; after the edit a single plain piece is left.
        QVERIFY(result->snippetAt(0).size() > 1);
        const std::optional<Article> changed = awaitTask(result->updateObjectByID(id, [](Article &a) {
            a.contextText = QStringLiteral("hello lake");
            a.summary.clear();
        }));
        QVERIFY(changed);
        QCOMPARE(result->count(), 1);
        QVERIFY(!result->resultAt(0).summaryMatches);
        QVERIFY(result->resultAt(0).contentMatches->isEmpty());
        QCOMPARE(result->snippetAt(0), (HighlightedText{{QStringLiteral("hello lake"), false}}));
        // An id that is not in the result gives an empty optional, and the change is not reported
        // as done.
        QVERIFY(!awaitTask(result->updateObjectByID(id + 100, [](Article &) {})));
    }

    // A found row is read when it is first asked for, with the rows after it; an article deleted
    // since the search keeps its row, with what the search found of it.
    void testRowsAreReadWhenShownAndAGoneArticleKeepsItsRow()
    {
        SearchFixture fx;
        const qint64 three = fx.insert({QStringLiteral("river river"), QStringLiteral("<p>river</p>")});
        const qint64 two = fx.insert({QStringLiteral("river"), QStringLiteral("<p>lake</p>")});
        const qint64 one = fx.insert({QStringLiteral("lake"), QStringLiteral("<p>river</p>")});
        SearchPanelController panel;
        QVERIFY(panel.startSearch(QStringLiteral("river")));
        ArticleSearchDelegates *result = shownArticles();
        QCOMPARE(idsOf(*result), (QList<qint64>{three, two, one}));
        // Has to be checked before any title, snippet or resultAt() is asked for, since those read
        // the row.
        QVERIFY(!result->isRowRead(0) && !result->isRowRead(2));
        // Marks the article as deleted after the search found it but before its row is read, which
        // is the gap this test is about.
        SessionDb::handle().execute(QStringLiteral("UPDATE article SET deletedAt = 1 WHERE id = ?"), {two});

        QCOMPARE(result->titleAt(0), QStringLiteral("river river"));
        QVERIFY(result->isRowRead(2));
        QCOMPARE(result->resultAt(0).score(), 5);
        QCOMPARE(result->resultAt(1).article.id, two);
        // With the article gone there is no title to show. Its id and its score of 2, one title
        // match, are still known from the search.
        QVERIFY(result->titleAt(1).isEmpty());
        QCOMPARE(result->found().at(1).score, 2);
        QCOMPARE(result->count(), 3);
    }

    // An update that leaves the text alone keeps the score and the snippet, which a result
    // without its text could not work out again.
    void testUpdateOfOtherFieldsKeepsTheScore()
    {
        SearchFixture fx;
        // The title gives 2 and the 200 repeats give one each, so the score is 202, far more
        // matches than a short snippet could account for.
        const qint64 id = fx.insert({QStringLiteral("河流"), QStringLiteral("<p>") + QStringLiteral("两岸的河流，").repeated(200) + QStringLiteral("</p>")});
        SearchPanelController panel;
        QVERIFY(panel.startSearch(QStringLiteral("河流")));
        ArticleSearchDelegates *result = shownArticles();
        QCOMPARE(result->count(), 1);
        const int score = result->resultAt(0).score();
        QCOMPARE(score, 202);
        const HighlightedText snippet = result->snippetAt(0);
        QVERIFY(awaitTask(result->updateObjectByID(id, [](Article &a) { a.read = 1; })));
        QCOMPARE(result->resultAt(0).score(), score);
        QCOMPARE(result->snippetAt(0), snippet);
        // The new title has no match, so exactly the title's 2 points go and the 200 of the text
        // stay.
        QVERIFY(awaitTask(result->updateObjectByID(id, [](Article &a) { a.title = QStringLiteral("别的"); })));
        QCOMPARE(result->resultAt(0).score(), score - 2);
    }

    // Sorting and merging sorted chunks keep equal rows in the order they came, earlier chunks first.
    void testMergedChunksOrderAsOneStableSort()
    {
        // Compares by key alone, and the last function gives 0 for each row, so nothing here tells
        // rows with equal keys apart. Their order then shows whether the sort and the merge are
        // stable.
        const ColumnSortIndicator<KeyedRow> byKey(QStringLiteral("key"), QString(),
                                                  [](const KeyedRow &a, const KeyedRow &b) { return threeWay(a.first, b.first); },
                                                  [](const KeyedRow &) { return qint64(0); });
        for (const QList<QList<int>> &keys : chunkKeyCases()) {
            QList<QList<KeyedRow>> chunks = keyedChunks(keys);
            QList<KeyedRow> whole = concatenated(chunks);
            for (QList<KeyedRow> &chunk : chunks)
                SearchEngine::sortDescending(chunk, byKey);
            std::stable_sort(whole.begin(), whole.end(), [](const KeyedRow &a, const KeyedRow &b) { return a.first > b.first; });
            // The number of parts only divides the work and must not show in the outcome. The same
            // chunks are merged four times, so a merge has to leave them as they were.
            for (int parts : {1, 2, 3, 7})
                QCOMPARE(SearchEngine::mergeDescending(chunks, byKey, parts), whole);
        }
    }

    // Rows placed by score come out as sorting them by descending score, then the later row
    // first, would order them; a score too large to count places by is left to sorting.
    void testPlacingByScoreOrdersByRelevance()
    {
        const auto score = [](const KeyedRow &row) { return row.first; };
        for (const QList<QList<int>> &keys : chunkKeyCases()) {
            const QList<QList<KeyedRow>> chunks = keyedChunks(keys);
            QList<KeyedRow> whole = concatenated(chunks);
            // Pairs compare by key and then by place, so ">" puts the later of two equal keys
            // first. The first case begins (3,8) (3,4) (3,0), where the stable merge above would
            // begin (3,0) (3,4) (3,8).
            std::sort(whole.begin(), whole.end(), [](const KeyedRow &a, const KeyedRow &b) { return a > b; });
            for (int parts : {1, 2, 3, 7}) {
                // A new copy for each count of parts, as the call may use up the chunks it is
                // given.
                QList<QList<KeyedRow>> placed = chunks;
                QCOMPARE(SearchEngine::byDescendingKeyLaterFirst(placed, score, parts), std::optional<QList<KeyedRow>>(whole));
            }
        }
        QList<QList<KeyedRow>> tooLarge{{{1, 0}, {100'000, 1}}};
        QVERIFY(!SearchEngine::byDescendingKeyLaterFirst(tooLarge, score));
        // A refusal must leave the rows in place, because the caller still has to sort them.
        QCOMPARE(tooLarge.at(0).size(), 2);
    }

    // A found article that lets its plain text go keeps its snippet and its score.
    void testResultWithoutTextKeepsSnippetAndScore()
    {
        QString longText;
        // "Needle" follows the repeats 7, 57 and so on up to 357, which makes 8 matches, the first
        // well into the text. "城" is in each of the 400 repeats, and "沙漠" is in none.
        for (int i = 0; i < 400; ++i)
            longText += QStringLiteral("城市的河流两岸 ") + (i % 50 == 7 ? QStringLiteral("Needle ") : QString());
        const QStringList queries{QStringLiteral("needle"), QStringLiteral("城"), QStringLiteral("沙漠")};
        // Each emoji takes two UTF-16 units, so 400 units come before the match in the last text,
        // and a snippet cut at an odd place would split a character.
        const QStringList texts{longText, QStringLiteral("短文 needle"), QString(QStringLiteral("😀").repeated(200) + QStringLiteral("needle"))};
        for (const QString &query : queries) {
            for (const QString &text : texts) {
                SearchKeyword keyword;
                QVERIFY(keyword.build(query));
                ArticleSearchResult whole;
                whole.article.contextText = text;
                whole.makeSearchMatches(SearchFields::kAll, keyword);
                ArticleSearchResult kept = whole;
                kept.keepContentSnippetOnly();
                QVERIFY(!kept.article.contextText);
                QCOMPARE(kept.score(), whole.score());
                QCOMPARE(kept.hasMatched(), whole.hasMatched());
                QCOMPARE(kept.shownSnippet(), whole.shownSnippet());
            }
        }
    }

    // By relevance the older article leads with 2 * 2 + 1 = 5 against 2. By descending creation
    // time, 20 before 10, the order turns round, so the two sorts cannot be mistaken for each
    // other.
    void testResortAndAllIDs()
    {
        SearchFixture fx;
        const qint64 older = fx.insert({QStringLiteral("b b"), QStringLiteral("<p>b</p>"), {}, -1, 0, {}, {}, 10});
        const qint64 newer = fx.insert({QStringLiteral("b"), QStringLiteral("<p>x</p>"), {}, -1, 0, {}, {}, 20});
        SearchPanelController panel;
        QVERIFY(panel.startSearch(QStringLiteral("b")));
        ArticleSearchDelegates *result = shownArticles();
        QCOMPARE(awaitTask(result->getAllID()), (QList<qint64>{older, newer}));
        result->resort(ArticleSearchResultSortIndicators::createdAt(), true);
        QCOMPARE(idsOf(*result), (QList<qint64>{newer, older}));
        QCOMPARE(result->dateAt(0), qint64(20));
    }
};

// Needs only a core application, since nothing here opens a window. The moc file is included below
// because the class with Q_OBJECT is declared in this source file.
QTEST_GUILESS_MAIN(TestSearch)
#include "test_search.moc"
