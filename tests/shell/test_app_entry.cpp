/*
 * Runs the program's start-up routine against prepared data folders and checks which root widget
 * it hands back: the font screen when fonts are missing, the failure screen when the database
 * cannot be read, the application otherwise. Tests put their files, settings and clipboard text in
 * place before calling AppEntry::startup(), since that call reads them. Further tests check the
 * error wording, the clean-up of old folders and the native channel without a full start. The
 * toast presenter, database and clipboard are shared by the whole process, so what one test sets
 * there has to be undone before the next.
 */
#include "shell/app_entry.h"
#include "prefs/startup_settings.h"
#include "shell/lanternquill_app.h"
#include "ui/controls/app_icon.h"
#include "ui/navigation/navigator.h"
#include "ui/navigation/route.h"
#include "sql/database.h"
#include "sql/db_error.h"
#include "db/schema.h"
#include "db/session_database.h"
#include "notices/session_notices.h"
#include "session/store.h"
#include "session/session_participants.h"
#include "util/app_package_info.h"
#include "prefs/preference.h"
#include "prefs/settings_provider.h"
#include "store/startup/native_channel.h"
#include "notices/toast.h"
#include "notices/ui_ready.h"
#include "support/test_env.h"
#include "store/startup/font_downloader.h"
#include "shell/startup_failure_page.h"
#include "shell/windows_requirement.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QStandardPaths>
#include <QTemporaryFile>
#include <QTest>

#include <QCoroTask>

#include <cstdio>
#include <unistd.h>

#include <memory>

namespace {
// Creates missing parent folders first, because QFile does not. An existing file is truncated, and
// the default single byte keeps the file from being empty.
void touch(const QString &path, const QByteArray &data = "x")
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(data);
}

// Gives an empty array when the machine lacks this font; installFont then writes empty files.
QByteArray sampleFont()
{
    QFile file(QStringLiteral("/usr/share/fonts/truetype/material-design-icons-iconfont/MaterialIcons-Regular.ttf"));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}
} // namespace

// Qt Test runs init() before and cleanup() after each test, and for a test with a _data slot it
// does so for each row.
class TestAppEntry : public QObject
{
    Q_OBJECT
private:
    // Held by pointer so that init() can build a new environment and cleanup() can destroy it at a
    // chosen moment. Paths from data() are valid only in between.
    std::unique_ptr<TestEnv> m_env;
    QString data(const QString &relative) const { return QDir(m_env->dataDir()).filePath(relative); }
    // Writes the same font bytes under each expected name. Call it before startup(), or the font
    // screen comes back instead of the application.
    void installFont()
    {
        for (const QString &name : FontDownloader::kFontFiles)
            touch(data(QStringLiteral("app_fonts/") + name), sampleFont());
    }

private Q_SLOTS:
    void init() { m_env = std::make_unique<TestEnv>(); }
    // Also runs after a failed check, which leaves the test function early, so the release of
    // shared state belongs here.
    void cleanup()
    {
        // The database file lies in the environment's data folder, so it is closed before m_env
        // goes.
        SessionDb::close();
        SessionParticipants::clear();
        m_env.reset();
    }

    void testWithoutFontOnlyTheFontScreenStarts()
    {
        std::unique_ptr<QWidget> root(QCoro::waitFor(AppEntry::startup()));
        QVERIFY(qobject_cast<WindowsRequirement *>(root.get()));
        QVERIFY(QDir(data(QStringLiteral("app_fonts"))).exists());
        // Looks only at the top level of the data folder, where pelto.db.db would appear had
        // start-up gone on to open the database.
        const QStringList files = QDir(m_env->dataDir()).entryList(QDir::Files);
        for (const QString &file : files)
            QVERIFY2(!file.contains(QStringLiteral(".db")), qPrintable(file));
    }

    void testWithFontTheApplicationStartsAndTheLaunchIsLogged()
    {
        installFont();
        std::unique_ptr<QWidget> root(QCoro::waitFor(AppEntry::startup()));
        QVERIFY(!qobject_cast<WindowsRequirement *>(root.get()));
        QVERIFY(QFile::exists(data(QStringLiteral("pelto.db.db"))));
        QVERIFY(SessionDb::isOpen());
        QVERIFY(NativeChannel::isInitialized());
        QFile log(data(QStringLiteral("pelto.log")));
        QVERIFY(log.open(QIODevice::ReadOnly));
        // The file is opened without text translation, so readLine() keeps the \r\n. Being the
        // first line, the launch entry must precede anything else logged.
        QCOMPARE(log.readLine(), QByteArray("[DEBUG] ============= App launch =============\r\n"));
        QCOMPARE(AppEntry::browserCachePath(), data(QStringLiteral("cache/cef")));
    }

