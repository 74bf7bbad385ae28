/*
 * Makes a custom reader theme through the visible interface, puts it in force and deletes it, with
 * an article open all the while. Each step is checked in up to three places: the widgets, the
 * theme provider and the `--bg` property of the live page. The edited theme exists first as the
 * provider's preview, becomes a stored entry on saving, and is in force only after the switch is
 * on and its card is chosen. The order therefore matters, and the picture's path and the theme's
 * values are carried from one stage to the next for comparison.
 */
#include "reader_journey.h"

#include "pages/reader_appearance/edit_reader_theme_dialog.h"
#include "pages/reader_appearance/reader_theme_list_dialog.h"
#include "shell/root_window.h"
#include "store/providers/customize_reader_theme_setting_provider.h"
#include "support/test_env.h"
#include "ui/controls/icon_button.h"
#include "ui/controls/switch_button.h"
#include "util/detached_task.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QTest>

namespace {

CustomizeReaderThemeSettingProvider *themes()
{
    return CustomizeReaderThemeSettingProvider::instance();
}

template<typename T>
T *shownOne(QWidget *within)
{
    // Takes the first visible match in child order, so a search in too wide a parent can hit
    // another widget of the same type; null means none is visible.
    for (T *w : within->findChildren<T *>())
        if (w->isVisible())
            return w;
    return nullptr;
}

// Finds a visible card by its theme's name. Null is a normal answer: the test polls for a card to
// appear after saving and to vanish after deletion. Callers look the card up each time rather than
// keep a pointer to it.
ReaderThemeCard *cardNamed(RootWindow *window, const QString &name)
{
    for (ReaderThemeCard *card : window->findChildren<ReaderThemeCard *>())
        if (card->isVisible() && card->theme().name == name)
            return card;
    return nullptr;
}

} // namespace

