/*
 * Opens ImageViewer on a Navigator and drives it with keys, swipes and clicks, while a local HTTP
 * server supplies the pictures. The server has two good addresses and one that answers 404, and
 * the save test adds another whose name does not fit its bytes. Most checks read the viewer's
 * index, its counter and its save button, or the files written to a folder. Opening and saving run
 * as tasks, so the tests poll for the result, or wait a short time where nothing should happen.
 */
#include "../../store/file_cache/file_cache_fixture.h"
#include "prefs/export_settings.h"
#include "prefs/preference.h"
#include "reader/image_viewer.h"
#include "support/test_http_server.h"
#include "ui/navigation/navigator.h"
#include "util/detached_task.h"

#include <QCoroTask>

#include <QBuffer>
#include <QDir>
#include <QImage>
#include <QTest>

namespace {
// Encodes a small picture in memory, so the server sends real PNG bytes and no sample file is
// needed.
QByteArray png()
{
    QImage image(40, 30, QImage::Format_RGB32);
    image.fill(Qt::darkGreen);
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return buffer.data();
}

// Drags along the middle of the widget with one step halfway. From 500 to 440 the pointer passes
// 470, so the viewer sees movement before the release.
void swipe(QWidget *widget, int fromX, int toX)
{
    const int y = widget->height() / 2;
    QTest::mousePress(widget, Qt::LeftButton, {}, QPoint(fromX, y));
    QTest::mouseMove(widget, QPoint((fromX + toX) / 2, y));
    QTest::mouseMove(widget, QPoint(toX, y));
    QTest::mouseRelease(widget, Qt::LeftButton, {}, QPoint(toX, y));
}
} // namespace