    // What the runner gives the application object, start-up reads into the package
    // information; the export toast gets its folder button.
    void testStartUpReadsTheVersionAndOffersTheExportFolder()
    {
        QCOMPARE(AppPackageInfo::buildVersion(), QStringLiteral("3.25.1+242"));
        // Has to come before startup(), which takes the package information from the application
        // object.
        QCoreApplication::setApplicationVersion(AppPackageInfo::buildVersion());
        installFont();
        // Starts from no getter, so that the toast's folder button below can only come from the
        // one start-up installs.
        setExportDirectoryGetter({});
        std::unique_ptr<QWidget> root(QCoro::waitFor(AppEntry::startup()));
        QVERIFY(!qobject_cast<WindowsRequirement *>(root.get()));
        QVERIFY(AppPackageInfo::isInitialized());
        QCOMPARE(AppPackageInfo::info().version, QStringLiteral("3.25.1+242"));
        // The build number is the part after the plus sign: 3.25.1+242 gives 242, while the
        // version keeps the whole string.
        QCOMPARE(AppPackageInfo::info().buildNumber, QStringLiteral("242"));
        QCOMPARE(AppPackageInfo::info().appName, QCoreApplication::applicationName());

        std::optional<ToastRequest> shown;
        ToastCenter::instance().setPresenter([&shown](const ToastRequest &t) { shown = t; });
        UiReady::instance().markReady();
        showExportSuccessMessage();
        // The presenter holds a reference to the local variable, so it is removed before the
        // checks, which may return early.
        ToastCenter::instance().setPresenter({});
        QVERIFY(shown);
        QCOMPARE(shown->message, QStringLiteral("文件已导出"));
        QVERIFY(shown->action);
        QCOMPARE(shown->action->label, QStringLiteral("打开目录"));
        setExportDirectoryGetter({});

        const QIcon icon = applicationIcon();
        QVERIFY(!icon.isNull());
        // QIcon does not enlarge pixmaps, so an icon made from them gives this size only if it
        // holds an image at least that large.
        QCOMPARE(icon.pixmap(256).size(), QSize(256, 256));
    }

    void testADatabaseFromANewerBuildIsToldOnScreen()
    {
        installFont();
        {
            // The inner block closes this raw connection before start-up opens the same file.
            auto raw = Database::openRaw(data(QStringLiteral("pelto.db.db")));
            SessionSchema::createAll(*raw, SessionSchema::kVersion);
            // Only the version number is ahead, by 3; the tables are those of the current schema.
            raw->setUserVersion(SessionSchema::kVersion + 3);
        }
        QStringList toasts;
        ToastCenter::instance().setPresenter([&toasts](const ToastRequest &t) { toasts << t.message; });
        UiReady::instance().markReady();
        std::unique_ptr<QWidget> root(QCoro::waitFor(AppEntry::startup()));
        QVERIFY(!qobject_cast<WindowsRequirement *>(root.get()));
        // The toast may arrive after startup() has returned, so the check is repeated while events
        // are processed.
        QTRY_VERIFY(toasts.contains(SessionNotices::newerDatabaseMessage(SessionSchema::kVersion + 3, SessionSchema::kVersion)));
        QVERIFY(SessionNotices::instance()->takePending().isEmpty()); // shown once, not kept for later

        // A message posted after start-up must reach the presenter too, not just those waiting
        // when the root was built.
        SessionNotices::instance()->post(QStringLiteral("稍后的消息"));
        QTRY_VERIFY(toasts.contains(QStringLiteral("稍后的消息")));
        ToastCenter::instance().setPresenter({});
    }

