/*
 * Checks where exported articles, images and PDFs are saved, how they are named, and what happens
 * when a save cannot succeed. Each test runs under a temporary HOME with a fixed clock, so the
 * folder and the time stamp in a file name can be compared exactly. Failures are provoked for
 * real, with a process file size limit, an overlong name or a folder without write permission, and
 * must end in an ExportFileError. The temporary home is shared by all tests, so init clears its
 * Documents folder before each one.
 */
#include "prefs/preference.h"
#include "support/test_env.h"
#include "util/user_error_text.h"
#include "export/windows_document_manager.h"
#include "prefs/export_settings.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <sys/resource.h>

#include <csignal>
#include <optional>

namespace {
// While it lives, a write past `bytes` fails in this process as on a full disk.
class FileSizeLimit
{
public:
    // The signal must be ignored before the limit is lowered: by default SIGXFSZ ends the process,
    // whereas when ignored the write returns an error. Only the soft limit is changed, so the old
    // value can be restored without privileges. Both settings apply to the whole process, not just
    // to one file.
    explicit FileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &m_old);
        m_oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limited = m_old;
        limited.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limited);
    }
    // Undoes the steps in reverse, so at no point is the low limit in force with the default
    // signal action.
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &m_old);
        std::signal(SIGXFSZ, m_oldHandler);
    }
    // A copy would restore the limits a second time, possibly while another instance still needs
    // them lowered.
    FileSizeLimit(const FileSizeLimit &) = delete;
    FileSizeLimit &operator=(const FileSizeLimit &) = delete;

private:
    rlimit m_old{};
    void (*m_oldHandler)(int) = nullptr;
};
} // namespace

class TestWindowsDocumentManager : public QObject
{
    Q_OBJECT
private:
    std::unique_ptr<TestEnv> m_env;
    // Lives as long as the test object, so folders made beside Documents survive from one test or
    // data row to the next.
    QTemporaryDir m_home;
    QString documents() const { return QDir(m_home.path()).filePath(QStringLiteral("Documents")); }

private Q_SLOTS:
    void init()
    {
        // Set before the environment and preferences are created, so the default export folders
        // fall under the temporary home and not the user's own.
        qputenv("HOME", m_home.path().toLocal8Bit());
        QDir(documents()).removeRecursively();
        // This local time prints as 20240307090501042, down to the 42 ms, and appears in every
        // generated file name below.
        m_env = std::make_unique<TestEnv>(QDateTime(QDate(2024, 3, 7), QTime(9, 5, 1, 42)).toMSecsSinceEpoch());
        Preference::init();
    }
    void cleanup() { m_env.reset(); }

    void testFirstExportCreatesBothFoldersAndStampsTheName()
    {
        const std::optional<QString> file = WindowsDocumentManager::saveArticleFile("<p>x</p>", QStringLiteral("html"), QStringLiteral("t"));
        QVERIFY(file.has_value());
        // Documents was removed in init, so the save has to create both folder levels under it.
        QCOMPARE(QFileInfo(*file).path(), QDir(documents()).filePath(QStringLiteral("岚栖/文章导出")));
        // The 17 digits are eight for the date, six for the time and three for the milliseconds.
        QVERIFY(QRegularExpression(QStringLiteral("^t_\\d{17}\\.html$")).match(QFileInfo(*file).fileName()).hasMatch());
        QCOMPARE(QFileInfo(*file).fileName(), QStringLiteral("t_20240307090501042.html"));
        QFile written(*file);
        QVERIFY(written.open(QIODevice::ReadOnly));
        QCOMPARE(written.readAll(), QByteArray("<p>x</p>"));

        const std::optional<QString> image = WindowsDocumentManager::saveImageFile("png", QString(), QStringLiteral("pic"));
        QCOMPARE(QFileInfo(*image).path(), QDir(documents()).filePath(QStringLiteral("岚栖/图片")));
        QCOMPARE(QFileInfo(*image).fileName(), QStringLiteral("pic_20240307090501042.")); // empty extension keeps the dot
    }

