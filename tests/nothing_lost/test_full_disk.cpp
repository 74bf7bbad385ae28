/*
 * Fills a small disk and checks what preferences, secrets, exports, the cache index, unpacking and
 * downloads do when a write fails. Folders and files that a test needs are made while there is
 * room; then it calls fill, runs the operation and checks the error and what is left on disk. Some
 * tests call release and try again, to show that the failure has no lasting effect. init gives
 * every test a new environment and disk, and cleanup takes them away. Toast messages are collected
 * in m_toasts through a presenter installed once for the whole run.
 */
#include "support/await_task.h"
#include "net/network.h"
#include "prefs/export_settings.h"
#include "db/session_database.h"
#include "store/file_cache/file_cache_fixture.h"
#include "store/file_cache/cache_file_db.h"
#include "store/file_cache/file_cache_store.h"
#include "store/file_cache/json_cache_info_repository.h"
#include "prefs/preference.h"
#include "prefs/secret_protection.h"
#include "prefs/settings_provider.h"
#include "support/small_disk.h"
#include "support/test_env.h"
#include "support/test_http_server.h"
#include "util/app_paths.h"
#include "store/startup/font_downloader.h"
#include "prefs/service_hosts.h"
#include "notices/toast.h"
#include "notices/ui_ready.h"
#include "export/windows_document_manager.h"
#include "util/zip_reader.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QTest>

#include <zip.h>

#include <memory>

namespace {

// Every file in the folder with its size: what a failed write must leave exactly as it was.
QMap<QString, qint64> filesIn(const QString &folder)
{
    QMap<QString, qint64> files;
    // Hidden files are listed too, so that a leftover temporary file whose name starts with a dot
    // is noticed.
    for (const QFileInfo &info : QDir(folder).entryInfoList(QDir::Files | QDir::Hidden))
        files.insert(info.fileName(), info.size());
    return files;
}

QString makeZip(const QString &path, const QList<QPair<QString, QByteArray>> &entries)
{
    int error = 0;
    zip_t *archive = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    for (const auto &[name, data] : entries) {
        // The 0 tells libzip not to free the buffer, and libzip does not copy it either: the bytes
        // are read during zip_close. They belong to entries, which outlives that call.
        zip_source_t *source = zip_source_buffer(archive, data.constData(), zip_uint64_t(data.size()), 0);
        zip_file_add(archive, name.toUtf8().constData(), source, ZIP_FL_OVERWRITE);
    }
    zip_close(archive);
    return path;
}

QJsonObject cacheEntry(int id)
{
    return QJsonObject{{QStringLiteral("_id"), id},
                       {QStringLiteral("url"), QStringLiteral("https://old.example/%1").arg(id)},
                       {QStringLiteral("relativePath"), QStringLiteral("%1.png").arg(id)},
                       {QStringLiteral("validTill"), 1},
                       {QStringLiteral("touched"), 1}};
}

} // namespace

// Writes that meet a full disk: each fails, says so, and leaves what was on disk before as it
// was, so that nothing is lost once there is room again.
class TestFullDisk : public QObject
{
    Q_OBJECT
private:
    std::unique_ptr<TestEnv> m_env;
    std::unique_ptr<SmallDisk> m_disk;
    QStringList m_toasts;

    // The data folder on the small disk; the log stays in the roomy test folder.
    void dataOnSmallDisk()
    {
        AppPaths::setDataRootOverride(m_disk->path());
    }

private Q_SLOTS:
    void initTestCase()
    {
        ToastCenter::instance().setPresenter([this](const ToastRequest &request) { m_toasts.append(request.message); });
        UiReady::instance().markReady();
    }
    void init()
    {
        m_env = std::make_unique<TestEnv>();
        m_disk = std::make_unique<SmallDisk>();
        m_toasts.clear();
        // Checked in init so that one line covers all tests; where no small disk can be had, the
        // test function does not run.
        SKIP_WITHOUT_SMALL_DISK(*m_disk);
    }
    void cleanup()
    {
        // Done here and not at the end of the font test, because a failed check returns from the
        // test early and the override would carry over into the next one.
        ServiceHosts::setOverride(ServiceHosts::Host::FileHost, {});
        m_disk.reset();
        m_env.reset();
    }

