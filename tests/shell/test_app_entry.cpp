#include "shell/app_entry.h"
#include "shell/application_root.h"
#include "ui/navigation/navigator.h"
#include "ui/navigation/route.h"
#include "sql/database.h"
#include "db/schema.h"
#include "db/session_database.h"
#include "notices/session_notices.h"
#include "session/store.h"
#include "session/session_participants.h"
#include "store/startup/native_channel.h"
#include "notices/toast.h"
#include "notices/ui_ready.h"
#include "support/test_env.h"
#include "store/startup/font_downloader.h"
#include "shell/windows_requirement.h"

#include <QApplication>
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
void touch(const QString &path, const QByteArray &data = "x")
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(data);
}

QByteArray sampleFont()
{
    QFile file(QStringLiteral("/usr/share/fonts/truetype/material-design-icons-iconfont/MaterialIcons-Regular.ttf"));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}
} // namespace

class TestAppEntry : public QObject
{
    Q_OBJECT
private:
    std::unique_ptr<TestEnv> m_env;
    QString data(const QString &relative) const { return QDir(m_env->dataDir()).filePath(relative); }
    void installFont()
    {
        for (const QString &name : FontDownloader::kFontFiles)
            touch(data(QStringLiteral("app_fonts/") + name), sampleFont());
    }

private Q_SLOTS:
    void init() { m_env = std::make_unique<TestEnv>(); }
    void cleanup()
    {
        SessionDb::close();
        SessionParticipants::clear();
        m_env.reset();
    }

    void testWithoutFontOnlyTheFontScreenStarts()
    {
        std::unique_ptr<QWidget> root(QCoro::waitFor(AppEntry::startup()));
        QVERIFY(qobject_cast<WindowsRequirement *>(root.get()));
        QVERIFY(QDir(data(QStringLiteral("app_fonts"))).exists());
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
        QCOMPARE(log.readLine(), QByteArray("[DEBUG] ============= App launch =============\r\n"));
        QCOMPARE(AppEntry::browserCachePath(), data(QStringLiteral("cache/cef")));
    }

    void testADatabaseFromANewerBuildIsToldOnScreen()
    {
        installFont();
        {
            auto raw = Database::openRaw(data(QStringLiteral("pelto.db.db")));
            SessionSchema::createAll(*raw, SessionSchema::kVersion);
            raw->setUserVersion(SessionSchema::kVersion + 3);
        }
        QStringList toasts;
        ToastCenter::instance().setPresenter([&toasts](const ToastRequest &t) { toasts << t.message; });
        UiReady::instance().markReady();
        std::unique_ptr<QWidget> root(QCoro::waitFor(AppEntry::startup()));
        QVERIFY(!qobject_cast<WindowsRequirement *>(root.get()));
        QTRY_VERIFY(toasts.contains(SessionNotices::newerDatabaseMessage(SessionSchema::kVersion + 3, SessionSchema::kVersion)));
        QVERIFY(SessionNotices::instance()->takePending().isEmpty()); // shown once, not kept for later

        SessionNotices::instance()->post(QStringLiteral("稍后的消息"));
        QTRY_VERIFY(toasts.contains(QStringLiteral("稍后的消息")));
        ToastCenter::instance().setPresenter({});
    }

    void testADamagedDatabaseShowsTheFailureScreen()
    {
        installFont();
        touch(data(QStringLiteral("pelto.db.db")), QByteArray(8192, 'x'));
        std::unique_ptr<QWidget> root(QCoro::waitFor(AppEntry::startup()));
        const auto *failure = qobject_cast<QLabel *>(root.get());
        QVERIFY(failure);
        QVERIFY2(failure->text().startsWith(QStringLiteral("岚栖启动失败：")) && failure->text().size() > 7, qPrintable(failure->text()));
        QFile log(data(QStringLiteral("pelto.log")));
        QVERIFY(log.open(QIODevice::ReadOnly));
        QVERIFY(QString::fromUtf8(log.readAll()).contains(QStringLiteral("[DEBUG] Start-up failed: ")));
        QCOMPARE(QFile(data(QStringLiteral("pelto.db.db"))).size(), 8192); // left as it was
    }

    void testTheSignInPageCannotBeLeft()
    {
        UiReady::instance().markReady();
        Store::setChannel(QStringLiteral("store")); // a channel that asks for no privacy consent on top
        ApplicationRoot root(true, AppEntry::network());
        root.resize(800, 600);
        root.show();
        QVERIFY(QTest::qWaitForWindowExposed(&root));
        Navigator *navigator = root.navigator();
        QTRY_VERIFY(navigator->topRoute() && navigator->topRoute()->findChild<QWidget *>(QStringLiteral("forcedLoginPage")));
        QVERIFY(navigator->handleBack()); // taken, and refused
        QVERIFY(!navigator->maybePop());
        QTest::keyClick(navigator, Qt::Key_Escape);
        QCOMPARE(navigator->routes().size(), 1);
    }

    void testLeftoversOfEarlierVersionsAreRemoved()
    {
        touch(data(QStringLiteral("cache/EBWebView/x/y")));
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
        QDir(plugin).removeRecursively();
        touch(plugin + QStringLiteral("/lanternquill/state"));
        if (otherContent)
            touch(plugin + QStringLiteral("/other/state"));
        AppEntry::checkAndRemoveOldDataDirectory(QString());
        QVERIFY(!QDir(plugin + QStringLiteral("/lanternquill")).exists());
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
        const int handle = NativeChannel::addVolumeButtonListener([&](VolumeKey) { ++called; });
        QTemporaryFile capture;
        QVERIFY(capture.open());
        std::fflush(stdout);
        const int saved = dup(STDOUT_FILENO);
        dup2(capture.handle(), STDOUT_FILENO);
        const QVariant answer = NativeChannel::handleCall(method);
        std::fflush(stdout);
        dup2(saved, STDOUT_FILENO);
        close(saved);
        QVERIFY(!answer.isValid());
        QCOMPARE(called, 0);
        capture.seek(0);
        QCOMPARE(capture.readAll(), console);
        NativeChannel::removeVolumeButtonListener(handle);
        QCOMPARE(NativeChannel::volumeButtonListenerCount(), 0);
    }
};

QTEST_MAIN(TestAppEntry)
#include "test_app_entry.moc"