    void testTwoSavesInOneMillisecondGiveTwoFiles()
    {
        const QString a = *WindowsDocumentManager::saveArticleFile("a", QStringLiteral("md"), QStringLiteral("same"));
        const QString b = *WindowsDocumentManager::saveArticleFile("b", QStringLiteral("md"), QStringLiteral("same"));
        QVERIFY(a != b);
        // The clock stands still, so both saves want the same name. The second takes the suffix
        // _1, and the first file must keep its content.
        QCOMPARE(QFileInfo(b).fileName(), QStringLiteral("same_20240307090501042_1.md"));
        QFile first(a);
        QVERIFY(first.open(QIODevice::ReadOnly));
        QCOMPARE(first.readAll(), QByteArray("a"));
    }

    // The web view writes a PDF later, itself: its name is held from the moment it is handed
    // out, against the next PDF and against saved files alike.
    void testTwoPdfPathsInOneMillisecondDiffer()
    {
        const QString first = *WindowsDocumentManager::getExportPathByFile(QStringLiteral("same"));
        const QString second = *WindowsDocumentManager::getExportPathByFile(QStringLiteral("same"));
        QCOMPARE(QFileInfo(first).fileName(), QStringLiteral("same_20240307090501042.pdf"));
        QCOMPARE(QFileInfo(second).fileName(), QStringLiteral("same_20240307090501042_1.pdf"));
        QVERIFY(QFileInfo::exists(first) && QFileInfo::exists(second));
        const QString saved = *WindowsDocumentManager::saveArticleFile("%PDF", QStringLiteral("pdf"), QStringLiteral("same"));
        // Both PDF names are already held by files on disk, so this save moves on to _2 although
        // no PDF has been written yet.
        QCOMPARE(QFileInfo(saved).fileName(), QStringLiteral("same_20240307090501042_2.pdf"));
        QCOMPARE(QFileInfo(first).size(), 0); // an empty holder, for the web view to overwrite
    }

    void testPdfPathThatCannotBeTakenThrows()
    {
        // 250 letters, an underscore, 17 digits and .pdf make 272 bytes, beyond the 255 that
        // common Linux file systems allow for a name. The holder file cannot be created, so the
        // call throws instead of handing out an unusable path.
        QVERIFY_THROWS_EXCEPTION(ExportFileError, WindowsDocumentManager::getExportPathByFile(QString(250, QLatin1Char('n'))));
        QVERIFY_THROWS_EXCEPTION(ExportFileError, WindowsDocumentManager::getExportPathByFile(QStringLiteral("../up")));
    }

    void testChosenFolderWinsAndIsNotCreatedWithoutAsking()
    {
        const QString chosen = QDir(m_home.path()).filePath(QStringLiteral("elsewhere/deep"));
        ExportSettings::directory(ExportFileKind::article).set(chosen);
        // The false argument asks for the path only, so the chosen folder is returned but must not
        // appear on disk.
        QCOMPARE(WindowsDocumentManager::getExportDirectory(ExportFileKind::article, false), std::optional<QString>(chosen));
        QVERIFY(!QDir(chosen).exists());
        // The choice is stored per kind of export: setting the article folder leaves images at
        // their default.
        QCOMPARE(WindowsDocumentManager::getExportDirectory(ExportFileKind::image, false),
                 WindowsDocumentManager::defaultDocumentDirectoryPath(ExportFileKind::image));
        const QString file = *WindowsDocumentManager::saveArticleFile("x", QStringLiteral("html"), QStringLiteral("n"));
        QCOMPARE(QFileInfo(file).path(), chosen); // a deleted folder is made again
    }

