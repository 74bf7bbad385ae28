/*
 * Checks the page that lists the sites stored under the noReaderOrigin preference: their order,
 * the treatment of a broken entry, and removal by dragging a row. Each test fills the store,
 * through add() or by writing the JSON preference itself, or leaves it empty, then opens the page
 * and looks at its rows. A direct write to the preference is followed by NoReaderOrigin::reset(),
 * so that the page works from the new text and not from what an earlier instance had read.
 */
#include "screens_fixture.h"

#include "pages/sites/origin_manager_page.h"
#include "prefs/no_reader_origin.h"
#include "util/detached_task.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>

namespace {
QStringList rowTexts(const OriginManagerPage *page)
{
    QStringList texts;
    for (const SwipeToRemoveRow *row : page->rows())
        texts.append(row->text());
    return texts;
}

// A drag from the row's start by a share of its width, to the right or (negative) to the left.
void swipe(SwipeToRemoveRow *row, qreal share)
{
    const int y = row->height() / 2;
    // Starts 4 pixels inside the edge the drag moves away from. For a row 300 wide and a share of
    // 0.7, the press is at x = 4 and the five moves land at 46, 88, 130, 172 and 214; for -0.8 the
    // press is at 296 and the release at 56.
    const int startX = share >= 0 ? 4 : row->width() - 4;
    QTest::mousePress(row, Qt::LeftButton, {}, QPoint(startX, y));
    const int distance = qRound(row->width() * share);
    for (int step = 1; step <= 5; ++step)
        QTest::mouseMove(row, QPoint(startX + distance * step / 5, y));
    QTest::mouseRelease(row, Qt::LeftButton, {}, QPoint(startX + distance, y));
}
} // namespace

class TestOriginManagerPage : public QObject
{
    Q_OBJECT
private:
    std::unique_ptr<ScreensFixture> f;

    OriginManagerPage *open()
    {
        detachTask(OriginManagerPage::open(f->base()), QStringLiteral("sites"));
        OriginManagerPage *page = nullptr;
        // On a timeout QTRY_VERIFY executes a plain return, which does not compile in a function
        // that returns a pointer, so it runs inside a lambda returning nothing. After a timeout
        // open() still returns, with a null page.
        [&] { QTRY_VERIFY((page = f->top<OriginManagerPage>())); }();
        return page;
    }

private Q_SLOTS:
    void init()
    {
        f = std::make_unique<ScreensFixture>();
        NoReaderOrigin::reset();
    }
    void cleanup() { f.reset(); }

    void testRowsShowEachSiteInTheStoresOrder()
    {
        for (const char *link : {"https://b.com/x", "http://a.com/y", "https://a.com:8080/z", "https://a.com/"})
            NoReaderOrigin::instance()->add(QString::fromLatin1(link));
        // Links come with their host in lower case; a stored entry may differ in case.
        QJsonDocument stored = QJsonDocument::fromJson(Preference::getString(QStringLiteral("noReaderOrigin"))->toUtf8());
        QJsonArray list = stored.array();
        list.append(QJsonObject{{"scheme", "https"}, {"host", "A.com"}, {"port", 443}});
        Preference::setString(QStringLiteral("noReaderOrigin"), QString::fromUtf8(QJsonDocument(list).toJson()));
        NoReaderOrigin::reset();
        OriginManagerPage *page = open();
        // A capital A sorts before a small a, which puts A.com first; the a.com entries then run
        // from http to https, with port 8080 last.
        QCOMPARE(rowTexts(page), (QStringList{"https://A.com", "http://a.com", "https://a.com", "https://a.com:8080", "https://b.com"}));
        QVERIFY(!page->emptyLabel()->isVisible());
        QVERIFY(!page->findChildren<QLabel *>().isEmpty());
    }

    // A site stored with its port as text cannot be read back; the others still show.
    void testAnUnreadableEntryIsLeftOut()
    {
        Preference::setString(QStringLiteral("noReaderOrigin"),
                              QStringLiteral(R"([{"scheme":"https","host":"bad.com","port":"443"},{"scheme":"","host":"good.com","port":0}])"));
        NoReaderOrigin::reset();
        QCOMPARE(rowTexts(open()), QStringList{"good.com"});
    }

    void testASwipeRemovesTheRowAndTheLastLeavesNoData()
    {
        NoReaderOrigin::instance()->add(QStringLiteral("https://a.com/"));
        NoReaderOrigin::instance()->add(QStringLiteral("http://b.com:8080/"));
        OriginManagerPage *page = open();
        QCOMPARE(page->rows().size(), 2);

        swipe(page->rows().first(), 0.2); // not far enough
        QTest::qWait(50);
        QCOMPARE(page->rows().size(), 2);
        QCOMPARE(page->rows().first()->offset(), 0);
        swipe(page->rows().first(), -0.8); // the wrong way
        QTest::qWait(50);
        QCOMPARE(page->rows().size(), 2);

        swipe(page->rows().first(), 0.7);
        QTRY_COMPARE(rowTexts(page), QStringList{"http://b.com:8080"});
        // Comparing the whole list also proves that the two refused drags raised no toast.
        QCOMPARE(f->toasts, QStringList{QStringLiteral("https://a.com 已移除")});
        QVERIFY(!NoReaderOrigin::instance()->contains(QStringLiteral("https://a.com/page")));

        swipe(page->rows().first(), 0.9);
        QTRY_VERIFY(page->rows().isEmpty());
        QCOMPARE(f->toasts.last(), QStringLiteral("http://b.com:8080 已移除"));
        QVERIFY(page->emptyLabel()->isVisible());
        QCOMPARE(page->emptyLabel()->text(), QStringLiteral("无数据"));
        // Removing the last site leaves an empty array in the preference; the key itself is not
        // deleted.
        QCOMPARE(Preference::getString(QStringLiteral("noReaderOrigin")), std::optional<QString>(QStringLiteral("[]")));
    }

    void testAnEmptyStoreShowsNoData()
    {
        OriginManagerPage *page = open();
        QVERIFY(page->rows().isEmpty());
        QVERIFY(page->emptyLabel()->isVisible());
    }
};

QTEST_MAIN(TestOriginManagerPage)
#include "test_origin_manager_page.moc"
