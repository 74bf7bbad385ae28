#include "prefs/startup_settings.h"
#include "shell/app_entry.h"
#include "db/clipboard_history_db.h"
#include "db/session_database.h"
#include "session/session_participants.h"
#include "shell/root_window.h"
#include "store/link_road/article_extractor.h"
#include "store/lists/article_store.h"
#include "prefs/preference.h"
#include "prefs/settings_provider.h"
#include "support/test_env.h"
#include "util/detached_task.h"
#include "store/startup/font_downloader.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPointer>
#include <QTest>

#include <memory>

namespace {
// What a user sees and can press: shown widgets only.
QAbstractButton *buttonWithText(const QString &text)
{
    for (QWidget *widget : QApplication::allWidgets()) {
        auto *button = qobject_cast<QAbstractButton *>(widget);
        if (button && button->isVisible() && button->text() == text)
            return button;
    }
    return nullptr;
}

// A shown label with that text, or a shown widget that paints it and names itself so.
bool textShown(const QString &text)
{
    for (QWidget *widget : QApplication::allWidgets()) {
        if (!widget->isVisible())
            continue;
        const auto *label = qobject_cast<QLabel *>(widget);
        if ((label && label->text() == text) || widget->accessibleName() == text)
            return true;
    }
    return false;
}

// What main() does with the start-up's root view, awaited the same way.
Task<> startInto(QPointer<RootWindow> window)
{
    QWidget *root = co_await AppEntry::startup();
    if (!window) {
        delete root;
        co_return;
    }
    window->setRootView(root);
}
} // namespace

// The two questions of the first start, answered with the mouse on the running program: the
// program has to live on whichever button is pressed, and the answer has to take effect.
class TestStartupQuestions : public QObject
{
    Q_OBJECT
private:
    std::unique_ptr<TestEnv> m_env;
    std::unique_ptr<RootWindow> m_window;

    // Starts as main() does, on a data folder that has been through the font step.
    void start(bool consentGiven, int clipboardMode)
    {
        installStandInAppFont(m_env->dataDir());
        Preference::init();
        Preference::setBool(QStringLiteral("animationDisabled"), true);
        Preference::setBool(QStringLiteral("hasShowPrivacyDialog"), consentGiven);
        Preference::setInt(QStringLiteral("checkClipboardOnAppStartup"), clipboardMode);
        SettingsProvider::instance()->reload(); // one process runs several starts here
        m_window = std::make_unique<RootWindow>();
        m_window->resize(1280, 800);
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
        detachTask(startInto(m_window.get()), QStringLiteral("test start-up"));
    }

    // Lets what the answer set going run to its end: each step resumes through the event loop.
    static void settle()
    {
        for (int turn = 0; turn < 8; ++turn)
            QCoreApplication::processEvents();
    }

    void press(const QString &text)
    {
        QAbstractButton *button = nullptr;
        QTRY_VERIFY((button = buttonWithText(text)));
        QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
    }

private Q_SLOTS:
    void init()
    {
        m_env = std::make_unique<TestEnv>();
        ArticleExtractor::setImplementation([](QUrl uri) -> Task<ExtractedArticle> {
            co_return ExtractedArticle{uri.toString(), QStringLiteral("页面标题"), QStringLiteral("<p>正文</p>"), QStringLiteral("正文"), {}};
        });
    }
    void cleanup()
    {
        m_window.reset();
        QApplication::clipboard()->clear();
        ArticleExtractor::setImplementation({});
        SessionDb::close();
        SessionParticipants::clear();
        m_env.reset();
    }

    void testConsentAnswer_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<bool>("agreed");
        QTest::newRow("agree") << QStringLiteral("同意") << true;
        QTest::newRow("decline") << QStringLiteral("暂不使用") << false;
    }
    void testConsentAnswer()
    {
        QFETCH(QString, button);
        QFETCH(bool, agreed);
        start(false, 0);
        QTRY_VERIFY(textShown(QStringLiteral("服务协议与隐私政策")));
        press(button);
        QTRY_VERIFY(!textShown(QStringLiteral("服务协议与隐私政策")));
        QTRY_COMPARE(StartupSettings::hasShowPrivacyDialog.get(), agreed);
        settle();
        QCOMPARE(StartupSettings::hasShowPrivacyDialog.get(), agreed);
        QVERIFY(m_window->centralWidget());
    }

    void testClipboardQuestion_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<bool>("saved");
        QTest::newRow("confirm") << QStringLiteral("确定") << true;
        QTest::newRow("cancel") << QStringLiteral("取消") << false;
    }
    void testClipboardQuestion()
    {
        QFETCH(QString, button);
        QFETCH(bool, saved);
        const QString link = QStringLiteral("https://example.test/clip");
        QApplication::clipboard()->setText(link);
        start(true, 2);
        QTRY_VERIFY(textShown(QStringLiteral("是否要打开剪贴板的地址？")));
        press(button);
        QTRY_VERIFY(!textShown(QStringLiteral("是否要打开剪贴板的地址？")));
        QTRY_VERIFY(ClipboardHistoryDB::getByLink(link)); // asked once, not again today
        if (saved)
            QTRY_VERIFY(textShown(QStringLiteral("文章已离线保存")));
        settle();
        const Article article = ArticleStore::fromLink(link);
        QCOMPARE(article.id.has_value(), saved);
        if (saved)
            QCOMPARE(article.title, QStringLiteral("页面标题"));
        QVERIFY(m_window->centralWidget());
    }
};

QTEST_MAIN(TestStartupQuestions)
#include "test_startup_questions.moc"
