/*
 * Exercises the dialog that gives an article a custom title, from its opening state through typing
 * and the switch to what confirm and cancel leave in the database. Each test calls open(), which
 * inserts an article, reads it back and starts the dialog as a coroutine kept in m_dialog; the
 * helpers then find the controls under the top route, so they work only while a dialog is open.
 * Results are read from the article table and from the toasts recorded in m_toasts. Every test
 * gets a new UI fixture and opens titles.db under that fixture's environment.
 */
#include "ui/overlays/bottom_sheet_dialog.h"
#include "pages/dialogs/custom_title_dialog.h"
#include "ui/navigation/route.h"
#include "ui/controls/switch_button.h"
#include "ui/controls/text_button.h"
#include "db/article_db.h"
#include "db/session_database.h"
#include "model/uuid_generator.h"
#include "store/lists/unmodifiable_article.h"
#include "ui/ui_fixture.h"
#include "notices/toast.h"
#include "notices/ui_ready.h"

#include <QPlainTextEdit>

#include <memory>

namespace {

const QString kTitle = QStringLiteral("原来的标题");
const QString kEmptyTitleToast = QStringLiteral("为了方便查看，标题不能为空");

// Joins the two title columns into one value, so that a data row can state the expected result and
// one QCOMPARE checks both.
struct StoredTitle
{
    bool useCustomTitle = false;
    QString customTitle;
    bool operator==(const StoredTitle &) const = default;
};

} // namespace

Q_DECLARE_METATYPE(StoredTitle)

namespace QTest {
template<>
char *toString(const StoredTitle &t)
{
    // QTest frees this text with delete[], which matches the new[] inside qstrdup. The temporary
    // byte array dies at the end of the statement, so a copy is needed.
    return qstrdup(QStringLiteral("{use %1, \"%2\"}").arg(t.useCustomTitle).arg(t.customTitle).toUtf8().constData());
}
} // namespace QTest

class TestCustomTitleDialog : public QObject
{
    Q_OBJECT
private:
    std::unique_ptr<UiFixture> m_ui;
    QStringList m_toasts;
    qint64 m_id = 0;
    // Holds the running dialog. It is empty until open() is called, and isClosed() dereferences
    // it, so a test must open first.
    std::optional<QCoro::Task<>> m_dialog;

    qint64 insertArticle(bool useCustomTitle, const QString &customTitle)
    {
        Article a;
        a.uuid = uuidGenerator();
        a.link = QStringLiteral("https://example.com/a");
        a.title = kTitle;
        a.useCustomTitle = useCustomTitle;
        a.customTitle = customTitle;
        a.createdAt = 1'000;
        return ArticleDB::create(a);
    }

    StoredTitle stored() const
    {
        // Queried by SQL and not through an Article object, so the result is what was really
        // written.
        const QVariant use = SessionDb::handle().scalar(QStringLiteral("SELECT useCustomTitle FROM article WHERE id = ?"), {m_id});
        const QVariant custom = SessionDb::handle().scalar(QStringLiteral("SELECT customTitle FROM article WHERE id = ?"), {m_id});
        return {use.toInt() != 0, custom.toString()};
    }

    // Opens the dialog on the stored article, as a screen holding its read-only view would.
    void open(bool useCustomTitle, const QString &customTitle)
    {
        m_id = insertArticle(useCustomTitle, customTitle);
        const std::optional<Article> article = ArticleDB::getOneBy(ArticleDB::ArticleKey{.id = m_id});
        // A failed check here returns from open() only; the calling test carries on.
        QVERIFY(article);
        m_dialog = showCustomTitleDialog(m_ui->navigator(), m_id, UnmodifiableArticle(std::make_shared<Article>(*article)));
        QVERIFY(route());
    }

    Route *route() const { return m_ui->navigator()->topRoute(); }
    SwitchButton *switchButton() const { return route()->findChild<SwitchButton *>(); }
    QPlainTextEdit *editor() const { return route()->findChild<QPlainTextEdit *>(); }
    void press(const QString &label) const
    {
        for (TextButton *button : route()->findChildren<TextButton *>()) {
            if (button->text() == label) {
                QTest::mouseClick(button, Qt::LeftButton);
                return;
            }
        }
        QFAIL("no such button");
    }
    // Asks for both signs of closing, so a page that vanishes while its coroutine still waits does
    // not count as closed, nor does a finished coroutine whose route is still there.
    bool isClosed() { return isDone(*m_dialog) && !route(); }

private Q_SLOTS:
    void init()
    {
        m_ui = std::make_unique<UiFixture>(QSize(1000, 800));
        SessionDb::initDatabase(m_ui->env.filePath(QStringLiteral("titles.db")));
        m_toasts.clear();
        ToastCenter::instance().setPresenter([this](const ToastRequest &request) { m_toasts.append(request.message); });
        UiReady::instance().markReady();
    }
    void cleanup()
    {
        // Popping first lets a dialog that a test left open, as the refused rows of testConfirm
        // do, close while the database and the UI still exist. The UI fixture goes last because
        // route() reaches the navigator through it.
        while (route())
            route()->pop();
        m_dialog.reset();
        SessionDb::close();
        m_ui.reset();
    }

