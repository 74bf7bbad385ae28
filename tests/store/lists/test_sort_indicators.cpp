/*
 * Checks how lists are ordered and how the chosen order is kept. The first tests look at single
 * indicators, which pair a label with a column, a comparer and a date, and at the tables that
 * group them for each list. The middle ones follow a choice from saveSortOption() to the
 * preference text and back through currentSortOption(), including the cache in between and its
 * link to the account. The last ones cover search results, ordered by score, and the placeholder
 * indicator. Tests that save a choice build their own table, so the shared ones in SortTables are
 * left alone.
 */
#include "prefs/preference.h"
#include "store/lists/sort_tables.h"
#include "support/test_env.h"
#include "prefs/list_settings.h"

#include <QTest>

#include <algorithm>
#include <memory>

namespace {

// Sets only the fields that the comparers under test read; the rest keep their defaults.
Article articleWith(qint64 id, qint64 createdAt, const QString &pinyin = {})
{
    Article a;
    a.id = id;
    a.createdAt = createdAt;
    a.titlePinYin = pinyin;
    return a;
}

// Only the number of matches matters for the score, so the lists are filled with
// default-constructed entries. Passing std::nullopt leaves summaryMatches unset, which is not the
// same as an empty list.
ArticleSearchResult resultWith(qint64 id, int contentMatches, int titleMatches, std::optional<int> summaryMatches)
{
    ArticleSearchResult r;
    r.article.id = id;
    r.contentMatches = QList<SearchMatch>(contentMatches);
    r.titleMatches = QList<SearchMatch>(titleMatches);
    if (summaryMatches)
        r.summaryMatches = QList<SearchMatch>(*summaryMatches);
    return r;
}

// Joins label and column into one text, so a single list comparison checks both and their order.
QStringList labelsOf(const SupportedSortOptions<Article> &table)
{
    QStringList out;
    for (const ArticleSortIndicator &i : table.list())
        out.append(i.label() + u'/' + i.column());
    return out;
}

} // namespace

// Preferences are shared through static functions, so the tests depend on init() to give each of
// them a fresh environment and the default account.
class TestSortIndicators : public QObject
{
    Q_OBJECT
private:
    std::unique_ptr<TestEnv> m_env;

private Q_SLOTS:
    void init()
    {
        // The environment comes first, since the two Preference calls after it are meant to work
        // inside it.
        m_env = std::make_unique<TestEnv>();
        Preference::changeAccount(QString(), false);
        Preference::init();
    }
    void cleanup() { m_env.reset(); }

    void testOrderByTextAndSameness()
    {
        QCOMPARE(ArticleSortIndicators::kindUpdatedAt().orderBy(true), QStringLiteral("kindUpdatedAt DESC"));
        QCOMPARE(ArticleSortIndicators::createdAt().orderBy(false), QStringLiteral("createdAt ASC"));
        QCOMPARE(ArticleSortIndicators::createdAt().toString(), QStringLiteral("ColumnSortIndicator(创建时间, createdAt)"));
        // Same column as createdAt() but another label. The two must not count as the same, so
        // comparing columns alone would not be enough for isSame().
        const ArticleSortIndicator sameColumnOtherLabel(
            QStringLiteral("其他"), QStringLiteral("createdAt"), [](const Article &, const Article &) { return 0; },
            [](const Article &) { return qint64(0); });
        QVERIFY(!ArticleSortIndicators::createdAt().isSame(sameColumnOtherLabel));
        QVERIFY(ArticleSortIndicators::createdAt().isSame(ArticleSortIndicators::createdAt()));
    }