    void testNamesWithPathsAreRefused_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("extension");
        QTest::newRow("slash in name") << QStringLiteral("../up") << QStringLiteral("html");
        // A backslash is an ordinary character in Linux file names, yet it must be refused like a
        // slash.
        QTest::newRow("backslash in name") << QStringLiteral("a\\b") << QStringLiteral("html");
        QTest::newRow("slash in extension") << QStringLiteral("ok") << QStringLiteral("/x");
    }
    void testNamesWithPathsAreRefused()
    {
        QFETCH(QString, name);
        QFETCH(QString, extension);
        QVERIFY_THROWS_EXCEPTION(ExportFileError, WindowsDocumentManager::saveArticleFile("x", extension, name));
        // Documents does not exist at the start, so an empty listing shows that the name was
        // refused before any export folder was made.
        QVERIFY(QDir(documents()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty());
    }

    // A failed write throws, saying in Chinese what failed, and leaves nothing in the folder,
    // not even the part of the file that was written.
    void testFailedWriteThrowsAndLeavesNoFile_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("sizeLimit"); // 0: none
        QTest::addColumn<bool>("readOnly");
        QTest::addColumn<QString>("message");
        // The content is 1048576 bytes and the limit 4096, so the write fails after part of the
        // file is on disk.
        QTest::newRow("disk fills midway") << QStringLiteral("t") << 4096 << false << QStringLiteral("写入导出文件失败：磁盘空间不足");
        QTest::newRow("name too long") << QString(250, QLatin1Char('n')) << 0 << false
                                       << QStringLiteral("写入导出文件失败：无法保存文件");
        QTest::newRow("read-only folder") << QStringLiteral("t") << 0 << true
                                          << QStringLiteral("写入导出文件失败：没有权限访问文件");
    }
    void testFailedWriteThrowsAndLeavesNoFile()
    {
        QFETCH(QString, name);
        QFETCH(int, sizeLimit);
        QFETCH(bool, readOnly);
        QFETCH(QString, message);
        const QString folder = QDir(m_home.path()).filePath(QStringLiteral("out"));
        QDir(folder).removeRecursively();
        QVERIFY(QDir().mkpath(folder));
        ExportSettings::directory(ExportFileKind::article).set(folder);
        // Kept so the folder can be made writable again before any check that might return early.
        const QFileDevice::Permissions writable = QFile::permissions(folder);
        if (readOnly) {
            // Read and execute stay on, so the folder can still be listed while new files cannot
            // be created in it.
            QVERIFY(QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
            // Permission bits do not bind a user such as root. If the probe can be created, the
            // expected failure would not happen, so the row is skipped after cleaning up.
            QFile probe(QDir(folder).filePath(QStringLiteral("probe")));
            if (probe.open(QIODevice::WriteOnly)) {
                probe.remove();
                QFile::setPermissions(folder, writable);
                QSKIP("this user writes into read-only folders");
            }
        }

        QString shown;
        {
            // The inner block ends the size limit before the checks run, so it cannot affect later
            // writes such as the test log. The optional stays empty for rows with limit 0.
            std::optional<FileSizeLimit> limit;
            if (sizeLimit)
                limit.emplace(rlim_t(sizeLimit));
            try {
                WindowsDocumentManager::saveArticleFile(QByteArray(1 << 20, 'x'), QStringLiteral("html"), name);
            } catch (const ExportFileError &e) {
                // If nothing is thrown, shown stays empty and the message comparison fails.
                shown = failureText(e);
            }
        }
        QFile::setPermissions(folder, writable);
        QCOMPARE(shown, message);
        // Hidden entries are listed as well, so a leftover temporary file with a leading dot would
        // also be caught.
        QCOMPARE(QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList());
    }

    void testTextForm()
    {
        QCOMPARE(WindowsDocumentManager::toString(ExportFileKind::article), QStringLiteral("ExportFileKind.article"));
        QCOMPARE(WindowsDocumentManager::toString(ExportFileKind::image), QStringLiteral("ExportFileKind.image"));
    }
};

QTEST_GUILESS_MAIN(TestWindowsDocumentManager)
#include "test_windows_document_manager.moc"
