#include "util/detached_task.h"
#include "shell/app_entry.h"
#include "prefs/startup_settings.h"
#include "prefs/new_article_settings.h"
#include "shell/lanternquill_app.h"
#include "ui/navigation/navigator.h"
#include "ui/navigation/route.h"
#include "ui/controls/textarea.h"
#include "ui/overlays/toast_card.h"
#include "db/session_database.h"
#include "session/session_participants.h"
#include "pages/settings/app_setting_menu_page.h"
#include "pages/settings/import_page.h"
#include "store/lists/article_store.h"
#include "prefs/preference.h"
#include "prefs/settings_provider.h"
#include "support/small_disk.h"
#include "support/test_env.h"
#include "util/app_paths.h"
#include "store/startup/font_downloader.h"
#include "util/logger.h"

#include <QAbstractButton>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTest>
#include <QTextEdit>

#include <QCoroTask>

#include <memory>

namespace {
const QString kFirstLink = QStringLiteral("https://journey.example/kept");
const QString kSecondLink = QStringLiteral("https://journey.example/no-room");
const QString kFavouriteByDefault = QStringLiteral("新文章默认加入到「收藏」列表");
const QString kReadByDefault = QStringLiteral("新文章默认为「已读」状态");
const QString kContinueReading = QStringLiteral("启动后继续上次的阅读");

// The visible widget that shows exactly this text: a label, or a button's own text.
QWidget *shownWithText(QWidget *root, const QString &text)
{
    for (QLabel *label : root->findChildren<QLabel *>()) {
        if (label->isVisible() && label->text() == text)
            return label;
    }
    for (QAbstractButton *button : root->findChildren<QAbstractButton *>()) {
        if (button->isVisible() && button->text() == text)
            return button;
    }
    return nullptr;
}

QStringList toastsOn(QWidget *root)
{
    QStringList messages;
    for (ToastCard *card : root->findChildren<ToastCard *>())
        messages.append(card->message());
    return messages;
}

// A label takes no clicks: they reach the row it sits in, as a person's would.
void click(QWidget *widget)
{
    QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
}

int savedWithLink(const QString &link)
{
    return SessionDb::handle().scalar(QStringLiteral("SELECT count(*) FROM article WHERE link = ?"), {link}).toInt();
}
} // namespace

// A user whose disk fills up while the program runs: what they change then is refused with a
// message they can read, and once there is room again and they start anew, everything they
// had saved before is there.
class TestJourneyFullDisk : public QObject
{
    Q_OBJECT
private:
    std::unique_ptr<TestEnv> m_env;
    std::unique_ptr<SmallDisk> m_disk;
    std::unique_ptr<QWidget> m_root;
    QString m_data;

    QWidget *mainScreen() const { return m_root->findChild<QWidget *>(QStringLiteral("mainScreen")); }
    Navigator *navigator() const { return qobject_cast<LanternQuillAPP2 *>(m_root.get())->navigator(); }

    void start()
    {
        m_root.reset(QCoro::waitFor(AppEntry::startup()));
        QVERIFY(qobject_cast<LanternQuillAPP2 *>(m_root.get()));
        m_root->resize(1000, 760);
        m_root->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_root.get()));
    }
    void quit()
    {
        m_root.reset();
        SessionDb::close();
        SessionParticipants::clear();
    }

    void openSettings()
    {
        detachTask(AppSettingMenuPage::open(mainScreen()), QStringLiteral("settings page"));
        QTRY_VERIFY(navigator()->findChild<AppSettingMenuPage *>());
    }
    void closeTopPage()
    {
        const Route *top = navigator()->topRoute();
        QVERIFY(navigator()->handleBack());
        QTRY_VERIFY(navigator()->topRoute() != top);
    }
    void importLink(const QString &link)
    {
        detachTask(ImportFromLinkPage::open(mainScreen()), QStringLiteral("import page"));
        ImportFromLinkPage *page = nullptr;
        QTRY_VERIFY((page = navigator()->findChild<ImportFromLinkPage *>()) && page->isVisible());
        QWidget *editor = page->field()->findChild<QPlainTextEdit *>();
        if (!editor)
            editor = page->field()->findChild<QTextEdit *>();
        QVERIFY(editor);
        click(editor);
        QTest::keyClicks(editor, link);
        click(shownWithText(page, QStringLiteral("批量导入")));
    }

private Q_SLOTS:
    void init()
    {
        m_env = std::make_unique<TestEnv>();
        m_disk = std::make_unique<SmallDisk>(12 * 1024 * 1024);
        SKIP_WITHOUT_SMALL_DISK(*m_disk);
        m_data = m_disk->filePath(QStringLiteral("lanternquill"));
        AppPaths::setDataRootOverride(m_data);
        Logger::init();
        installStandInAppFont(m_data);
        // Consent given on an earlier visit: answering the dialog is another journey's.
        QFile preferences(QDir(m_data).filePath(QStringLiteral("preferences.json")));
        QVERIFY(preferences.open(QIODevice::WriteOnly));
        preferences.write(R"({"format":1,"entries":{"hasShowPrivacyDialog":{"bool":true}}})");
    }
    void cleanup()
    {
        quit();
        m_disk.reset();
        m_env.reset();
    }

    void testFullDiskRefusesChangesAndLosesNothingSaved()
    {
        // A first start with room: two settings changed, an article saved.
        start();
        openSettings();
        click(shownWithText(navigator(), kFavouriteByDefault));
        QTRY_COMPARE(NewArticleSettings::favouriteType.get(), 0);
        click(shownWithText(navigator(), kReadByDefault));
        QTRY_COMPARE(NewArticleSettings::kind.get(), ArticleKind::Read);
        closeTopPage();
        importLink(kFirstLink);
        QTRY_VERIFY(toastsOn(m_root.get()).contains(QStringLiteral("新导入 1 条，已存在 0 条")));
        closeTopPage();
        const QString id = *Preference::getString(Preference::kDistinctID);
        const int articles = SessionDb::handle().scalar(QStringLiteral("SELECT count(*) FROM article")).toInt();

        // The disk fills up: the next setting and the next article are refused, and said so.
        m_disk->fill();
        openSettings();
        click(shownWithText(navigator(), kContinueReading));
        QTRY_VERIFY(toastsOn(m_root.get()).contains(QStringLiteral("设置未能保存：磁盘空间不足")));
        closeTopPage();
        importLink(kSecondLink);
        QTRY_VERIFY(toastsOn(m_root.get()).contains(QStringLiteral("导入出错，已停止：磁盘空间不足。新导入 0 条，已存在 0 条")));
        quit();

        // Room again, a new start: everything saved before the disk filled is there.
        m_disk->release();
        start();
        QCOMPARE(*Preference::getString(Preference::kDistinctID), id);
        QVERIFY(StartupSettings::hasShowPrivacyDialog.get());
        QCOMPARE(NewArticleSettings::favouriteType.get(), 0);
        QCOMPARE(NewArticleSettings::kind.get(), ArticleKind::Read);
        QCOMPARE(savedWithLink(kFirstLink), 1);
        QCOMPARE(savedWithLink(kSecondLink), 0);
        QCOMPARE(SessionDb::handle().scalar(QStringLiteral("SELECT count(*) FROM article")).toInt(), articles); // no second welcome
        QVERIFY(QDir(m_data).entryList({QStringLiteral("*.broken*")}).isEmpty());
    }
};

QTEST_MAIN(TestJourneyFullDisk)
#include "test_journey_full_disk.moc"