    void testComparersGiveMinusOneZeroOneAndReverse()
    {
        const ArticleSortIndicator byTime = ArticleSortIndicators::createdAt();
        const Article older = articleWith(1, 100), newer = articleWith(2, 5000);
        QCOMPARE(byTime.compare(older, newer), -1);
        QCOMPARE(byTime.compare(newer, older), 1);
        QCOMPARE(byTime.compare(older, older), 0);
        // The reversed comparer flips the sign, so the older article now comes after the newer
        // one. Equal articles stay at 0.
        QCOMPARE(byTime.reversedComparer(older, newer), 1);
        QCOMPARE(byTime.reversedComparer(older, older), 0);

        // Code-unit order: upper case before lower case, whatever the distance.
        const ArticleSortIndicator byTitle = ArticleSortIndicators::titlePinyin();
        // "Z" is code unit 90 and "a" is 97, so "Zebra" comes first, and the result is -1 rather
        // than the difference of -7. The creation times 9 and 1 point the other way and must not
        // matter.
        QCOMPARE(byTitle.compare(articleWith(1, 9, QStringLiteral("Zebra")), articleWith(2, 1, QStringLiteral("apple"))), -1);
        // The title order shows the creation time.
        QCOMPARE(byTitle.date(articleWith(1, 777, QStringLiteral("x"))), qint64(777));
    }

