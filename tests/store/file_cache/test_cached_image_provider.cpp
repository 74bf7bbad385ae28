/*
 * Loads pictures through the image provider from a local HTTP server and checks where each one
 * came from: memory, the vault or the network. The helpers turn the coroutine into a plain call
 * that returns either an image or a failure text. The sources are told apart by comparing image
 * pointers, by moving the vault file away and by counting the requests the server saw. Each case
 * gets a new fixture and server.
 */
#include "file_cache_fixture.h"
#include "store/file_cache/cache_file_db.h"
#include "store/file_cache/cached_image_provider.h"
#include "store/file_cache/file_cache_store.h"
#include "support/test_http_server.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QRegularExpression>
#include <QTest>

#include <QCoroTask>

namespace {

// Passed to the providers as the second argument; the server must see it again as the referer
// header.
const QString kArticle = QStringLiteral("https://articles.example/post/7");

// Encodes a plain picture in memory. The cases ask for different sizes, such as 12 by 8 or 4 by 4,
// so that a decoded image can be recognised by its size.
QByteArray pngOf(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return buffer.data();
}

// After a load either the image is set or the failure holds the exception's text.
struct LoadOutcome {
    std::shared_ptr<const MultiFrameImage> image;
    QString failure;
};

// The address is taken by value because the coroutine keeps it across suspensions. The outcome is
// a reference, so it must outlive the task. An exception of another type is not turned into an
// outcome and reaches the waiting caller.
QCoro::Task<> runLoad(QString url, LoadOutcome &outcome)
{
    CachedImageProvider provider(url, kArticle);
    try {
        outcome.image = co_await provider.load();
    } catch (const ImageLoadException &e) {
        outcome.failure = QString::fromUtf8(e.what());
    }
}

LoadOutcome load(const QString &url)
{
    LoadOutcome outcome;
    QCoro::Task<> task = runLoad(url, outcome);
    // Runs the event loop until the task has ended, so the outcome is complete and no longer
    // referred to when it is returned.
    QCoro::waitFor(task);
    return outcome;
}

// Must be called before the load it is meant for. Qt Test then swallows the warning, and fails the
// case if it never comes. The address is escaped because its dots would otherwise match any
// character.
void expectFailureReport(const QString &url)
{
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^CachedNetworkImage: .*\nURL: ")
                                                          + QRegularExpression::escape(url)));
}

} // namespace

class TestCachedImageProvider : public QObject
{
    Q_OBJECT
private:
    std::unique_ptr<FileCacheFixture> m_fixture;
    std::unique_ptr<TestHttpServer> m_server;

private Q_SLOTS:
    void init()
    {
        m_fixture = std::make_unique<FileCacheFixture>();
        m_server = std::make_unique<TestHttpServer>();
        QVERIFY(m_server->start());
    }
    void cleanup()
    {
        m_server.reset();
        m_fixture.reset();
    }

    void testKeyIsTheUrl()
    {
        const CachedImageProvider provider(QStringLiteral("https://img.example/a.png"), kArticle);
        QCOMPARE(provider.obtainKey(), QStringLiteral("https://img.example/a.png"));
    }

    void testShowingAgainComesFromMemoryThenFromVault()
    {
        m_server->setRoute("/pic.png", {200, "image/png", pngOf(12, 8)});
        const QString url = m_server->url(QStringLiteral("/pic.png"));
        const LoadOutcome first = load(url);
        QVERIFY2(first.image, qPrintable(first.failure));
        QCOMPARE(first.image->frames.size(), 1);
        QCOMPARE(first.image->frames.at(0).size(), QSize(12, 8));
        const TestHttpRequest request = m_server->requests().constLast();
        QCOMPARE(request.header("user-agent"), CachedImageProvider::kUserAgent.toUtf8());
        QCOMPARE(request.header("referer"), kArticle.toUtf8());

        // Without its file the image still shows: it comes from memory.
        const QString file = FileCacheStore::localFileFromCacheFile(*CacheFileDB::getOneByLink(url));
        // With the file moved away the vault has nothing to give, so a second load can only
        // succeed from memory.
        QVERIFY(QFile::rename(file, file + QStringLiteral(".away")));
        const LoadOutcome second = load(url);
        // Compares the shared pointers, not the pixels: the very same image object must come back.
        QCOMPARE(second.image, first.image);

        // Once evicted it comes from the vault, still without a download.
        QVERIFY(QFile::rename(file + QStringLiteral(".away"), file));
        // The returned true also proves that the image was held in memory until now.
        QVERIFY(ImageMemoryCache::instance().evict(url));
        const LoadOutcome third = load(url);
        QVERIFY(third.image);
        // A different pointer means that the file was decoded again.
        QVERIFY(third.image != first.image);
        QCOMPARE(third.image->frames.at(0).size(), QSize(12, 8));
        // One request for three loads: the second and third never went to the server.
        QCOMPARE(m_server->requestCount("/pic.png"), 1);
    }

    void testProviderMayGoAwayWhileLoading()
    {
        m_server->setRoute("/slow.png", {200, "image/png", pngOf(3, 3), TestHttpServer::Behaviour::Hold});
        const QString url = m_server->url(QStringLiteral("/slow.png"));
        auto provider = std::make_unique<CachedImageProvider>(url, kArticle);
        // A QCoro task starts at once and runs to its first suspension, so the load is already
        // under way when the provider is destroyed on the next line. From there on the coroutine
        // must not depend on its provider.
        QCoro::Task<std::shared_ptr<const MultiFrameImage>> loading = provider->load();
        provider.reset(); // the viewer closed
        // Waiting for the held request proves that the answer is still outstanding after the
        // provider has gone.
        QTRY_COMPARE(m_server->heldPaths().size(), 1);
        m_server->release("/slow.png");
        const std::shared_ptr<const MultiFrameImage> image = QCoro::waitFor(loading);
        QVERIFY(image);
        // The abandoned load still puts its result into memory under the address.
        QCOMPARE(ImageMemoryCache::instance().get(url), image);
    }

    // An empty failure column means that the text is not fixed and just has to be non-empty.
    void testFailedLoadIsNotKept_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("failure");
        QTest::newRow("404") << 404 << QByteArray("gone") << "unable to get image from CacheStore";
        QTest::newRow("not an image") << 200 << QByteArray("definitely not a png") << "";
    }
    void testFailedLoadIsNotKept()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, failure);
        // Both rows claim to be a PNG, so in the second row it is the body that makes the load
        // fail.
        m_server->setRoute("/pic.png", {status, "image/png", body});
        const QString url = m_server->url(QStringLiteral("/pic.png"));
        expectFailureReport(url);
        const LoadOutcome failed = load(url);
        QVERIFY(!failed.image);
        QVERIFY(!failed.failure.isEmpty());
        if (!failure.isEmpty())
            QCOMPARE(failed.failure, failure);
        // A failure must leave nothing in memory, or showing the picture again could not succeed.
        QVERIFY(!ImageMemoryCache::instance().get(url));

        // Showing it again tries again. An undecodable file stays cached: drop it, as a clear would.
        if (status == 200)
            QVERIFY(QFile::remove(FileCacheStore::localFileFromCacheFile(*CacheFileDB::getOneByLink(url))));
        m_server->setRoute("/pic.png", {200, "image/png", pngOf(4, 4)});
        const LoadOutcome again = load(url);
        QVERIFY2(again.image, qPrintable(again.failure));
        // The failed load and the retry each made one request.
        QCOMPARE(m_server->requestCount("/pic.png"), 2);
    }
};

QTEST_GUILESS_MAIN(TestCachedImageProvider)
#include "test_cached_image_provider.moc"