class TestImageViewer : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init()
    {
        m_cache = std::make_unique<FileCacheFixture>();
        Preference::init();
        // Animation is off, so the index can be compared right after a key or a swipe.
        Preference::setBool(u"animationDisabled"_qs, true);
        m_server = std::make_unique<TestHttpServer>();
        QVERIFY(m_server->start());
        TestHttpServer::Route picture;
        picture.body = png();
        m_server->setRoute("/a.png", picture);
        m_server->setRoute("/b.png", picture);
        TestHttpServer::Route gone;
        gone.status = 404;
        m_server->setRoute("/gone.png", gone);
        m_navigator = std::make_unique<Navigator>();
        m_navigator->resize(900, 600);
        m_navigator->setBasePage(new QWidget);
        m_navigator->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_navigator.get()));
        m_navigator->activateWindow();
        // Key presses depend on keyboard focus, and a widget gets that only in an active window.
        QVERIFY(QTest::qWaitForWindowActive(m_navigator.get()));
    }
    void cleanup()
    {
        // Taken down in the reverse order of init, so any open viewer is gone before the server
        // and the cache.
        m_navigator.reset();
        m_server.reset();
        m_cache.reset();
    }

    void testIndexOutsideTheListIsClampedAndAnEmptyListOpensNothing()
    {
        // With two entries the valid indexes are 0 and 1, so 5 becomes 1 and -3 becomes 0.
        ImageViewer past({u"x"_qs, u"y"_qs}, 5, {});
        QCOMPARE(past.shownIndex(), 1);
        ImageViewer before({u"x"_qs, u"y"_qs}, -3, {});
        QCOMPARE(before.shownIndex(), 0);
        // For an empty list the task has to finish by itself, since no viewer opens that could be
        // closed.
        QCoro::waitFor(ImageViewer::open(m_navigator->basePage(), 0, {}, {}));
        QVERIFY(!m_navigator->topRoute());
    }

    void testMovingStopsAtBothEnds()
    {
        // The last address answers 404, yet it counts as a page like the others.
        ImageViewer *viewer = openViewer({url("/a.png"), url("/b.png"), url("/gone.png")}, 0);
        QCOMPARE(viewer->counterText(), u"1 / 3"_qs);
        // At the first picture a step back must neither move nor wrap round to the last one.
        QTest::keyClick(viewer, Qt::Key_Left);
        QCOMPARE(viewer->shownIndex(), 0);
        QTest::keyClick(viewer, Qt::Key_Right);
        QTest::keyClick(viewer, Qt::Key_Right);
        QCOMPARE(viewer->shownIndex(), 2);
        QTest::keyClick(viewer, Qt::Key_Right);
        QCOMPARE(viewer->shownIndex(), 2);
        QCOMPARE(viewer->counterText(), u"3 / 3"_qs);
        QVERIFY(viewer->areArrowsShown());
        QTest::keyClick(viewer, Qt::Key_Escape);
        QTRY_VERIFY(!m_navigator->topRoute());
    }

    void testSwipeNeedsMoreThanFifty()
    {
        ImageViewer *viewer = openViewer({url("/a.png"), url("/b.png")}, 0);
        // The pair of 40 and 60 pixels encloses the limit. A swipe to the left goes to the next
        // picture, one to the right goes back.
        swipe(viewer, 500, 460); // 40 to the left
        QCOMPARE(viewer->shownIndex(), 0);
        swipe(viewer, 500, 440); // 60 to the left
        QCOMPARE(viewer->shownIndex(), 1);
        swipe(viewer, 400, 460); // 60 to the right
        QCOMPARE(viewer->shownIndex(), 0);
        QVERIFY(m_navigator->topRoute()); // a swipe is no tap
        // Press and release on one spot count as a tap, and a tap closes the viewer.
        QTest::mouseClick(viewer, Qt::LeftButton, {}, QPoint(300, 300));
        QTRY_VERIFY(!m_navigator->topRoute());
    }

    void testSavingWritesTheSniffedTypeOnceAndHidesTheButton()
    {
        const QString folder = m_cache->temporaryFolder() + u"/pictures"_qs;
        ExportSettings::directory(ExportFileKind::image).set(folder);
        // Named .jpg by its address, the bytes are a PNG: the saved file says so.
        TestHttpServer::Route picture;
        picture.body = png();
        m_server->setRoute("/photo.jpg", picture);
        ImageViewer *viewer = openViewer({url("/photo.jpg"), url("/gone.png")}, 0);
        QVERIFY(viewer->isSaveButtonShown());
        QTest::keyClick(viewer, Qt::Key_S, Qt::ControlModifier);
        // The button disappears only once the picture is saved, so the folder can be read straight
        // after this.
        QTRY_VERIFY(!viewer->isSaveButtonShown());
        const QStringList saved = QDir(folder).entryList(QDir::Files);
        QCOMPARE(saved.size(), 1);
        QVERIFY2(saved.first().endsWith(u".png"_qs), qPrintable(saved.first()));
        QTest::keyClick(viewer, Qt::Key_Down); // saved already: nothing more
        QTest::qWait(50);
        QCOMPARE(QDir(folder).entryList(QDir::Files).size(), 1);

        // The next picture has its own button; one that cannot be fetched saves nothing.
        QTest::keyClick(viewer, Qt::Key_Right);
        // Whether a picture is saved is kept for each page, so moving on brings the button back.
        QVERIFY(viewer->isSaveButtonShown());
        QTest::keyClick(viewer, Qt::Key_Down);
        QTest::qWait(200);
        // A failed save keeps the button, so the user can try again.
        QVERIFY(viewer->isSaveButtonShown());
        QCOMPARE(QDir(folder).entryList(QDir::Files).size(), 1);
    }

private:
    QString url(const char *path) const { return m_server->url(QString::fromLatin1(path)); }

    ImageViewer *openViewer(const QStringList &list, int current)
    {
        detachTask(ImageViewer::open(m_navigator->basePage(), current, m_server->url(u"/"_qs), list), u"viewer"_qs);
        ImageViewer *viewer = nullptr;
        // On failure the QTRY macros leave with a plain return, which a function returning a
        // pointer cannot have. The lambda returns nothing, so it can hold them.
        [&] {
            QTRY_VERIFY((viewer = m_navigator->findChild<ImageViewer *>()));
            QTRY_VERIFY(viewer->hasFocus()); // the viewer takes the keyboard when it opens
        }();
        return viewer;
    }

    // Members are destroyed from last to first, so even without cleanup the navigator would go
    // before the server and the cache.
    std::unique_ptr<FileCacheFixture> m_cache;
    std::unique_ptr<TestHttpServer> m_server;
    std::unique_ptr<Navigator> m_navigator;
};

QTEST_MAIN(TestImageViewer)
#include "test_image_viewer.moc"
