// Every built-in list, paged through its store in every sort order, holds exactly what one plain
// query of the list's condition returns, field for field; every counter equals the count its
// definition asks for; and no list page or counter reads the whole table or sorts it.

#include "prefs/list_settings.h"
#include "store/ops_fixture.h"

#include "store/lists/favourite_history_stores.h"
#include "store/lists/read_history_stores.h"
#include "store/lists/recycled_article_store.h"
#include "store/lists/sort_tables.h"
#include "store/lists/with_mark_note_store.h"

#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTest>

#include <sqlite3.h>

namespace {

const QString kLive = QStringLiteral("deletedAt IS NULL AND recycleState = 0");

// The SQL text of every statement the connection runs while it is held.
class StatementLog
{
public:
    explicit StatementLog(sqlite3 *db) : m_db(db) { sqlite3_trace_v2(db, SQLITE_TRACE_STMT, &StatementLog::onStatement, this); }
    ~StatementLog() { sqlite3_trace_v2(m_db, 0, nullptr, nullptr); }
    QStringList take() { return std::exchange(m_sql, {}); }

private:
    static int onStatement(unsigned, void *self, void *statement, void *)
    {
        static_cast<StatementLog *>(self)->m_sql.append(QString::fromUtf8(sqlite3_sql(static_cast<sqlite3_stmt *>(statement))));
        return 0;
    }

    sqlite3 *m_db;
    QStringList m_sql;
};

// SQLite's plan of the statement as it was prepared, its parameters unbound: without
// statistics the values play no part in it.
QString planOf(sqlite3 *db, const QString &sql)
{
    sqlite3_stmt *statement = nullptr;
    const QByteArray text = (QStringLiteral("EXPLAIN QUERY PLAN ") + sql).toUtf8();
    if (sqlite3_prepare_v2(db, text.constData(), int(text.size()), &statement, nullptr) != SQLITE_OK)
        return QStringLiteral("cannot prepare: ") + QString::fromUtf8(sqlite3_errmsg(db));
    QStringList steps;
    while (sqlite3_step(statement) == SQLITE_ROW)
        steps.append(QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(statement, 3))));
    sqlite3_finalize(statement);
    return steps.join(QStringLiteral("; "));
}

// What a list row shows of an article, in one line; the content by its facts.
QString rowText(const Article &a)
{
    const auto time = [](std::optional<qint64> t) { return t ? QString::number(*t) : QStringLiteral("NULL"); };
    return QStringList{QString::number(*a.id), a.uuid, QString::number(int(a.kind)), QString::number(a.kindUpdatedAt), a.title,
                       a.titlePinYin, QString::number(a.useCustomTitle), a.customTitle, a.link, a.summary,
                       a.contextText.value_or(QStringLiteral("NULL")), QString::number(a.read), QString::number(a.favouriteType),
                       QString::number(a.favouriteAt), a.categories.join(u','), a.tags.join(u','), QString::number(a.lastReadAt),
                       QString::number(a.lastFetchedAt), time(a.editedAt), QString::number(a.recycleState),
                       QString::number(a.recycleStateUpdatedAt), time(a.createdAt), QString::number(a.syncState),
                       QString::number(a.syncStateChangedAt), time(a.deletedAt), QString::number(a.hasContent()),
                       QString::number(a.hasContentColumn()), QString::number(a.hasHighlight())}
        .join(u'|');
}

QStringList rowTexts(const QList<Article> &articles)
{
    QStringList out;
    for (const Article &a : articles)
        out.append(rowText(a));
    return out;
}

QStringList rowTexts(const ArticleStore &store)
{
    QStringList out;
    for (const ArticlePtr &a : store.list()) {
        if (a->parsedContent)
            out.append(QStringLiteral("content was read: ") + QString::number(*a->id));
        out.append(rowText(*a));
    }
    return out;
}

QString orderFor(const ArticleSortIndicator &indicator, bool descending)
{
    const QString direction = descending ? QStringLiteral(" DESC") : QStringLiteral(" ASC");
    // Appended piece by piece: GCC 12 sees a false out-of-bounds copy in the builder form.
    QString order = indicator.column();
    order += direction;
    order += QStringLiteral(", id");
    order += direction;
    return order;
}

// The plain query of a list's condition as its definition gives it, with the full row.
QStringList expectedRows(const QString &where, const ArticleSortIndicator &indicator, bool descending)
{
    return rowTexts(ArticleDB::list(where, {}, {.orderBy = orderFor(indicator, descending)}));
}