    void testPreferenceWriteFailsAndTheFileStays()
    {
        dataOnSmallDisk();
        // True is expected while there is no preferences file yet, and false further down, where
        // the file exists.
        QVERIFY(Preference::init());
        const QString id = *Preference::getString(Preference::kDistinctID);
        QVERIFY(Preference::setBool(QStringLiteral("kept"), true));
        const QString file = m_disk->filePath(QStringLiteral("preferences.json"));
        const QByteArray before = readFileBytes(file);
        QVERIFY(!before.isEmpty());

        m_disk->fill();
        QVERIFY(!Preference::setBool(QStringLiteral("later"), true));
        QCOMPARE(readFileBytes(file), before);
        QCOMPARE(Preference::getBool(QStringLiteral("later")), std::optional<bool>(true)); // still in memory
        QCOMPARE(m_toasts, QStringList{QStringLiteral("设置未能保存：磁盘空间不足")});

        // With room again the next write brings the earlier change along.
        m_disk->release();
        QVERIFY(Preference::setBool(QStringLiteral("third"), true));
        // init is called again so that the checks below look at what the file holds and not at
        // what memory kept.
        QVERIFY(!Preference::init());
        QCOMPARE(*Preference::getString(Preference::kDistinctID), id);
        for (const char *key : {"kept", "later", "third"})
            QCOMPARE(Preference::getBool(QString::fromLatin1(key)), std::optional<bool>(true));
    }

    void testSecretIsNotProtectedWithAKeyThatNeverReachedTheDisk()
    {
        dataOnSmallDisk();
        m_disk->fill();
        // Returning nothing is the point: a value sealed with a key that was not saved could never
        // be opened again.
        QVERIFY(!SecretProtection::protect(QStringLiteral("token")).has_value());
        QVERIFY(!QFile::exists(SecretProtection::keyFilePath()));

        m_disk->release();
        const std::optional<QString> sealed = SecretProtection::protect(QStringLiteral("token"));
        QVERIFY(sealed);
        QCOMPARE(QFileInfo(SecretProtection::keyFilePath()).size(), qint64(32));
        QCOMPARE(SecretProtection::unprotect(*sealed), std::optional<QString>(QStringLiteral("token")));
    }

    void testExportToAFullDiskIsAnErrorAndLeavesNoFile()
    {
        Preference::init();
        const QString folder = m_disk->filePath(QStringLiteral("exports"));
        ExportSettings::directory(ExportFileKind::article).set(folder);
        // Made while there is room, so that the failure comes from writing the file and not from
        // creating its folder.
        QVERIFY(QDir().mkpath(folder));
        m_disk->fill();
        try {
            const std::optional<QString> path = WindowsDocumentManager::saveArticleFile(QByteArray(3000, 'x'), u"md"_qs, u"文章"_qs);
            // Reached only if no exception was thrown. QFAIL returns from the function, so the
            // check of the folder is not reached either.
            QFAIL(qPrintable(QStringLiteral("reported as saved: %1 (%2 bytes)").arg(path.value_or(QString())).arg(QFileInfo(path.value_or(QString())).size())));
        } catch (const ExportFileError &e) {
            QCOMPARE(QString::fromUtf8(e.what()), QStringLiteral("写入导出文件失败：磁盘空间不足"));
        }
        QVERIFY(filesIn(folder).isEmpty());
    }

    void testOldCacheIndexKeepsItsEntriesWhenTheWriteBackFails()
    {
        const QString path = m_disk->filePath(QStringLiteral("libCachedImageData.json"));
        QFile index(path);
        QVERIFY(index.open(QIODevice::WriteOnly));
        index.write(QJsonDocument(QJsonArray{cacheEntry(1), cacheEntry(2), cacheEntry(3)}).toJson());
        index.close();
        const QByteArray before = readFileBytes(path);

        JsonCacheInfoRepository repo(path);
        repo.open();
        QCOMPARE(repo.deleteById(1), 1);
        m_disk->fill();
        // The changed index is written back on close, and that write fails. The file must still
        // list all three entries: losing the deletion of entry 1 is acceptable, losing entries 2
        // and 3 is not.
        repo.close();
        QCOMPARE(readFileBytes(path), before);
    }

