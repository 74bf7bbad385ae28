/*
 * Runs the program in-process and saves links through the add button: first with an empty
 * clipboard, then with two links whose pages the local test server holds back, so both extractions
 * are open at the same moment. The fixture library is written before the start, and each route is
 * set before its address reaches the clipboard. Releasing the two routes lets the extractions end,
 * after which the list model, the indicator and the database are checked.
 */
#include "journey.h"

#include "db/session_database.h"
#include "main/article_list_view.h"
#include "shell/root_window.h"
#include "support/test_env.h"
#include "support/test_http_server.h"
#include "ui/controls/extracting_indicator.h"

#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QTest>

namespace {

// Closes the database again at the end, so that the program's own start opens the finished file.
void fillDatabase(const QString &file)
{
    SessionDb::initDatabase(file);
    QFile script(fixturePath(QStringLiteral("lists/articles.sql")));
    QVERIFY(script.open(QIODevice::ReadOnly));
    SessionDb::handle().executeScript(QString::fromUtf8(script.readAll()));
    SessionDb::close();
}

// Searches the model, not the painted rows, so a title scrolled out of sight counts too. Rows
// without an article are passed over, and a view that does not exist yet gives false, which lets
// callers poll from the start.
bool listShows(const RootWindow *window, const QString &title)
{
    const ArticleListView *view = window->findChild<ArticleListView *>();
    if (!view)
        return false;
    const ArticleListModel *model = view->listModel();
    for (int row = 0; row < model->rowCount(); ++row) {
        if (model->rowAt(row).article && model->rowAt(row).article->effectiveTitle() == title)
            return true;
    }
    return false;
}

} // namespace

// The user copies links elsewhere and presses the add button of the left column's header:
// nothing on the clipboard says so; two links extract side by side, counted in the bar, and
// their rows appear in the list.
class JourneyAddLink : public QObject
{
    Q_OBJECT
private:
    TestHttpServer m_server;

    // The route is set to Hold, so a request for it stays among heldPaths() until release(path) is
    // called.
    QString heldPage(const QByteArray &path, const QString &title)
    {
        TestHttpServer::Route page;
        page.contentType = "text/html; charset=utf-8";
        page.body = articlePage(title, QStringLiteral("用添加按钮从剪贴板保存的文章。"));
        page.behaviour = TestHttpServer::Behaviour::Hold;
        m_server.setRoute(path, page);
        return m_server.url(QString::fromLatin1(path));
    }

private Q_SLOTS:
    void initTestCase()
    {
        AppLaunch::nameApplication();
        QVERIFY(m_server.start());
    }

    void testAddButtonSavesTheCopiedLinks()
    {
        Journey journey(QStringLiteral("add-link"));
        journey.presetPreference(QStringLiteral("checkClipboardOnAppStartup"), 0);
        QGuiApplication::clipboard()->clear();
        journey.startReturning(&fillDatabase);
        RootWindow *window = journey.window();
        QTRY_VERIFY_WITH_TIMEOUT(listShows(window, QStringLiteral("待读第 1 篇：山间小记")), 20000);
        QWidget *add = window->findChild<QWidget *>(QStringLiteral("addLinkButton"));
        auto *count = window->findChild<ExtractingIndicator *>(QStringLiteral("extractingIndicator"));
        QVERIFY(add && count);
        QTRY_VERIFY_WITH_TIMEOUT(add->isVisible(), 20000);

        QVERIFY(press(add));
        QTRY_VERIFY(shownWith(QStringLiteral("剪贴板中没有链接")));
        journey.snapshot(QStringLiteral("nothing-on-the-clipboard"));

        const QString first = heldPage("/first", QStringLiteral("第一篇复制的文章"));
        const QString second = heldPage("/second", QStringLiteral("第二篇复制的文章"));
        // The test's pages are on this machine: each asks before it is fetched.
        QGuiApplication::clipboard()->setText(first);
        QVERIFY(press(add));
        QVERIFY(confirmLocalAddress(first));
        QTRY_COMPARE_WITH_TIMEOUT(m_server.heldPaths().size(), 1, 20000);
        // Words stand before the address here, so the link has to be found inside a longer text.
        QGuiApplication::clipboard()->setText(QStringLiteral("顺手复制的：") + second);
        QVERIFY(press(add));
        QVERIFY(confirmLocalAddress(second));
        QTRY_COMPARE_WITH_TIMEOUT(m_server.heldPaths().size(), 2, 20000);
        // Compared once, without waiting: the server still holds both requests, so neither page
        // can arrive before the release below.
        QCOMPARE(count->count(), 2);
        QTRY_VERIFY(count->isVisible() && count->width() > 0);
        journey.snapshot(QStringLiteral("two-extractions"));

        m_server.release("/first");
        m_server.release("/second");
        QTRY_VERIFY_WITH_TIMEOUT(listShows(window, QStringLiteral("第一篇复制的文章")) && listShows(window, QStringLiteral("第二篇复制的文章")),
                                 30000);
        QTRY_COMPARE(count->count(), 0);
        // Exactly one row for each link: a link saved twice would fail here.
        QCOMPARE(savedArticles(journey.databaseFile(), first).count, 1);
        QCOMPARE(savedArticles(journey.databaseFile(), second).count, 1);
        journey.snapshot(QStringLiteral("rows-added"));
        journey.quit();
    }
};

QTEST_MAIN(JourneyAddLink)
#include "journey_add_link.moc"