// Pages until the store has every row, checking that no page is longer than a page.
void loadAll(ArticleStore &store)
{
    awaitTask(store.loadMore(true));
    for (int guard = 0; guard < 1000; ++guard) {
        UnreadStore *unread = store.unreadStore();
        if (store.noMore() && (!unread || unread->noMore()))
            return;
        const int before = store.length() + (unread ? unread->length() : 0);
        awaitTask(store.loadMore());
        const int after = store.length() + (unread ? unread->length() : 0);
        QVERIFY2(after > before || store.noMore(), "a page load brought nothing and did not end");
        QVERIFY(after - before <= ArticleStore::kPageSize);
    }
    QFAIL("the store never completed");
}

struct ListCase {
    QString id;
    QString where; // the list's condition as its definition states it
};

QList<ListCase> listCases()
{
    return {
        {QStringLiteral("recycleBin"), QStringLiteral("deletedAt IS NULL AND recycleState = 1")},
        {QStringLiteral("unread"), kLive + QStringLiteral(" AND kind = 1")},
        {QStringLiteral("read"), kLive + QStringLiteral(" AND kind = 0")},
        {QStringLiteral("allFavourited"), kLive + QStringLiteral(" AND favouriteType > -1")},
        {QStringLiteral("uncategory"), kLive + QStringLiteral(" AND favouriteType > -1 AND categories = '' AND tags = ''")},
        {QStringLiteral("favouritedLink"), kLive + QStringLiteral(" AND favouriteType = 1")},
        {QStringLiteral("unfavourited"), kLive + QStringLiteral(" AND favouriteType = -1")},
    };
}

} // namespace

class TestListQueries : public QObject
{
    Q_OBJECT
    std::unique_ptr<OpsFixture> f;
    QStringList m_categories;
    QStringList m_tags;

    sqlite3 *db() const { return SessionDb::handle().handle(); }