    // The order inside each list is checked too, not just which columns are present.
    void testTablesHoldTheirColumnsInOrder_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QStringList>("columns");
        QTest::newRow("unread") << "unread" << QStringList{"入列时间/kindUpdatedAt", "阅读时间/lastReadAt"};
        QTest::newRow("history") << "history" << QStringList{"创建时间/createdAt", "阅读时间/lastReadAt", "标题/titlePinyin"};
        QTest::newRow("favourited") << "favourited"
                                    << QStringList{"收藏时间/favouriteAt", "创建时间/createdAt", "阅读时间/lastReadAt", "标题/titlePinyin"};
        QTest::newRow("withMarkNote") << "withMarkNote" << QStringList{"创建时间/createdAt", "阅读时间/lastReadAt", "标题/titlePinyin"};
        QTest::newRow("recyclebin") << "recyclebin"
                                    << QStringList{"删除时间/recycleStateUpdatedAt", "创建时间/createdAt", "阅读时间/lastReadAt", "标题/titlePinyin"};
    }
    void testTablesHoldTheirColumnsInOrder()
    {
        QFETCH(QString, key);
        QFETCH(QStringList, columns);
        SupportedSortOptions<Article> *tables[] = {&SortTables::unreadArticleList(), &SortTables::historyArticleList(),
                                                   &SortTables::favouritedArticleList(), &SortTables::withMarkNoteArticleList(),
                                                   &SortTables::recycledArticleList()};
        // Looked up by listKey(), so a table whose key had changed would fail the next check even
        // if its columns were right.
        const auto table = std::find_if(std::begin(tables), std::end(tables), [&](auto *t) { return t->listKey() == key; });
        // QVERIFY leaves the function when it fails, which keeps the end iterator from being
        // dereferenced below.
        QVERIFY(table != std::end(tables));
        QCOMPARE(labelsOf(**table), columns);
    }

    void testOtherTables()
    {
        QStringList search;
        for (const auto &i : SortTables::searchArticleList().list())
            search.append(i.label() + u'/' + i.column());
        // Relevance has no column, so its entry ends right after the slash.
        QCOMPARE(search, (QStringList{"默认/", "创建时间/createdAt", "阅读时间/lastReadAt", "标题/titlePinyin"}));
        QCOMPARE(SortTables::searchArticleList().listKey(), QStringLiteral("search_article"));
        QStringList marks;
        for (const auto &i : SortTables::markNoteList().list())
            marks.append(i.label() + u'/' + i.column());
        QCOMPARE(marks, (QStringList{"标注时间/createdAt", "笔记时间/fNoteUpdatedAt"}));
        QCOMPARE(SortTables::markNoteList().listKey(), QStringLiteral("marknote_all"));
    }

    // What a saved value reads back as, in a fresh "history" table.
    void testCurrentSortOptionReadsTheSavedValue_data()
    {
        QTest::addColumn<QVariant>("saved");
        QTest::addColumn<QString>("column");
        QTest::addColumn<bool>("descending");
        // Without a saved value the table falls back on createdAt, newest first.
        QTest::newRow("nothing saved") << QVariant() << "createdAt" << true;
        QTest::newRow("empty text") << QVariant(QString()) << "createdAt" << true;
        QTest::newRow("ascending") << QVariant(QStringLiteral("lastReadAt")) << "lastReadAt" << false;
        QTest::newRow("descending") << QVariant(QStringLiteral("-lastReadAt")) << "lastReadAt" << true;
        // The column and the direction are read separately: an unknown column falls back on
        // createdAt, but the leading minus still counts. The next row has no minus and so becomes
        // createdAt ascending.
        QTest::newRow("unknown column, descending") << QVariant(QStringLiteral("-gone")) << "createdAt" << true;
        QTest::newRow("unknown column, ascending") << QVariant(QStringLiteral("gone")) << "createdAt" << false;
        QTest::newRow("explicitly ascending") << QVariant(QStringLiteral("+lastReadAt")) << "lastReadAt" << false;
    }
    void testCurrentSortOptionReadsTheSavedValue()
    {
        QFETCH(QVariant, saved);
        QFETCH(QString, column);
        QFETCH(bool, descending);
        // Skipping the call keeps "nothing saved" apart from "empty text", which really does write
        // a value.
        if (saved.isValid())
            ListSettings::sortOption(QStringLiteral("history")).set(saved.toString());
        // A table of its own, because a table caches its choice. The shared one would carry the
        // first row's answer into the rows after it.
        SupportedSortOptions<Article> table(QStringLiteral("history"), SortTables::historyArticleList().list());
        const ActivedSortOption<Article> option = table.currentSortOption();
        QCOMPARE(option.indicator.column(), column);
        QCOMPARE(option.descending, descending);
    }

    void testSavingCachesAndWritesTheSettingValue()
    {
        SupportedSortOptions<Article> table(QStringLiteral("history"), SortTables::historyArticleList().list());
        // Read once before saving so that the cache is already filled; saveSortOption() then has
        // to replace it as well as write the preference.
        QCOMPARE(table.currentSortOption().indicator.column(), QStringLiteral("createdAt"));
        table.saveSortOption({ArticleSortIndicators::lastReadAt(), true});
        // The preference key is "sort_option_" followed by the list key, and a leading minus marks
        // descending.
        QCOMPARE(Preference::getString(QStringLiteral("sort_option_history")), QStringLiteral("-lastReadAt"));
        QCOMPARE(table.currentSortOption().indicator.column(), QStringLiteral("lastReadAt"));
        // The cache holds: a change of the preference from elsewhere is not seen.
        Preference::setString(QStringLiteral("sort_option_history"), QStringLiteral("titlePinyin"));
        QCOMPARE(table.currentSortOption().indicator.column(), QStringLiteral("lastReadAt"));
    }

    // Relevance has no column name; both of its directions survive a restart (a fresh table).
    void testRelevanceKeepsItsDirectionOverARestart()
    {
        SupportedSortOptions<FoundArticle> table(QStringLiteral("search_article"), SortTables::searchArticleList().list());
        table.saveSortOption({ArticleSearchResultSortIndicators::relevance(), true});
        // The minus sign is followed by the column name, which relevance lacks, so the sign alone
        // remains.
        QCOMPARE(Preference::getString(QStringLiteral("sort_option_search_article")), QStringLiteral("-"));
        // The table used for saving would answer from its cache. Only a new one has to read the
        // stored text.
        SupportedSortOptions<FoundArticle> afterDescending(QStringLiteral("search_article"), SortTables::searchArticleList().list());
        QCOMPARE(afterDescending.currentSortOption().indicator.label(), QStringLiteral("默认"));
        QVERIFY(afterDescending.currentSortOption().descending);

        // The harder direction: a bare column name means ascending, but for relevance that would
        // be an empty text, which reads back as descending. Ascending must therefore be stored in
        // a form that differs from nothing saved.
        table.saveSortOption({ArticleSearchResultSortIndicators::relevance(), false});
        SupportedSortOptions<FoundArticle> afterAscending(QStringLiteral("search_article"), SortTables::searchArticleList().list());
        QCOMPARE(afterAscending.currentSortOption().indicator.label(), QStringLiteral("默认"));
        QVERIFY(!afterAscending.currentSortOption().descending);
        // A named column ascending is still written as the bare name.
        table.saveSortOption({ArticleSearchResultSortIndicators::lastReadAt(), false});
        QCOMPARE(Preference::getString(QStringLiteral("sort_option_search_article")), QStringLiteral("lastReadAt"));
    }

    // The cached choice belongs to one account: the next one starts with its own.
    void testAnAccountChangeDropsTheCachedChoice()
    {
        SupportedSortOptions<Article> table(QStringLiteral("history"), SortTables::historyArticleList().list());
        table.saveSortOption({ArticleSortIndicators::titlePinyin(), false});
        Preference::changeAccount(QStringLiteral("u1"), false);
        // Nothing was saved under u1, so the table gives the default and not the titlePinyin
        // choice it held a moment ago.
        QCOMPARE(table.currentSortOption().indicator.column(), QStringLiteral("createdAt"));
        QVERIFY(table.currentSortOption().descending);
        table.saveSortOption({ArticleSortIndicators::lastReadAt(), true});
        Preference::changeAccount(QString(), false);
        // Going back finds the first account's choice again, including its ascending direction, so
        // saving under u1 did not overwrite it.
        QCOMPARE(table.currentSortOption().indicator.column(), QStringLiteral("titlePinyin"));
        QVERIFY(!table.currentSortOption().descending);
        Preference::changeAccount(QStringLiteral("u1"), false);
        QCOMPARE(table.currentSortOption().indicator.column(), QStringLiteral("lastReadAt"));
        // Returns to the account that init() sets.
        Preference::changeAccount(QString(), false);
    }

    void testSearchScoreOrdersResults()
    {
        const auto relevance = ArticleSearchResultSortIndicators::relevance();
        // Three content matches and one title match give 5, while three summary matches alone give
        // 6. The result with fewer matches ranks higher, so the kind of match counts as well as
        // the number.
        const ArticleSearchResult fiveByText = resultWith(1, 3, 1, std::nullopt);
        const ArticleSearchResult sixBySummary = resultWith(2, 0, 0, 3);
        QCOMPARE(fiveByText.score(), 5);
        QCOMPARE(sixBySummary.score(), 6);
        QList<FoundArticle> results;
        // The sorted type is a small record with the article id and the score worked out
        // beforehand. The third result repeats the score of 6 to force a tie.
        for (const ArticleSearchResult &r : {fiveByText, sixBySummary, resultWith(9, 0, 0, 3)})
            results.append({*r.article.id, 0, 0, QString(), r.score()});
        // The reversed comparer gives descending order: ids 9 and 2 with score 6, then id 1 with
        // score 5. std::sort does not keep the order of equal elements, so the tie has to be
        // settled by the comparer itself.
        std::sort(results.begin(), results.end(),
                  [&](const auto &a, const auto &b) { return relevance.reversedComparer(a, b) < 0; });
        // More matches first; equal scores by the larger article id first.
        QCOMPARE(results.at(0).id, qint64(9));
        QCOMPARE(results.at(1).id, qint64(2));
        QCOMPARE(results.at(2).id, qint64(1));
    }

    // Even two equal objects compare as 1, so the result says nothing about which is greater.
    // Label and column are empty, which leaves this indicator nothing to sort a query by.
    void testFakeIndicatorComparesEveryPairAsOne()
    {
        const auto fake = fakeColumnSortIndicator<MarkNote>(fakeSortPlaceholderDate());
        QCOMPARE(fake.compare(MarkNote(), MarkNote()), 1);
        QVERIFY(fake.label().isEmpty() && fake.column().isEmpty());
        // fromMSecsSinceEpoch() gives local time, so the placeholder has to be midnight in the
        // local zone. QDate has no year 0, and -1 is the year just before year 1.
        const QDateTime placeholder = QDateTime::fromMSecsSinceEpoch(fake.date(MarkNote()));
        QCOMPARE(placeholder.date(), QDate(-1, 1, 1));
        QCOMPARE(placeholder.time(), QTime(0, 0));
    }
};

// Needs no GUI application object. The .moc include has to follow the class, because Q_OBJECT is
// used in this .cpp file.
QTEST_GUILESS_MAIN(TestSortIndicators)
#include "test_sort_indicators.moc"
