/*
 * Runs the font downloader against local ports, with small zip archives packed on the spot, and
 * checks the font folder, state, message and progress label that result. init() gives a test a
 * fresh data directory and points the static font folder at it; the file host is redirected
 * through a static override, which cleanup() withdraws. A download is started detached, and QTRY
 * macros then turn the event loop until the expected state appears. Damaged or incomplete archives
 * end in a final state, while connection, timeout and status failures lead to retries after
 * growing pauses. One test calls unpackZipFiles() directly to pin its size limit.
 */
#include "support/test_env.h"
#include "support/test_http_server.h"
#include "support/unanswered_port.h"
#include "net/network.h"
#include "store/startup/font_downloader.h"
#include "prefs/service_hosts.h"
#include "util/detached_task.h"
#include "store/startup/font_downloader.h"
#include "prefs/service_hosts.h"
#include "util/zip_reader.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <zip.h>

namespace {
// Any small real font stands in for the three files.
QByteArray sampleFont()
{
    // An absent or unreadable font gives an empty array instead of an error, so a test that needs
    // real font data has to check for that or fail later at loading.
    QFile file(QStringLiteral("/usr/share/fonts/truetype/material-design-icons-iconfont/MaterialIcons-Regular.ttf"));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Packs the name and content pairs into a real archive on disk and returns its bytes. Names go in
// as given, which lets a test create entries such as "../x" that climb out of the target folder.
QByteArray makeZip(const QList<QPair<QString, QByteArray>> &entries)
{
    QTemporaryDir dir;
    const QByteArray path = QFile::encodeName(dir.filePath(QStringLiteral("a.zip")));
    int error = 0;
    zip_t *archive = zip_open(path.constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    for (const auto &[name, data] : entries) {
        // The last argument 0 leaves the buffer owned by the QByteArray: libzip neither copies nor
        // frees it. The entries must therefore stay alive and unchanged until the archive is
        // closed.
        zip_source_t *source = zip_source_buffer(archive, data.constData(), zip_uint64_t(data.size()), 0);
        zip_file_add(archive, name.toUtf8().constData(), source, ZIP_FL_OVERWRITE);
    }
    zip_close(archive); // reads the buffers, which live until here
    QFile file(QString::fromLocal8Bit(path));
    file.open(QIODevice::ReadOnly);
    // The bytes are read before dir goes out of scope, since its destructor deletes the archive
    // with the folder.
    return file.readAll();
}

// The font archive as the file host answers it: a status and a body, or no answer at all.
TestHttpServer::Route archiveAnswer(const QByteArray &body, int status = 200, bool silent = false)
{
    TestHttpServer::Route route;
    route.status = status;
    route.contentType = "application/zip";
    route.body = body;
    route.behaviour = silent ? TestHttpServer::Behaviour::Hold : TestHttpServer::Behaviour::Answer;
    return route;
}

// Short limits keep the failure tests quick. With a step of 30 ms the first three pauses last 30,
// 60 and 90 ms, so three retries cost about 180 ms besides the requests themselves.
FontDownloader::Timeouts fastTimeouts()
{
    FontDownloader::Timeouts t;
    t.connectMs = 2000;
    t.receiveMs = 300;
    t.retryStepMs = 30;
    return t;
}
} // namespace

class TestFontDownloader : public QObject
{
    Q_OBJECT
private:
    // Replaced for each test, so files written by one test are not found by the next.
    std::unique_ptr<TestEnv> m_env;
    // Shared by the downloaders of all tests; they hold its address, and as a member it outlives
    // them.
    Network m_network;

    QString fontFile(const QString &name) const { return QDir(FontDownloader::fontDir()).filePath(name); }
    // Serves the archive with that answer; the downloader fetches from it.
    std::unique_ptr<FontDownloader> downloaderFor(TestHttpServer &server, const TestHttpServer::Route &answer)
    {
        // A null result means the server could not start, and callers check it with QVERIFY before
        // use. They also declare the server ahead of the downloader, so the downloader is
        // destroyed first.
        if (!server.start())
            return nullptr;
        server.setRoute(FontDownloader::kArchivePath.toUtf8(), answer);
        // The address can be taken only after start(), and the override must be in place before
        // downloadFont() runs, or the request would go to another host.
        ServiceHosts::setOverride(ServiceHosts::Host::FileHost, QUrl(server.url(QString())));
        auto downloader = std::make_unique<FontDownloader>(&m_network);
        downloader->setTimeouts(fastTimeouts());
        return downloader;
    }

private Q_SLOTS:
    void init()
    {
        m_env = std::make_unique<TestEnv>();
        // Needs the TestEnv made just above, because the font folder is derived from its data
        // directory.
        FontDownloader::initSetFontDir(m_env->dataDir());
    }
    void cleanup()
    {
        // The override is static and would otherwise leave the next test with the address of a
        // server that is gone.
        ServiceHosts::setOverride(ServiceHosts::Host::FileHost, {});
        m_env.reset();
    }

    // The first call on a new data directory has a side effect besides its answer: it creates the
    // folder that a later download writes into.
    void testMissingFolderIsCreatedAndAnswersFalse()
    {
        QVERIFY(!QDir(FontDownloader::fontDir()).exists());
        QVERIFY(!FontDownloader::tryLoadLocalAppFont());
        QVERIFY(QDir(FontDownloader::fontDir()).exists());
    }

    void testAllThreeFilesAreNeeded()
    {
        QDir().mkpath(FontDownloader::fontDir());
        const QByteArray font = sampleFont();
        // Without this check a machine lacking the sample font would fail further down, with a
        // misleading result about loading.
        QVERIFY(!font.isEmpty());
        // Takes the first two names of the list; each file is closed, and so flushed, when f
        // leaves the loop body.
        for (const QString &name : FontDownloader::kFontFiles.mid(0, 2)) {
            QFile f(fontFile(name));
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(font);
        }
        QVERIFY(!FontDownloader::tryLoadLocalAppFont());
        QFile bold(fontFile(FontDownloader::kFontFiles.at(2)));
        QVERIFY(bold.open(QIODevice::WriteOnly));
        bold.write(font);
        // bold is still in scope when the font is loaded, so it is closed by hand to get its
        // buffered bytes onto the disk first.
        bold.close();
        QVERIFY(FontDownloader::tryLoadLocalAppFont());
    }

    void testDownloadUnpacksTheThreeFiles()
    {
        TestHttpServer server;
        const QByteArray font = sampleFont();
        auto downloader = downloaderFor(server, archiveAnswer(makeZip({{FontDownloader::kFontFiles.at(0), font},
                                                                       {FontDownloader::kFontFiles.at(1), font},
                                                                       {FontDownloader::kFontFiles.at(2), font},
                                                                       {QStringLiteral("README.txt"), "x"}})));
        QVERIFY(downloader);
        QSignalSpy changed(downloader.get(), &FontDownloader::changed);
        detachTask(downloader->downloadFont(), QStringLiteral("test"));
        // Compared without waiting: downloadFont() must have switched to Downloading by the time
        // detachTask() returns, so the screen shows the download at once.
        QCOMPARE(downloader->state(), FontDownloadState::Downloading);
        QCOMPARE(downloader->progressLabel(), QStringLiteral("正在下载 0%"));
        QTRY_COMPARE(downloader->state(), FontDownloadState::Downloaded);
        QCOMPARE(downloader->progress(), 100);
        QCOMPARE(downloader->progressLabel(), QStringLiteral("已下载"));
        QVERIFY(downloader->message().isEmpty());
        for (const QString &name : FontDownloader::kFontFiles)
            QCOMPARE(QFile(fontFile(name)).size(), qint64(font.size()));
        // An entry outside kFontFiles is skipped without making the archive invalid.
        QVERIFY(!QFile::exists(fontFile(QStringLiteral("README.txt"))));
        QVERIFY(QFile::exists(fontFile(FontDownloader::kArchiveName))); // kept until the next start
        QVERIFY(FontDownloader::tryLoadLocalAppFont());
    }

    void testArchiveErrorsStopForGood_data()
    {
        // Each row is a body served with status 200, so the transfer succeeds and the failure
        // arises while unpacking.
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("message");
        const QByteArray font = sampleFont();
        // The archive's own complaint is English; it goes to the log, the screen says the package is damaged.
        QTest::newRow("not a zip") << QByteArray("garbage") << QStringLiteral("未知错误：字体包已损坏");
        QTest::newRow("entry climbing out") << makeZip({{QStringLiteral("../SourceHanSerifCN-Bold.ttf"), font}})
                                            << QStringLiteral("未知错误：字体包已损坏");
        // A subfolder is refused as well, although its last path part is a wanted name: entries
        // are not flattened into the font folder.
        QTest::newRow("entry in a folder") << makeZip({{QStringLiteral("x/SourceHanSerifCN-Bold.ttf"), font}})
                                           << QStringLiteral("未知错误：字体包已损坏");
        // This archive is sound but holds one of the three files, so its message names a missing
        // file instead of calling the package damaged.
        QTest::newRow("a file missing") << makeZip({{FontDownloader::kFontFiles.at(0), font}})
                                        << QStringLiteral("未知错误：字体包中缺少 SourceHanSerifCN-Regular.ttf");
    }
    void testArchiveErrorsStopForGood()
    {
        QFETCH(QByteArray, body);
        QFETCH(QString, message);
        TestHttpServer server;
        auto downloader = downloaderFor(server, archiveAnswer(body));
        QVERIFY(downloader);
        detachTask(downloader->downloadFont(), QStringLiteral("test"));
        QTRY_COMPARE(downloader->state(), FontDownloadState::UnknowError);
        QCOMPARE(downloader->message(), message);
        // The bar must not read "已下载" beside the error: the font is not there.
        QVERIFY(downloader->hasFailedForGood());
        QCOMPARE(downloader->progressLabel(), QStringLiteral("字体安装失败，请重启本客户端重试"));
        // If the font folder lies directly below the data directory, this is where the "../" entry
        // would land; it must not have been written there.
        QVERIFY(!QFile::exists(QDir(m_env->dataDir()).filePath(QStringLiteral("SourceHanSerifCN-Bold.ttf"))));
        // The first retry would be due after 30 ms, so 100 ms is long enough for a second request
        // to show up in the count.
        QTest::qWait(100); // no retry follows an archive error
        QCOMPARE(server.requestCount(FontDownloader::kArchivePath.toUtf8()), 1);
    }

    void testUnpackStopsAtTheSizeLimit()
    {
        // Zeros pack to almost nothing: the archive's own size says nothing of what it unpacks to.
        const QByteArray atLimit(100 * 1024, '\0');
        QTemporaryDir dir;
        const QString archive = dir.filePath(QStringLiteral("a.zip"));
        // Writes a fresh archive and removes the previous result before unpacking, so a file found
        // afterwards comes from this run.
        const auto unpack = [&](const QByteArray &content) {
            QFile file(archive);
            file.open(QIODevice::WriteOnly);
            file.write(makeZip({{QStringLiteral("f.ttf"), content}}));
            file.close();
            QFile::remove(dir.filePath(QStringLiteral("f.ttf")));
            return unpackZipFiles(archive, dir.path(), {QStringLiteral("f.ttf")}, atLimit.size());
        };

        // The limit is inclusive: an entry of exactly 102400 bytes is written whole.
        QCOMPARE(unpack(atLimit).written, QStringList{QStringLiteral("f.ttf")});
        QCOMPARE(QFileInfo(dir.filePath(QStringLiteral("f.ttf"))).size(), atLimit.size());

        // One byte more, 102401 in all, is refused with an Archive error.
        const ZipUnpackResult tooLarge = unpack(atLimit + '\0');
        QCOMPARE(tooLarge.error, ZipUnpackResult::Error::Archive);
        QCOMPARE(tooLarge.message, QStringLiteral("archive entry too large: f.ttf"));
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("a.zip")}); // no partial file
    }