// A light theme made with a colour and a picture, switched on and chosen, and deleted again.
class JourneyReaderThemes : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { AppLaunch::nameApplication(); }

    void testMakeChooseAndDeleteAThemeWithAColourAndAPicture()
    {
        // The pictures go to Documents/readerBgImage of this home, not the real one.
        QTemporaryDir home;
        // The variable holds for the whole process, so it is set before the journey starts and
        // anything asks for the home folder.
        qputenv("HOME", home.path().toLocal8Bit());
        // The picture the user picks in the real file dialog, from a folder of their own.
        const QString chosen = QDir(home.path()).filePath(QStringLiteral("图片/晨雾.jpg"));
        writeFileBytes(chosen, readFileBytes(fixturePath(QStringLiteral("reader_theme/background.jpg"))));
        Journey journey(QStringLiteral("reader-themes"));
        journey.startReturning(&ReaderJourney::fillDatabase);
        RootWindow *window = journey.window();
        window->resize(1280, 800);

        // An article open in the reader; its toolbar's "颜色主题" opens the list.
        ArticleListView *view = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((view = ReaderJourney::listOf(window)) && view->listModel()->rowCount() > 3, 20000);
        ReaderJourney::tapRow(view, ReaderJourney::kFirst);
        auto *column = window->findChild<ReaderColumn *>();
        QTRY_VERIFY_WITH_TIMEOUT(column->reader(), 30000);
        NativeReader *reader = column->reader();
        QTRY_VERIFY_WITH_TIMEOUT(ReaderJourney::shows(reader, ReaderJourney::kFirst), 30000);
        // Depending on the toolbar's width the tool stands on the bar itself or under the "more"
        // menu.
        if (!shownWith(QStringLiteral("颜色主题")))
            QVERIFY(press(shownWith(QStringLiteral("更多菜单"))));
        QTRY_VERIFY(shownWith(QStringLiteral("颜色主题")));
        QVERIFY(press(shownWith(QStringLiteral("颜色主题"))));
        QTRY_VERIFY(shownWith(QStringLiteral("新建主题")));
        QVERIFY(shownWith(QStringLiteral("亮色主题")));
        journey.snapshot(QStringLiteral("theme list"));

        QVERIFY(press(shownWith(QStringLiteral("新建主题"))));
        QTRY_VERIFY(shownWith(QStringLiteral("点此设置阅读背景图片")));
        // An open editor shows itself in the provider as a preview theme; saving clears it again,
        // which is checked further down.
        QVERIFY(themes()->previewTheme());
        QVERIFY(press(shownWith(QStringLiteral("点此设置阅读背景图片"))));
        QVERIFY(chooseInFileDialog(chosen));
        QTRY_VERIFY(shownWith(QStringLiteral("阅读背景图片")));
        QCOMPARE(QFileInfo(themes()->previewTheme()->bgImageLocal).suffix(), QStringLiteral("jpg"));
        journey.snapshot(QStringLiteral("background picture"));
        // Kept as a copy, because the preview is gone after saving and the stored theme must name
        // this same file.
        const QString picture = themes()->previewTheme()->bgImageLocal;
        QCOMPARE(QFileInfo(picture).path(), QDir(home.path()).filePath(QStringLiteral("Documents/readerBgImage")));
        // The picture is copied byte for byte, neither re-encoded nor scaled.
        QCOMPARE(readFileBytes(picture), readFileBytes(fixturePath(QStringLiteral("reader_theme/background.jpg"))));

        QVERIFY(press(shownWith(QStringLiteral("背景"))));
        QTRY_VERIFY(shownWith(QStringLiteral("粘贴颜色")));
        // A whole CSS declaration, not a bare colour: pasting has to pick #204060 out of it. The
        // result is opaque, so FF for alpha goes before 20, 40 and 60, giving 0xFF204060.
        QGuiApplication::clipboard()->setText(QStringLiteral("background: #204060;"));
        QVERIFY(press(shownWith(QStringLiteral("粘贴颜色"))));
        QCOMPARE(themes()->previewTheme()->bgColor, 0xFF204060u);
        journey.snapshot(QStringLiteral("colour picker"));
        QVERIFY(press(shownWith(QStringLiteral("确定"))));
        // Either sign will do: the colour's text is on show, or the picker has closed.
        QTRY_VERIFY(shownWith(QStringLiteral("#204060")) || !shownWith(QStringLiteral("粘贴颜色")));

        // The editor's own name field, not the list menu's filter behind it.
        auto *editor = shownOne<EditReaderThemeDialog>(window);
        QVERIFY(editor);
        QLineEdit *name = shownOne<QLineEdit>(editor);
        QVERIFY(name);
        // Chinese comes from the input method: the whole field selected, then its commit.
        name->setFocus();
        // With all the text selected, the commit replaces the name already in the field instead of
        // being added to it.
        QTest::keyClick(name, Qt::Key_A, Qt::ControlModifier);
        QInputMethodEvent typed;
        typed.setCommitString(QStringLiteral("晨雾"));
        // sendEvent() delivers before it returns, so the name is in the field when the save button
        // is pressed.
        QCoreApplication::sendEvent(name, &typed);
        journey.snapshot(QStringLiteral("editor"));
        QVERIFY(press(shownWith(QStringLiteral("保存"))));
        QTRY_VERIFY(cardNamed(window, QStringLiteral("晨雾")));
        QVERIFY(!themes()->previewTheme());

        const QList<ReaderTheme> stored = themes()->getList();
        // The list holds this one theme only, which is why first() below is sure to be the new
        // one.
        QCOMPARE(stored.size(), 1);
        const ReaderTheme made = stored.first();
        QCOMPARE(made.name, QStringLiteral("晨雾"));
        QCOMPARE(made.bgColor, 0xFF204060u);
        QCOMPARE(made.bgImageLocal, picture);
        QCOMPARE(made.localImageUploadStatus, 1);

        // Custom light themes on, then the new card chosen: the store holds it as the theme in force.
        QVERIFY(press(shownOne<SwitchButton>(window)));
        QVERIFY(themes()->enable());
        QVERIFY(press(cardNamed(window, QStringLiteral("晨雾"))));
        // Wrapped in an optional because QCOMPARE wants the same type on both sides; an unset
        // choice then fails as a mismatch.
        QCOMPARE(themes()->lightThemeUUID(), std::optional<QString>(made.uuid));
        // The argument false asks for the light side, the one whose choice was just checked.
        const std::optional<ReaderTheme> inForce = themes()->effectiveTheme(false);
        QVERIFY(inForce);
        QCOMPARE(inForce->bgColor, 0xFF204060u);
        QCOMPARE(inForce->bgImageLocal, picture);
        QTRY_VERIFY(shownWith(QStringLiteral("正在使用")) || cardNamed(window, QStringLiteral("晨雾"))->isInUse());
        // The open reader takes it: its page background is the theme's colour.
        const QString background = QStringLiteral("document.documentElement.style.getPropertyValue('--bg')");
        // Only the beginning is compared, so anything the property may hold after the six digits
        // does not matter. The long limit leaves the web page time to follow the provider.
        QTRY_VERIFY_WITH_TIMEOUT(ReaderJourney::evaluate(reader, background).toString().startsWith(QStringLiteral("#204060")), 10000);
        journey.snapshot(QStringLiteral("in use"));

        QVERIFY(press(cardNamed(window, QStringLiteral("晨雾"))->menuButton()));
        QTRY_VERIFY(shownWith(QStringLiteral("删除主题")));
        QVERIFY(press(shownWith(QStringLiteral("删除主题"))));
        QTRY_VERIFY(shownWith(QStringLiteral("确认删除主题")));
        QVERIFY(press(shownWith(QStringLiteral("确定"))));
        QTRY_VERIFY(!cardNamed(window, QStringLiteral("晨雾")));
        QVERIFY(themes()->getList().isEmpty());
        // Deleting the theme in use must also clear the choice, or the setting would go on naming
        // a theme that no longer exists. With no choice left there is no effective theme, and the
        // open page has to drop the colour too.
        QVERIFY(!themes()->lightThemeUUID());
        QVERIFY(!themes()->effectiveTheme(false));
        QTRY_VERIFY_WITH_TIMEOUT(!ReaderJourney::evaluate(reader, background).toString().startsWith(QStringLiteral("#204060")), 10000);
        journey.snapshot(QStringLiteral("deleted"));
    }
};

QTEST_MAIN(JourneyReaderThemes)
#include "journey_reader_themes.moc"