    void testUnpackingIntoAFullFolderWritesNothing()
    {
        // The archive lies in the test folder and not on the small disk, so reading it works and
        // only the unpacking runs out of room.
        const QString archive = makeZip(m_env->filePath(QStringLiteral("fonts.zip")),
                                        {{u"a.ttf"_qs, QByteArray(4000, 'a')}, {u"b.ttf"_qs, QByteArray(3000, 'b')}});
        const QString folder = m_disk->filePath(QStringLiteral("fonts"));
        QVERIFY(QDir().mkpath(folder));
        m_disk->fill();
        const ZipUnpackResult result = unpackZipFiles(archive, folder, {u"a.ttf"_qs, u"b.ttf"_qs});
        QCOMPARE(int(result.error), int(ZipUnpackResult::Error::FileSystem));
        QCOMPARE(result.message, QStringLiteral("磁盘空间不足"));
        QVERIFY(filesIn(folder).isEmpty());
    }

    void testFontArchiveDownloadIntoAFullDiskIsAFileSystemError()
    {
        TestHttpServer server;
        QVERIFY(server.start());
        const QString archive = makeZip(m_env->filePath(QStringLiteral("fonts.zip")), {{FontDownloader::kFontFiles.at(0), "font"}});
        TestHttpServer::Route route;
        route.contentType = "application/zip";
        route.body = readFileBytes(archive);
        server.setRoute(FontDownloader::kArchivePath.toUtf8(), route);
        // Points the file host at the local server, which serves the archive under the path the
        // downloader asks for.
        ServiceHosts::setOverride(ServiceHosts::Host::FileHost, QUrl(server.url(QString())));

        FontDownloader::initSetFontDir(m_disk->path());
        QVERIFY(QDir().mkpath(FontDownloader::fontDir()));
        Network network;
        FontDownloader downloader(&network);
        m_disk->fill();
        QCoro::waitFor(downloader.downloadFont());
        QCOMPARE(downloader.state(), FontDownloadState::FileSystemError);
        QCOMPARE(downloader.message(), QStringLiteral("删除临时字体文件出错：磁盘空间不足"));
        QVERIFY(filesIn(FontDownloader::fontDir()).isEmpty());
    }

    void testImageDownloadOnAFullDiskStoresNoBrokenFile_data()
    {
        QTest::addColumn<bool>("fullTemporaryFolder");
        QTest::newRow("full temporary folder") << true;
        QTest::newRow("full vault") << false;
    }
    void testImageDownloadOnAFullDiskStoresNoBrokenFile()
    {
        QFETCH(bool, fullTemporaryFolder);
        FileCacheFixture fixture;
        // The row decides which of the two disks holds the temporary folder and which the data
        // root. The other role goes to this roomy disk of 4 MiB, so only one place is full at a
        // time.
        SmallDisk roomy(4 * 1024 * 1024);
        // Qt takes the temporary folder from TMPDIR on Unix, so it has to be set before the
        // download starts.
        qputenv("TMPDIR", QFile::encodeName(fullTemporaryFolder ? m_disk->path() : roomy.path()));
        AppPaths::setDataRootOverride(fullTemporaryFolder ? roomy.path() : m_disk->path());
        FileCacheStore::cacheFilePath(QStringLiteral("a.png"), true); // the vault's folders exist before the disk fills

        TestHttpServer server;
        QVERIFY(server.start());
        TestHttpServer::Route image;
        image.body = QByteArray(3000, 'i');
        server.setRoute("/a.png", image);
        m_disk->fill();
        const QString url = server.url(QStringLiteral("/a.png"));
        try {
            const CacheFile file = awaitTask(FileCacheStore::instance()->getFile({}, url));
            QFAIL(qPrintable(QStringLiteral("stored a file of %1 bytes").arg(QFileInfo(FileCacheStore::localFileFromCacheFile(file)).size())));
        } catch (const std::exception &) {
        }
        // A failed download must leave no record, and beside filler no file, or the next request
        // could be answered with a broken image.
        QVERIFY(!CacheFileDB::getOneByLink(url));
        QVERIFY(filesIn(m_disk->path()).keys() == QStringList{QStringLiteral("filler")});

        // With room again the image arrives whole.
        m_disk->release();
        // The same address is asked for again, which shows that the failure was not remembered.
        const CacheFile file = awaitTask(FileCacheStore::instance()->getFile({}, url));
        QCOMPARE(readFileBytes(FileCacheStore::localFileFromCacheFile(file)), image.body);
    }
};

QTEST_GUILESS_MAIN(TestFullDisk)
#include "test_full_disk.moc"