    void testFailuresRetryWithGrowingPauses_data()
    {
        // The status and silent columns shape the server's answer. In the silent row the server
        // holds the request, so the 300 ms receive limit ends the attempt and the status 200 plays
        // no part.
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("silent");
        QTest::addColumn<QString>("message");
        QTest::newRow("server error") << 500 << false << QStringLiteral("服务器出错了");
        QTest::newRow("not found") << 404 << false << QStringLiteral("服务器出错了");
        QTest::newRow("no answer") << 200 << true << QStringLiteral("下载文件超时");
    }
    void testFailuresRetryWithGrowingPauses()
    {
        QFETCH(int, status);
        QFETCH(bool, silent);
        QFETCH(QString, message);
        TestHttpServer server;
        // An error page's bytes are no progress of the archive.
        auto downloader = downloaderFor(server, archiveAnswer("<h1>Error</h1>", status, silent));
        QVERIFY(downloader);
        QStringList labels;
        // Collects a label at every change signalled in the error state, so the comparison below
        // also requires a single signal per failure.
        connect(downloader.get(), &FontDownloader::changed, this, [&] {
            if (downloader->state() == FontDownloadState::DownloadError)
                labels << downloader->progressLabel();
        });
        detachTask(downloader->downloadFont(), QStringLiteral("test"));
        QTRY_COMPARE_WITH_TIMEOUT(labels.size(), 3, 10000);
        // The labels count in steps of 3 seconds even though the test's step is 30 ms: the text
        // does not follow setTimeouts().
        QCOMPARE(labels, (QStringList{QStringLiteral("下载字体出错 0% (3 秒后重试)"), QStringLiteral("下载字体出错 0% (6 秒后重试)"),
                                      QStringLiteral("下载字体出错 0% (9 秒后重试)")}));
        QCOMPARE(downloader->message(), message);
        // The first attempt and three retries make four; the last one starts once the third pause,
        // 90 ms here, is over.
        QTRY_COMPARE(downloader->attempts(), 4);
    }

