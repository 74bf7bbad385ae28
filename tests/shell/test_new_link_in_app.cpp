#include "shell/app_entry.h"
#include "shell/lanternquill_app.h"
#include "db/mark_note_db.h"
#include "db/session_database.h"
#include "session/session_participants.h"
#include "store/lists/app_state_controller.h"
#include "store/link_road/article_extractor.h"
#include "store/lists/article_store.h"
#include "store/lists/list_metadata_manager.h"
#include "store/lists/read_history_stores.h"
#include "support/test_env.h"
#include "store/startup/font_downloader.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTest>

#include <QCoroTask>

#include <memory>

namespace {
// Builds a request as if the text came from the clipboard; mode decides what happens when the link
// is already saved.
ArticleLinkRoad::Request linkText(const QString &text, IfLinkExistThen mode = IfLinkExistThen::Open)
{
    ArticleLinkRoad::Request request;
    request.text = text;
    request.from = ArticleCreateFrom::Clipboard;
    request.ifLinkExistThen = mode;
    return request;
}

// The current list's copy of the article, also from its read-later part.
ArticlePtr listedArticle(qint64 id)
{
    ArticleStore *list = AppStateController::instance()->articleStore();
    // The cast gives both entries the one pointer type a braced list needs. A null unread store
    // stays null and is looped over as an empty list.
    for (ArticleStore *store : {list, static_cast<ArticleStore *>(list->unreadStore())}) {
        for (const ArticlePtr &article : store ? store->list() : QList<ArticlePtr>())
            if (article->id == id)
                return article;
    }
    return {};
}
} // namespace

// A link taken all the way through the started application: the real operations, database
// and current list, with only the page loading replaced.
class TestNewLinkInApp : public QObject
{
    Q_OBJECT
private:
    std::unique_ptr<TestEnv> m_env;
    std::unique_ptr<QWidget> m_root;
    QString m_extractedContent = QStringLiteral("<p>第一版</p>");
    std::optional<QString> m_extractError;

    // Dereferences the cast without a check; init() verifies the type first, and Qt Test skips a
    // test function whose init() failed.
    ArticleLinkRoad &road() { return *qobject_cast<LanternQuillAPP2 *>(m_root.get())->linkRoad(); }

private Q_SLOTS:
    void init()
    {
        m_env = std::make_unique<TestEnv>();
        m_extractedContent = QStringLiteral("<p>第一版</p>");
        m_extractError.reset();
        installStandInAppFont(m_env->dataDir());
        // Captures this, so the members are read when a link is extracted, not when the lambda is
        // installed. cleanup() therefore has to take it out again.
        ArticleExtractor::setImplementation([this](QUrl uri) -> QCoro::Task<ExtractedArticle> {
            co_return ExtractedArticle{uri.toString(), QStringLiteral("页面标题"), m_extractedContent, QStringLiteral("正文"), m_extractError};
        });
        // The spy has to exist before start-up runs, or a change emitted during it would be missed
        // and the wait below would time out.
        QSignalSpy startListShown(AppStateController::instance(), &AppStateController::changed);
        m_root.reset(QCoro::waitFor(AppEntry::startup()));
        QVERIFY(qobject_cast<LanternQuillAPP2 *>(m_root.get()));
        QTRY_VERIFY(startListShown.count() > 0);
    }
    void cleanup()
    {
        // Order matters: the widgets go before the database they work on is closed, and the
        // environment with its data folder goes last.
        m_root.reset();
        ArticleExtractor::setImplementation({});
        SessionDb::close();
        SessionParticipants::clear();
        m_env.reset();
    }

    void testNewLinkIsSavedWithItsContentAndJoinsTheCurrentList()
    {
        // The link sits between other words, so it must be cut out of the text; the article is
        // then looked up by the bare link.
        QCoro::waitFor(road().handleNewArticleLink(linkText(QStringLiteral("看看 https://example.test/a 。"))));
        const Article saved = ArticleStore::fromLink(QStringLiteral("https://example.test/a"));
        QVERIFY(saved.id);
        QCOMPARE(saved.title, QStringLiteral("页面标题"));
        QCOMPARE(saved.parsedContent.value_or(QString()), QStringLiteral("<p>第一版</p>"));
        QVERIFY(listedArticle(*saved.id));
        // A finished link must leave the set of links being extracted.
        QVERIFY(!ArticleLinkRoad::silentExtractingLinks().contains(QStringLiteral("https://example.test/a")));
    }