    void testStartsFromTheArticle_data()
    {
        QTest::addColumn<bool>("useCustomTitle");
        QTest::addColumn<QString>("customTitle");
        QTest::addColumn<QString>("editorText");
        QTest::newRow("custom title in use") << true << QStringLiteral("我的标题") << QStringLiteral("我的标题");
        QTest::newRow("custom title kept but off") << false << QStringLiteral("旧的") << kTitle;
    }
    void testStartsFromTheArticle()
    {
        QFETCH(bool, useCustomTitle);
        QFETCH(QString, customTitle);
        QFETCH(QString, editorText);
        open(useCustomTitle, customTitle);
        auto *frame = qobject_cast<BottomSheetDialog *>(route()->page());
        QVERIFY(frame && frame->titleBar());
        QCOMPARE(switchButton()->isChecked(), useCustomTitle);
        QCOMPARE(editor()->toPlainText(), editorText);
        QTRY_VERIFY(editor()->hasFocus());
        // Turning the switch on and off shows the remembered text, then the article's own title.
        QTest::mouseClick(switchButton(), Qt::LeftButton);
        QTest::mouseClick(switchButton(), Qt::LeftButton);
        QCOMPARE(switchButton()->isChecked(), useCustomTitle);
        QCOMPARE(editor()->toPlainText(), editorText);
    }

    void testTypingAnotherTitleTurnsTheSwitchOnAndOffKeepsIt()
    {
        open(false, QString());
        // The comparison with the article's title ignores blanks at the ends, so this padded copy
        // leaves the switch off, while the really different text below turns it on.
        editor()->setPlainText(QStringLiteral("  ") + kTitle + QStringLiteral(" "));
        QVERIFY(!switchButton()->isChecked()); // the same title, padded
        editor()->selectAll();
        QTest::keyClicks(editor(), QStringLiteral("My title"));
        QVERIFY(switchButton()->isChecked());

        QTest::mouseClick(switchButton(), Qt::LeftButton); // off: the article's title is shown
        QVERIFY(!switchButton()->isChecked());
        QCOMPARE(editor()->toPlainText(), kTitle);
        QTest::mouseClick(switchButton(), Qt::LeftButton); // on again: the typed text comes back
        QVERIFY(switchButton()->isChecked());
        QCOMPARE(editor()->toPlainText(), QStringLiteral("My title"));
    }

    void testConfirm_data()
    {
        QTest::addColumn<bool>("startsWithCustom");
        QTest::addColumn<bool>("switchOffFirst");
        QTest::addColumn<QString>("typed"); // null: leave the editor as it is
        QTest::addColumn<QString>("button");
        QTest::addColumn<bool>("closes");
        QTest::addColumn<StoredTitle>("after");
        // Equals what open() stores for these rows, so finding it afterwards means that nothing
        // was changed.
        const StoredTitle untouched{true, QStringLiteral("旧的自定义")};
        QTest::newRow("trimmed custom title") << true << false << QStringLiteral(" 新标题\n") << QStringLiteral("确定") << true
                                              << StoredTitle{true, QStringLiteral("新标题")};
        QTest::newRow("cleared") << true << false << QStringLiteral("") << QStringLiteral("确定") << false << untouched;
        QTest::newRow("only blanks") << true << false << QStringLiteral("   ") << QStringLiteral("确定") << false << untouched;
        // Switching off clears only the flag; the old custom text must stay in its column.
        QTest::newRow("switched off") << true << true << QString() << QStringLiteral("确定") << true
                                      << StoredTitle{false, QStringLiteral("旧的自定义")};
        QTest::newRow("cancel writes nothing") << true << false << QStringLiteral("新标题") << QStringLiteral("取消") << true
                                               << untouched;
    }
    void testConfirm()
    {
        QFETCH(bool, startsWithCustom);
        QFETCH(bool, switchOffFirst);
        QFETCH(QString, typed);
        QFETCH(QString, button);
        QFETCH(bool, closes);
        QFETCH(StoredTitle, after);
        open(startsWithCustom, QStringLiteral("旧的自定义"));
        if (switchOffFirst)
            QTest::mouseClick(switchButton(), Qt::LeftButton);
        // Null and empty differ here: an empty text is still put in the editor to clear it, while
        // a null one skips the step. A test with isEmpty() would lose the cleared case.
        if (!typed.isNull())
            editor()->setPlainText(typed);
        press(button);

        QTRY_COMPARE(isClosed(), closes);
        QCOMPARE(stored(), after);
        // The toast must appear in the refused rows and in no others.
        QCOMPARE(m_toasts.contains(kEmptyTitleToast), !closes);
        if (!closes)
            QCOMPARE(editor()->toPlainText(), typed); // kept as typed
    }

    void testWriteThatChangesNothingStillCloses()
    {
        open(false, QString());
        // With the row gone, the write on confirm finds nothing to update. The dialog must still
        // close, and without the toast about an empty title.
        SessionDb::handle().execute(QStringLiteral("DELETE FROM article WHERE id = ?"), {m_id});
        editor()->setPlainText(QStringLiteral("新标题"));
        press(QStringLiteral("确定"));
        QTRY_VERIFY(isClosed());
        QVERIFY(m_toasts.isEmpty());
    }
};

QTEST_MAIN(TestCustomTitleDialog)
#include "test_custom_title_dialog.moc"