    void testConnectTimeOutsRetryAfterThreeSixNineSteps()
    {
        // A port that leaves connections unanswered makes the connect limit run out, which neither
        // a refusal nor a silent HTTP server would do.
        UnansweredPort port;
        QVERIFY(port.port() != 0);
        ServiceHosts::setOverride(ServiceHosts::Host::FileHost, QUrl(QStringLiteral("http://127.0.0.1:%1").arg(port.port())));
        FontDownloader downloader(&m_network);
        FontDownloader::Timeouts timeouts = fastTimeouts();
        timeouts.connectMs = 150;
        timeouts.retryStepMs = 300;
        downloader.setTimeouts(timeouts);

        QElapsedTimer clock;
        QList<qint64> failedAt, startedAt;
        connect(&downloader, &FontDownloader::changed, this, [&] {
            // The two lists grow in turn. A failure is noted only when every earlier one has its
            // restart, and a start only when a failure is waiting for it, so repeated signals and
            // the very first start are left out.
            if (downloader.state() == FontDownloadState::DownloadError && failedAt.size() == startedAt.size())
                failedAt << clock.elapsed();
            else if (downloader.state() == FontDownloadState::Downloading && startedAt.size() < failedAt.size())
                startedAt << clock.elapsed();
        });
        clock.start();
        detachTask(downloader.downloadFont(), QStringLiteral("test"));
        QTRY_COMPARE_WITH_TIMEOUT(startedAt.size(), 3, 10000);
        QCOMPARE(downloader.message(), QStringLiteral("连接服务器超时"));
        QVERIFY2(failedAt.first() >= timeouts.connectMs * 9 / 10, // a coarse timer may fire 5 % early
                qPrintable(QString::number(failedAt.first())));
        // Pauses of one, two and three steps: 3, 6 and 9 seconds unscaled.
        for (int i = 0; i < 3; ++i) {
            const qint64 pause = startedAt.at(i) - failedAt.at(i);
            // Allows 10 % too early and under 250 ms too late. With a 300 ms step the windows are
            // 270 to 550, 540 to 850 and 810 to 1150 ms, so a pause that stayed at one step would
            // fail at the second check.
            QVERIFY2(pause >= (i + 1) * timeouts.retryStepMs * 9 / 10 && pause < (i + 1) * timeouts.retryStepMs + 250,
                     qPrintable(QStringLiteral("pause %1: %2 ms").arg(i + 1).arg(pause)));
        }
    }

    void testRefusedConnectionNamesTheError()
    {
        // Relies on nothing listening on loopback port 1, so the system refuses the connection at
        // once instead of letting it time out.
        ServiceHosts::setOverride(ServiceHosts::Host::FileHost, QUrl(QStringLiteral("http://127.0.0.1:1")));
        FontDownloader downloader(&m_network);
        QCOMPARE(downloader.progressLabel(), QStringLiteral("正在下载 0%")); // before the first attempt
        QVERIFY(!downloader.hasFailedForGood());
        downloader.setTimeouts(fastTimeouts());
        detachTask(downloader.downloadFont(), QStringLiteral("test"));
        QTRY_COMPARE(downloader.state(), FontDownloadState::DownloadError);
        QCOMPARE(downloader.message(), QStringLiteral("下载文件出错(服务器拒绝连接)"));
    }
};

// Supplies the application object and event loop that the QTRY macros, the timers and the network
// need.
QTEST_MAIN(TestFontDownloader)
#include "test_font_downloader.moc"