    void testFailedExtractionOfANewLinkStillSavesTheLink()
    {
        m_extractError = QStringLiteral("网页加载失败");
        QCoro::waitFor(road().handleNewArticleLink(linkText(QStringLiteral("https://example.test/b"))));
        const Article saved = ArticleStore::fromLink(QStringLiteral("https://example.test/b"));
        QVERIFY(saved.id);
        QVERIFY(!saved.hasContent());
    }

    void testExtractingAgainReplacesTheContentAndDropsTheHighlights()
    {
        QCoro::waitFor(road().handleNewArticleLink(linkText(QStringLiteral("https://example.test/c"))));
        Article saved = ArticleStore::fromLink(QStringLiteral("https://example.test/c"));
        MarkNote mark;
        mark.uuid = QStringLiteral("m-1");
        mark.articleUUID = saved.uuid;
        mark.text = QStringLiteral("第一版");
        MarkNoteDB::create(mark);
        QVERIFY(MarkNoteDB::get(QStringLiteral("m-1")));
        // Counted once the mark exists, so the totals start at 1. Nothing loads them again below,
        // so the later 0 has to come from the update itself.
        ListMetadataManager::load();
        QCOMPARE(defaultMarkNoteListMeta()->totals(), 1);
        QVERIFY(ListMetadataManager::withMarkNoteList()->markNoteCounts().contains(saved.uuid));

        m_extractedContent = QStringLiteral("<p>第二版</p>");
        // This request names a saved article and leaves the text empty, so the link has to come
        // from the article.
        ArticleLinkRoad::Request again;
        again.existArticle = saved;
        again.ifLinkExistThen = IfLinkExistThen::ReExctract;
        QCoro::waitFor(road().handleNewArticleLink(std::move(again)));

        // The stored row and the object in the list are checked separately, as one could be
        // updated while the other keeps the first version.
        const Article updated = *ArticleStore::getOneBy(*saved.id);
        QCOMPARE(updated.parsedContent.value_or(QString()), QStringLiteral("<p>第二版</p>"));
        const ArticlePtr listed = listedArticle(*saved.id);
        QVERIFY(listed);
        QCOMPARE(listed->parsedContent.value_or(QString()), QStringLiteral("<p>第二版</p>"));
        QVERIFY(!MarkNoteDB::get(QStringLiteral("m-1"))); // soft-deleted: the old highlights no longer match
        // The counters follow without a recount.
        QCOMPARE(defaultMarkNoteListMeta()->totals(), 0);
        QVERIFY(!ListMetadataManager::withMarkNoteList()->markNoteCounts().contains(saved.uuid));
    }

    void testSavedArticleWithContentIsNotExtractedAgainWhenIgnored()
    {
        QCoro::waitFor(road().handleNewArticleLink(linkText(QStringLiteral("https://example.test/d"))));
        // Would show up in the article if the second request extracted the page again.
        m_extractedContent = QStringLiteral("<p>不该出现</p>");
        QCoro::waitFor(road().handleNewArticleLink(linkText(QStringLiteral("https://example.test/d"), IfLinkExistThen::Ignore)));
        QCOMPARE(ArticleStore::fromLink(QStringLiteral("https://example.test/d")).parsedContent.value_or(QString()),
                 QStringLiteral("<p>第一版</p>"));
    }

    void testPageWithoutTextIsAnExtractionError_data()
    {
        QTest::addColumn<QString>("html");
        QTest::addColumn<QString>("title");
        QTest::addColumn<bool>("failed");
        QTest::newRow("article") << QStringLiteral("<html><head><title> 标题 </title><script>x()</script></head>"
                                                   "<body><p style=\"a\">正文</p></body></html>")
                                 << QStringLiteral("标题") << false;
        QTest::newRow("no title") << QStringLiteral("<p>只有正文</p>") << QString() << false;
        // Blanks and a script do not count as text, so this fails, yet its title is still read.
        QTest::newRow("empty body") << QStringLiteral("<html><head><title>空</title></head><body> <script>x</script></body></html>")
                                    << QStringLiteral("空") << true;
        // Two control characters without a tag still count as text: no error, and an empty title.
        QTest::newRow("not html at all") << QStringLiteral("\x01\x02") << QString() << false;
    }
    void testPageWithoutTextIsAnExtractionError()
    {
        QFETCH(QString, html);
        QFETCH(QString, title);
        QFETCH(bool, failed);
        const ExtractedArticle article = ArticleExtractor::articleFromHtml(QStringLiteral("https://x.y/"), html);
        QCOMPARE(article.title, title);
        QCOMPARE(article.error.has_value(), failed);
        QVERIFY(!article.content.contains(QStringLiteral("script")));
        QVERIFY(!article.content.contains(QStringLiteral("style")));
    }
};

QTEST_MAIN(TestNewLinkInApp)
#include "test_new_link_in_app.moc"
