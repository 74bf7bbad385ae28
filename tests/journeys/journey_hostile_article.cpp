#include "reader_journey.h"

#include "store/web_server/local_web_server.h"

using namespace ReaderJourney;

// A second local service the article names; nothing may reach it.

namespace {
QString hostileArticle(quint16 bystander)
{
    QString body;
    for (int i = 1; i <= 12; ++i)
        body += QStringLiteral("<p>第 %1 段：这篇文章想借阅读器去访问本机上的其他服务。</p>").arg(i);
    const QString at = QStringLiteral("http://127.0.0.1:%1").arg(bystander);
    body += QStringLiteral("<table background=\"%1/table-background\"><tr><td background=\"%1/cell-background\">格子</td></tr></table>"
                           "<div style=\"background:u\\72l(%1/escaped-url)\">转义的地址</div>"
                           "<div style=\"background-image:image-set('%1/image-set' 1x)\">图集</div>"
                           "<div style=\"background-image:url(%1/plain-url)\">普通的地址</div>"
                           "<p style=\"font-family:x;src:url(%1/font-url)\">字体</p>"
                           "<svg width=\"10\" height=\"10\"><image href=\"%1/svg-image\" width=\"10\" height=\"10\"/></svg>"
                           "<video poster=\"%1/poster\"></video><input type=\"image\" src=\"%1/input-image\">"
                           "<link rel=\"stylesheet\" href=\"%1/style.css\"><object data=\"%1/object\"></object>")
                .arg(at);
    return body;
}

quint16 g_bystanderPort = 0;

void fillWithHostileArticle(const QString &file)
{
    fillDatabase(file);
    SessionDb::initDatabase(file);
    QString body = hostileArticle(g_bystanderPort);
    body.replace(u'\'', QStringLiteral("''"));
    SessionDb::handle().executeScript(QStringLiteral("UPDATE article SET parsedContent = '%1' WHERE uuid = 'unread-1';").arg(body));
    SessionDb::close();
}

} // namespace

// A saved article is data: opened in the reader, it reaches no service on this machine.
class JourneyHostileArticle : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { AppLaunch::nameApplication(); }

    // A saved article whose attributes and styles name other local ports: the reader page
    // asks none of them for anything.
    void testAHostileArticleReachesNoLocalService()
    {
        TestHttpServer bystander;
        QVERIFY(bystander.start());
        g_bystanderPort = bystander.port();
        Journey journey(QStringLiteral("hostile-article"));
        journey.startReturning(&fillWithHostileArticle);
        RootWindow *window = journey.window();
        window->resize(1280, 800);
        ArticleListView *view = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((view = listOf(window)) && view->listModel()->rowCount() > 3, 20000);
        auto *column = window->findChild<ReaderColumn *>();
        tapRow(view, kFirst);
        QTRY_VERIFY_WITH_TIMEOUT(column->reader(), 30000);
        NativeReader *reader = column->reader();
        QTRY_VERIFY_WITH_TIMEOUT(evaluate(reader, QStringLiteral("document.querySelectorAll('#pelto-content table').length")).toInt() == 1,
                                 30000);
        QTest::qWait(3000); // time for any picture the page would fetch
        journey.snapshot(QStringLiteral("hostile-article-open"));
        qInfo("requests seen by a second local server while the hostile article is open: %lld",
              qint64(bystander.requests().size()));
        for (const TestHttpRequest &request : bystander.requests())
            qWarning() << "reached:" << request.path;
        QCOMPARE(bystander.requests().size(), 0);
        // The page's own pictures still come from the program's server.
        QVERIFY(evaluate(reader, QStringLiteral("document.querySelector('meta[http-equiv]').content")).toString().contains(
            QStringLiteral("img-src http://127.0.0.1:%1 ").arg(LocalWebServer::instance()->port())));
    }

};

QTEST_MAIN(JourneyHostileArticle)
#include "journey_hostile_article.moc"