    // The screen says in Chinese what failed, where the kept file is and what to do; the
    // system's English stays in the log.
    void testADamagedDatabaseShowsTheFailureScreen()
    {
        installFont();
        // A SQLite file starts with a fixed header text; 8192 bytes of x lack it, so opening fails
        // with "file is not a database".
        const QByteArray garbage(8192, 'x');
        touch(data(QStringLiteral("pelto.db.db")), garbage);
        std::unique_ptr<QWidget> root(QCoro::waitFor(AppEntry::startup()));
        const auto *page = qobject_cast<StartupFailurePage *>(root.get());
        QVERIFY(page);
        // Finds labels by object name, so renaming one on the page breaks these checks.
        const auto shown = [&](const char *name) { return page->findChild<QLabel *>(QLatin1String(name))->text(); };
        QCOMPARE(shown("failureWhat"), QStringLiteral("数据文件已损坏，岚栖读不出里面的内容。"));
        QCOMPARE(shown("failurePath"), data(QStringLiteral("pelto.db.db")));
        QVERIFY(shown("failureHint").contains(QStringLiteral("移出所在的文件夹")));
        for (const QLabel *label : page->findChildren<QLabel *>())
            QVERIFY2(!label->text().contains(QStringLiteral("not a database")), qPrintable(label->text()));

        QFile log(data(QStringLiteral("pelto.log")));
        QVERIFY(log.open(QIODevice::ReadOnly));
        QVERIFY(QString::fromUtf8(log.readAll()).contains(QStringLiteral("[DEBUG] Start-up failed: file is not a database")));
        QFile kept(data(QStringLiteral("pelto.db.db")));
        QVERIFY(kept.open(QIODevice::ReadOnly));
        QCOMPARE(kept.readAll(), garbage); // left as it was
    }

    void testEveryStartupFailureSaysWhatToDo_data()
    {
        // The codes are SQLite result codes. The last row takes the general wording, which appends
        // a description of the error.
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("what");
        QTest::newRow("disk full") << 13 << QStringLiteral("磁盘空间不足，岚栖打不开数据文件。");
        QTest::newRow("read-only") << 8 << QStringLiteral("岚栖没有权限读写数据文件。");
        QTest::newRow("busy") << 5 << QStringLiteral("数据文件正被其他程序占用。");
        QTest::newRow("other") << 1 << QStringLiteral("打开数据文件时出错：数据库出错。");
    }
    void testEveryStartupFailureSaysWhatToDo()
    {
        QFETCH(int, code);
        QFETCH(QString, what);
        const StartupFailure withFile = describeStartupFailure(DbError(code, QStringLiteral("raw"), QStringLiteral("/d/pelto.db")));
        QCOMPARE(withFile.what, what);
        QCOMPARE(withFile.path, QStringLiteral("/d/pelto.db"));
        QVERIFY(!withFile.hint.isEmpty());
        // Without a file the data folder is named instead.
        QCOMPARE(describeStartupFailure(DbError(code, QStringLiteral("raw"))).path, m_env->dataDir());
        // An exception that is not a DbError carries neither code nor file, so the general text
        // and the data folder are used.
        const StartupFailure other = describeStartupFailure(std::runtime_error("boom"));
        QCOMPARE(other.what, QStringLiteral("准备数据时出错：发生了意外错误。"));
        QCOMPARE(other.path, m_env->dataDir());
    }

    // The root view is built before it sits in its window, whose width decides between a centred
    // dialog and a full-width sheet. So the start-up business waits for the root to be shown:
    // until then the clipboard question is not asked, and nothing is measured against a root
    // that is still a window of its own (640 pixels wide).
    void testNothingIsAskedBeforeTheRootSitsInItsWindow()
    {
        installFont();
        Preference::init();
        SettingsProvider::instance()->setCheckClipboardOnAppStartup(2); // ask first
        // Marks the privacy question as already shown, so that a route on the navigator could only
        // come from the clipboard question.
        StartupSettings::hasShowPrivacyDialog.set(true);
        QGuiApplication::clipboard()->setText(QStringLiteral("看看 https://example.test/wide"));
        std::unique_ptr<QWidget> started(QCoro::waitFor(AppEntry::startup()));
        auto *root = qobject_cast<LanternQuillAPP2 *>(started.get());
        QVERIFY(root);
        // Processes events for a while, giving a question queued by start-up the chance to appear;
        // the root is deliberately never shown.
        QTest::qWait(50);
        QCOMPARE(root->navigator()->routes().size(), 0);
        // The clipboard outlives the test, and a root shown by a later one could ask about the
        // link.
        QGuiApplication::clipboard()->clear();
    }