    // A library with every kind of row the lists tell apart: read and unread, favourited
    // articles and links (and one favourite type the lists do not know), with and without
    // categories and tags (one holding only a blank), recycled, soft-deleted and both, with
    // content missing, empty, blank, plain and highlighted; equal and missing times; mark notes
    // live and deleted, on live, recycled and deleted articles, and one uuid on two articles.
    void buildLibrary(int articles, int annotatedEvery)
    {
        QRandomGenerator random(7);
        for (int i = 0; i < 3; ++i)
            m_categories.append(f->category(QStringLiteral("分类") + QString::number(i)).uuid);
        for (int i = 0; i < 3; ++i)
            m_tags.append(f->tag(QStringLiteral("标签") + QString::number(i)).uuid);
        const QList<std::optional<QString>> contents{std::nullopt, QString(), QStringLiteral(" \n\u3000"), QStringLiteral("<p>正文</p>"),
                                                     QStringLiteral("<p><plmark plm-id=\"m\">标注</plmark></p>")};
        SessionDb::transaction([&](Database &) {
            for (int i = 0; i < articles; ++i) {
                ArticleSpec given;
                given.title = QStringLiteral("标题") + QString::number(random.bounded(40));
                given.createdAt = 1'000 + i / 3; // threes of equal times
                given.kind = random.bounded(10) < 3 ? ArticleKind::Unread : ArticleKind::Read;
                given.kindUpdatedAt = 5'000 + random.bounded(200);
                given.lastReadAt = 9'000 + random.bounded(300);
                const int favourite = random.bounded(100);
                given.favouriteType = favourite < 30 ? 0 : favourite < 40 ? 1 : favourite == 40 ? 2 : -1;
                if (given.favouriteType >= 0) {
                    given.favouriteAt = 7'000 + random.bounded(100);
                    if (random.bounded(3) > 0)
                        given.categories = QStringList{m_categories.at(random.bounded(3))};
                    if (random.bounded(3) > 0)
                        given.tags = QStringList{m_tags.at(random.bounded(3))};
                }
                const int bin = random.bounded(100);
                given.recycleState = bin < 12 ? 1 : 0;
                given.recycleStateUpdatedAt = given.recycleState ? 3'000 + random.bounded(50) : 0;
                given.deleted = bin < 4 || bin == 50;
                given.parsedContent = contents.at(random.bounded(int(contents.size())));
                const qint64 id = f->insert(given);
                if (i % annotatedEvery == 0) {
                    f->addMarkNote(f->uuidOf(id));
                    f->addMarkNote(f->uuidOf(id), i % 2 == 0);
                }
                if (random.bounded(10) == 0)
                    SessionDb::handle().execute(QStringLiteral("UPDATE article SET lastReadAt = NULL, favouriteAt = NULL WHERE id = ?"), {id});
            }
            // A category list holding only a blank: counted as not organised, listed as organised.
            const qint64 blank = f->insert({.favouriteType = 0});
            SessionDb::handle().execute(QStringLiteral("UPDATE article SET categories = ' ' WHERE id = ?"), {blank});
            // Two articles share a uuid; its mark note counts for both.
            const qint64 twin = f->insert({.createdAt = 1'200});
            const qint64 other = f->insert({.createdAt = 1'201, .kind = ArticleKind::Unread});
            SessionDb::handle().execute(QStringLiteral("UPDATE article SET uuid = ? WHERE id = ?"), {f->uuidOf(twin), other});
            f->addMarkNote(f->uuidOf(twin));
            return 0;
        });
        f->reloadProviders();
    }

    // The store of the list in every order of its table, against the plain query.
    void compareEveryOrder(const ArticleListMeta *meta, const QString &where)
    {
        const std::shared_ptr<ArticleStore> probe = meta->makeStore();
        for (const ArticleSortIndicator &indicator : probe->supportedSortOptions().list()) {
            for (const bool descending : {true, false}) {
                const std::shared_ptr<ArticleStore> store = meta->makeStore();
                awaitTask(store->resort(indicator, descending));
                loadAll(*store);
                QCOMPARE(rowTexts(*store), expectedRows(where, indicator, descending));
            }
        }
    }

    // The live, not recycled articles whose uuid has a live mark note.
    QString withMarkNoteWhere()
    {
        return kLive + QStringLiteral(" AND uuid IN (SELECT articleUUID FROM mark_note WHERE deletedAt IS NULL)");
    }

    // Every page query of every list in every order, and the plans SQLite makes of them.
    QStringList pagePlans()
    {
        QStringList plans;
        for (const ArticleListMeta *meta : ListMetadataManager::allArticleList()) {
            const std::shared_ptr<ArticleStore> probe = meta->makeStore();
            for (const ArticleSortIndicator &indicator : probe->supportedSortOptions().list()) {
                for (const bool descending : {true, false}) {
                    const std::shared_ptr<ArticleStore> store = meta->makeStore();
                    awaitTask(store->resort(indicator, descending));
                    StatementLog log(db());
                    awaitTask(store->loadMore(true));
                    awaitTask(store->loadMore());
                    for (const QString &sql : log.take()) {
                        if (sql.contains(QStringLiteral("ORDER BY")))
                            plans.append(meta->id() + u' ' + indicator.column() + (descending ? QStringLiteral(" DESC: ") : QStringLiteral(" ASC: "))
                                         + planOf(db(), sql));
                    }
                }
            }
        }
        return plans;
    }

private Q_SLOTS:
    void init() { f = std::make_unique<OpsFixture>(); }
    void cleanup()
    {
        f.reset();
        m_categories.clear();
        m_tags.clear();
    }

    void testEveryListPagedHoldsWhatItsConditionSelects()
    {
        buildLibrary(700, 3);
        for (const ListCase &c : listCases())
            compareEveryOrder(ListMetadataManager::byId(c.id), c.where);
        compareEveryOrder(ListMetadataManager::byId(QStringLiteral("withMarkNote")), withMarkNoteWhere());

        // The split "all" list: its read-later part in that table's order, then the read part.
        const ActivedSortOption<Article> unreadOrder = SortTables::unreadArticleList().currentSortOption();
        for (const ArticleSortIndicator &indicator : SortTables::historyArticleList().list()) {
            for (const bool descending : {true, false}) {
                const std::shared_ptr<ArticleStore> all = ArticleListMeta::Default()->makeStore();
                QVERIFY(all->unreadStore());
                awaitTask(all->resort(indicator, descending));
                loadAll(*all);
                QCOMPARE(rowTexts(*all->unreadStore()),
                         expectedRows(kLive + QStringLiteral(" AND kind = 1"), unreadOrder.indicator, unreadOrder.descending));
                QCOMPARE(rowTexts(*all), expectedRows(kLive + QStringLiteral(" AND kind = 0"), indicator, descending));
                QCOMPARE(all->unreadStore()->count(), all->unreadStore()->length());
            }
        }
        ListSettings::splitUnreadInDefaultArticleList.set(false);
        compareEveryOrder(ArticleListMeta::Default(), kLive);
        ListSettings::splitUnreadInDefaultArticleList.set(true);

        // A category's and a tag's list, through the favourites' tag filter too.
        SingleCategoryArticleStore category(QStringLiteral("分类0"), m_categories.at(0));
        loadAll(category);
        const ArticleSortIndicator favouriteOrder = category.sortIndicator();
        QCOMPARE(rowTexts(category), expectedRows(kLive + QStringLiteral(" AND favouriteType > -1 AND categories LIKE '%") + m_categories.at(0)
                                                      + QStringLiteral("%'"),
                                                  favouriteOrder, category.descending()));
        awaitTask(category.resetTagFilters(true, TagFilterMode::MatchOneOf, {m_tags.at(1)}));
        loadAll(category);
        QCOMPARE(rowTexts(category), expectedRows(kLive + QStringLiteral(" AND favouriteType > -1 AND categories LIKE '%") + m_categories.at(0)
                                                      + QStringLiteral("%' AND (tags = '' OR tags LIKE '%") + m_tags.at(1) + QStringLiteral("%')"),
                                                  favouriteOrder, category.descending()));
        // The store keeps the mode its filter was applied with, for the panel opened next.
        QVERIFY(category.tagFilterMode() == TagFilterMode::MatchOneOf);
        awaitTask(category.resetTagFilters(false, TagFilterMode::MatchAll, {m_tags.at(0), m_tags.at(1)}));
        QVERIFY(category.tagFilterMode() == TagFilterMode::MatchAll);
        loadAll(category);
        QCOMPARE(rowTexts(category), expectedRows(kLive + QStringLiteral(" AND favouriteType > -1 AND categories LIKE '%") + m_categories.at(0)
                                                      + QStringLiteral("%' AND (tags LIKE '%") + m_tags.at(0) + QStringLiteral("%' AND tags LIKE '%")
                                                      + m_tags.at(1) + QStringLiteral("%')"),
                                                  favouriteOrder, category.descending()));
        QVERIFY(SingleCategoryArticleStore(QStringLiteral("分类0"), m_categories.at(0)).tagFilterMode() == TagFilterMode::MatchOneOf);
    }

    void testTheWithMarkNotesListOfAFewArticlesLooksThemUp()
    {
        // Few annotated articles are looked up by id; the rows and their order are the same.
        buildLibrary(120, 30);
        compareEveryOrder(ListMetadataManager::byId(QStringLiteral("withMarkNote")), withMarkNoteWhere());
    }

    void testEveryCounterIsWhatItsDefinitionCounts()
    {
        buildLibrary(260, 3);
        Database &d = SessionDb::handle();
        const auto count = [&](const QString &where) {
            return d.scalar(QStringLiteral("SELECT COUNT(*) FROM article WHERE ") + where).toInt();
        };
        // The definitions' own statements, as one full query each.
        const int all = count(QStringLiteral("deletedAt IS NULL AND recycleState != 1"));
        const int links = count(QStringLiteral("deletedAt IS NULL AND recycleState != 1 AND favouriteType = 1"));
        const int favouritedArticles = count(QStringLiteral("deletedAt IS NULL AND recycleState != 1 AND favouriteType = 0"));
        const QMap<QString, int> expected{
            {QStringLiteral("all"), all},
            {QStringLiteral("recycleBin"), count(QStringLiteral("deletedAt IS NULL AND recycleState = 1"))},
            {QStringLiteral("unread"), count(QStringLiteral("deletedAt IS NULL AND recycleState != 1 AND kind = 1"))},
            {QStringLiteral("read"), count(QStringLiteral("deletedAt IS NULL AND recycleState != 1 AND kind != 1"))},
            {QStringLiteral("allFavourited"), links + favouritedArticles},
            {QStringLiteral("uncategory"), count(QStringLiteral("deletedAt IS NULL AND recycleState = 0 AND favouriteType != -1 "
                                                                "AND (TRIM(categories) == '' AND TRIM(tags) == '')"))},
            {QStringLiteral("favouritedLink"), links},
            {QStringLiteral("unfavourited"), all - links - favouritedArticles},
        };
        QHash<QString, int> perArticle;
        for (const Row &row : d.select(QStringLiteral("SELECT COUNT(*) AS total, m.articleUUID FROM mark_note AS m LEFT JOIN article AS a "
                                                      "ON m.articleUUID = a.uuid WHERE m.deletedAt IS NULL AND a.deletedAt IS NULL "
                                                      "AND a.recycleState = 0 GROUP BY m.articleUUID")))
            perArticle.insert(row.toText(QStringLiteral("articleUUID")), int(row.toInt(QStringLiteral("total"))));
        QVERIFY(perArticle.values().contains(2)); // the shared uuid

        ListMetadataManager::reset();
        ListMetadataManager::load();
        QMap<QString, int> totals = OpsFixture::allTotals();
        QCOMPARE(totals.take(QStringLiteral("withMarkNote")), int(perArticle.size()));
        QCOMPARE(totals, expected);
        QCOMPARE(ListMetadataManager::withMarkNoteList()->markNoteCounts(), perArticle);
        QCOMPARE(defaultMarkNoteListMeta()->totals(), d.scalar(QStringLiteral("SELECT COUNT(*) FROM mark_note WHERE deletedAt IS NULL")).toInt());
    }

    void testNoListPageOrCounterReadsTheWholeTableOrSortsIt()
    {
        buildLibrary(700, 3);
        const QStringList plans = pagePlans();
        QVERIFY(plans.size() > 60);
        // Each list has its own family of indexes, one per sort column, that holds its
        // equality terms; the with-mark-notes list walks the sort column's index to its ids.
        const QMap<QString, QString> family{
            {QStringLiteral("all"), QStringLiteral("kind")},          {QStringLiteral("unread"), QStringLiteral("kind")},
            {QStringLiteral("read"), QStringLiteral("kind")},         {QStringLiteral("allFavourited"), QStringLiteral("favourites")},
            {QStringLiteral("uncategory"), QStringLiteral("unorganised")}, {QStringLiteral("favouritedLink"), QStringLiteral("links")},
            {QStringLiteral("unfavourited"), QStringLiteral("unfavourited")},
        };
        for (const QString &plan : plans) {
            QVERIFY2(!plan.contains(QStringLiteral("TEMP B-TREE")), qPrintable(plan));
            const QString list = plan.section(u' ', 0, 0);
            const QString column = plan.section(u' ', 1, 1);
            if (list == QLatin1String("withMarkNote")) {
                QVERIFY2(plan.contains(QStringLiteral("SCAN article USING INDEX article_")), qPrintable(plan));
            } else if (list == QLatin1String("recycleBin")) {
                const QString index = column == QLatin1String("recycleStateUpdatedAt") ? QStringLiteral("recycled_") : QStringLiteral("live_");
                QVERIFY2(plan.contains(QStringLiteral("SEARCH article USING INDEX article_list_") + index + column + QStringLiteral(" (")), qPrintable(plan));
            } else if (list == QLatin1String("all")) {
                QVERIFY2(plan.contains(QStringLiteral("SEARCH article USING INDEX article_list_kind_")), qPrintable(plan));
            } else {
                QVERIFY2(plan.contains(QStringLiteral("SEARCH article USING INDEX article_list_") + family.value(list) + u'_' + column + QStringLiteral(" (")),
                         qPrintable(plan));
            }
        }

        // The counters, the category recount and the with-mark-notes ids read covering indexes.
        StatementLog log(db());
        ListMetadataManager::load();
        CategoryProvider::instance()->load(true);
        awaitTask(ListMetadataManager::byId(QStringLiteral("withMarkNote"))->makeStore()->loadMore(true));
        int checked = 0;
        for (const QString &sql : log.take()) {
            if (!sql.startsWith(QStringLiteral("SELECT")) || !sql.contains(QRegularExpression(QStringLiteral("\\bFROM article\\b"))) || sql.contains(QStringLiteral("ORDER BY")))
                continue;
            const QString plan = planOf(db(), sql);
            QVERIFY2(!plan.contains(QStringLiteral("SCAN article;")) && !plan.endsWith(QStringLiteral("SCAN article"))
                         && !plan.contains(QStringLiteral("SCAN a;")) && !plan.contains(QStringLiteral("TEMP B-TREE")),
                     qPrintable(sql + QStringLiteral(": ") + plan));
            QVERIFY2(plan.contains(QStringLiteral("COVERING INDEX")), qPrintable(sql + QStringLiteral(": ") + plan));
            ++checked;
        }
        QVERIFY(checked >= 5);
    }

    void testFewAnnotatedArticlesArePagedByIdLookups()
    {
        buildLibrary(120, 30);
        for (const QString &plan : pagePlans()) {
            if (plan.startsWith(QStringLiteral("withMarkNote")))
                QVERIFY2(plan.contains(QStringLiteral("SEARCH article USING INTEGER PRIMARY KEY")), qPrintable(plan));
        }
    }
};

QTEST_GUILESS_MAIN(TestListQueries)
#include "test_list_queries.moc"