    void testTheSignInPageCannotBeLeft()
    {
        UiReady::instance().markReady();
        Store::setChannel(QStringLiteral("store")); // a channel that asks for no privacy consent on top
        LanternQuillAPP2 root(true, AppEntry::network());
        root.resize(800, 600);
        root.show();
        QVERIFY(QTest::qWaitForWindowExposed(&root));
        Navigator *navigator = root.navigator();
        // The page is pushed some time after the root is shown, so topRoute() may still be null at
        // first and is tested before use.
        QTRY_VERIFY(navigator->topRoute() && navigator->topRoute()->findChild<QWidget *>(QStringLiteral("forcedLoginPage")));
        // True means the back request was consumed, not that a page closed; the route count at the
        // end proves the page stayed.
        QVERIFY(navigator->handleBack()); // taken, and refused
        QVERIFY(!navigator->maybePop());
        QTest::keyClick(navigator, Qt::Key_Escape);
        QCOMPARE(navigator->routes().size(), 1);
    }

    void testLeftoversOfEarlierVersionsAreRemoved()
    {
        touch(data(QStringLiteral("cache/EBWebView/x/y")));
        // A neighbour of the removed folder, there to show that the clean-up does not take the
        // whole cache.
        touch(data(QStringLiteral("cache/cef/keep")));
        touch(data(QStringLiteral("app_fonts/app_default_font.zip")));
        std::unique_ptr<QWidget> root(QCoro::waitFor(AppEntry::startup())); // font missing: the clean-up still runs
        QVERIFY(!QDir(data(QStringLiteral("cache/EBWebView"))).exists());
        QVERIFY(QFile::exists(data(QStringLiteral("cache/cef/keep"))));
        QVERIFY(!QFile::exists(data(QStringLiteral("app_fonts/app_default_font.zip"))));
    }

    void testEarlierPluginFolderIsRemovedWithItsParentWhenEmpty_data()
    {
        QTest::addColumn<bool>("otherContent");
        QTest::newRow("only ours") << false;
        QTest::newRow("shared with others") << true;
    }
    void testEarlierPluginFolderIsRemovedWithItsParentWhenEmpty()
    {
        QFETCH(bool, otherContent);
        const QDir local(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation));
        const QString plugin = local.filePath(QStringLiteral("webview_legacy_plugin"));
        // Clears what an interrupted run may have left, since a stray entry would keep the parent
        // folder alive in the first row.
        QDir(plugin).removeRecursively();
        touch(plugin + QStringLiteral("/lanternquill/state"));
        if (otherContent)
            touch(plugin + QStringLiteral("/other/state"));
        AppEntry::checkAndRemoveOldDataDirectory(QString());
        QVERIFY(!QDir(plugin + QStringLiteral("/lanternquill")).exists());
        // The parent goes only when nothing else is in it: with other/state present it stays,
        // otherwise it is removed.
        QCOMPARE(QDir(plugin).exists(), otherContent);
        QDir(plugin).removeRecursively();
    }

    void testApplicationChannelAnswersEveryCallEmpty_data()
    {
        QTest::addColumn<QString>("method");
        QTest::addColumn<QByteArray>("console");
        QTest::newRow("volume down") << QStringLiteral("onVolumeDownKeyDown") << QByteArray();
        QTest::newRow("volume up") << QStringLiteral("onVolumeUpKeyDown") << QByteArray();
        QTest::newRow("unknown") << QStringLiteral("foo") << QByteArray("method not implemented\n");
    }
    void testApplicationChannelAnswersEveryCallEmpty()
    {
        QFETCH(QString, method);
        QFETCH(QByteArray, console);
        int called = 0;
        // Counts calls to show that a volume method arriving through handleCall() does not reach
        // the listeners.
        const int handle = NativeChannel::addVolumeButtonListener([&](VolumeKey) { ++called; });
        QTemporaryFile capture;
        QVERIFY(capture.open());
        // Empties the buffer while stdout still points to the console, so earlier output does not
        // land in the capture.
        std::fflush(stdout);
        const int saved = dup(STDOUT_FILENO);
        dup2(capture.handle(), STDOUT_FILENO);
        const QVariant answer = NativeChannel::handleCall(method);
        // Pushes the channel's output into the capture file before the descriptor is switched
        // back. The checks wait until after that, as Qt Test itself prints to stdout.
        std::fflush(stdout);
        dup2(saved, STDOUT_FILENO);
        close(saved);
        QVERIFY(!answer.isValid());
        QCOMPARE(called, 0);
        // The duplicated descriptor shares its file position with the capture, which therefore
        // stands after the written text.
        capture.seek(0);
        QCOMPARE(capture.readAll(), console);
        NativeChannel::removeVolumeButtonListener(handle);
        QCOMPARE(NativeChannel::volumeButtonListenerCount(), 0);
    }
};

QTEST_MAIN(TestAppEntry)
#include "test_app_entry.moc"
