/*
 * Exercises the colour picker, the theme editor and the theme list, from single widgets up to
 * whole edits that end in the database and the picture folder. An editor works on its own copy of
 * a theme and pushes it to a shared preview; cancelling drops both, and saving yields the copy to
 * the caller. Dialogs run as tasks, so tests start one, find its visible widget, click, let the
 * event loop turn, and then read the result. init() gives each test an empty picture folder, an
 * opened database, light mode and no leftover preview, toast or pick.
 */
#include "../../ui/ui_fixture.h"

#include "db/reader_theme_db.h"
#include "db/session_database.h"
#include "notices/toast.h"
#include "notices/ui_ready.h"
#include "pages/reader_appearance/color_picker_area.h"
#include "pages/reader_appearance/custom_color_picker.h"
#include "pages/reader_appearance/edit_reader_theme_dialog.h"
#include "pages/reader_appearance/reader_theme_default_names.h"
#include "pages/reader_appearance/reader_theme_list_dialog.h"
#include "pages/reader_appearance/theme_editor_parts.h"
#include "pages/reader_appearance/theme_image_files.h"
#include "prefs/reader_theme_settings.h"
#include "prefs/theme_mode_provider.h"
#include "store/providers/customize_reader_theme_setting_provider.h"
#include "ui/controls/icon_button.h"
#include "ui/controls/switch_button.h"
#include "ui/controls/text_button.h"
#include "util/color_text.h"
#include "util/color_utils.h"
#include "util/detached_task.h"

#include <QBuffer>
#include <QCheckBox>
#include <QClipboard>
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QSlider>

namespace {

CustomizeReaderThemeSettingProvider *themes()
{
    return CustomizeReaderThemeSettingProvider::instance();
}

// Encodes a plain 40 by 20 image in the named format and returns the file bytes. If Qt has no
// writer for the format, save() fails and the result is empty.
QByteArray imageBytes(const char *format, QColor fill = Qt::darkCyan)
{
    QImage image(40, 20, QImage::Format_RGB32);
    image.fill(fill);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

// Replaces the system file chooser and answers at once with whatever the test prepared.
class StandInPicker : public ThemeImagePicker
{
public:
    // Empty means that the user cancelled. A pick copies the value and does not use it up, so
    // later picks give the same picture until a test changes it.
    std::optional<PickedImage> next;
    // Tells a cancelled pick from a chooser that was never opened, since both leave the theme
    // unchanged.
    int asked = 0;
    Task<std::optional<PickedImage>> pick(QWidget *) override
    {
        ++asked;
        co_return next;
    }
};

// Returns the first visible T below any top-level widget, or null. A T that is itself top-level is
// not found, because findChildren looks only at descendants.
template<typename T>
T *shownOne()
{
    for (QWidget *top : QApplication::topLevelWidgets())
        for (T *w : top->findChildren<T *>())
            if (w->isVisible())
                return w;
    return nullptr;
}

// Skips hidden buttons, since several dialogs carry the same labels and a covered page may still
// exist. Null when nothing matches.
TextButton *button(QWidget *in, const QString &label)
{
    for (TextButton *b : in->findChildren<TextButton *>())
        if (b->text() == label && b->isVisible())
            return b;
    return nullptr;
}

// Icon buttons show no text, so the tooltip identifies them.
IconButton *iconButton(QWidget *in, const QString &tooltip)
{
    for (IconButton *b : in->findChildren<IconButton *>())
        if (b->toolTip() == tooltip && b->isVisible())
            return b;
    return nullptr;
}

// A click, then the closed routes' pages are gone.
void click(QWidget *widget)
{
    // A failed QVERIFY in a helper leaves only the helper, so the test function itself carries on
    // after the failure is recorded.
    QVERIFY(widget);
    QCoreApplication::processEvents(); // lets pending layouts place it
    QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
    QCoreApplication::processEvents();
    // processEvents() does not carry out deleteLater() requests here, so they are sent explicitly.
    // Otherwise a closed page could still be found by the next lookup.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// What the user does to pick: a click on the picture block (the text button or the picture).
void pickThroughTheBlock(EditReaderThemeDialog &dialog)
{
    dialog.show();
    click(dialog.imageBlock());
    // Gives the pick's asynchronous steps time to decode, write and update the dialog before the
    // test looks at them.
    QTest::qWait(5);
}

// Lists plain files only, sorted by name, which fixes the order in comparisons. A folder that does
// not exist gives an empty list, so tests need not create it first.
QStringList folderFiles(const QString &dir)
{
    return QDir(dir).entryList(QDir::Files, QDir::Name);
}

// Saves a theme of the given tone with default values and returns it, so tests can find the row
// again by its uuid. The picture path is stored as given, whether or not a file exists there.
ReaderTheme storedTheme(bool dark, const QString &name, const QString &picture = {})
{
    ReaderTheme theme = ReaderTheme::defaultsFor(dark);
    theme.name = name;
    theme.bgImageLocal = picture;
    themes()->create(theme);
    return theme;
}

} // namespace

class TestReaderThemes : public QObject
{
    Q_OBJECT
private:
    std::unique_ptr<UiFixture> f;
    // One home folder serves the whole class. init() clears only its Documents part, so files
    // written elsewhere under it stay between tests.
    QTemporaryDir m_home;
    QStringList m_toasts;
    StandInPicker m_picker;

    QString pictureDir() const { return QDir(m_home.path()).filePath(QStringLiteral("Documents/readerBgImage")); }
    QString picturePath(const QString &name) const { return QDir(pictureDir()).filePath(name); }

    // Looks the editor up anew on each call, so no pointer is kept past a close. Null when no
    // editor is visible.
    EditReaderThemeDialog *editor() const { return shownOne<EditReaderThemeDialog>(); }

    // A stored picture of the theme, as an earlier edit left it.
    QString storedPicture(const QString &name)
    {
        // The bytes are PNG whatever the name says, so a .jpg name here still holds a PNG picture.
        writeFileBytes(picturePath(name), imageBytes("PNG", Qt::red));
        return picturePath(name);
    }

    // The dialog as the toolbar opens it, once it has read its lists.
    ReaderThemeListDialog *openList()
    {
        // The task runs detached, because the test needs the dialog while it is still open.
        detachTask(ReaderThemeListDialog::open(f->navigator()), QStringLiteral("test"));
        ReaderThemeListDialog *dialog = nullptr;
        // Polls for up to 200 turns of 5 ms, about one second. The dialog is looked up again each
        // turn and must also report that its lists are loaded; otherwise the result is null.
        for (int turn = 0; turn < 200 && !(dialog && dialog->hasLoaded()); ++turn) {
            QTest::qWait(5);
            dialog = shownOne<ReaderThemeListDialog>();
        }
        return dialog && dialog->hasLoaded() ? dialog : nullptr;
    }

private Q_SLOTS:
    void initTestCase()
    {
        // These hooks are global and set once for the class, so toasts from every test reach
        // m_toasts and every pick reaches m_picker. Both members must therefore be cleared for
        // each test.
        ToastCenter::instance().setPresenter([this](const ToastRequest &request) { m_toasts.append(request.message); });
        UiReady::instance().markReady();
        ThemeImagePicker::install(&m_picker);
    }
    void init()
    {
        // HOME is set before anything else, so that code which looks up the picture folder finds
        // the temporary one and not the real home.
        qputenv("HOME", m_home.path().toLocal8Bit());
        QDir(QDir(m_home.path()).filePath(QStringLiteral("Documents"))).removeRecursively();
        f = std::make_unique<UiFixture>();
        SessionDb::initDatabase();
        // The theme and mode providers are shared by the whole process. A preview left over from a
        // failed test would otherwise colour the next one.
        themes()->reset();
        themes()->endPreview();
        ThemeModeProvider::reset();
        ThemeModeProvider::instance()->endPreview();
        ThemeModeProvider::instance()->lightMode();
        // Comes after the resets, so a toast raised during setup is not counted as the test's own.
        m_toasts.clear();
        m_picker.next.reset();
        m_picker.asked = 0;
    }
    void cleanup()
    {
        // Taken down in the reverse order of init(): the fixture goes before the database closes.
        f.reset();
        SessionDb::close();
    }

    // Colour picker

    void testCopyAndPasteMoveAColourAsText()
    {
        QList<QColor> reported;
        // Starts from a see-through black with alpha 0x4C, to show what a copy and paste does to
        // transparency.
        CustomColorPicker picker(QColor::fromRgba(0x4C000000), [&reported](const QColor &c) { reported.append(c); });
        picker.copyColor();
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("#000000"));
        QCOMPARE(m_toasts.last(), QStringLiteral("颜色已复制至剪贴板"));
        picker.pasteColor();
        // The copied text has only six digits, so pasting it back gives full opacity: 0x4C000000
        // becomes 0xFF000000. That is a change, so it is reported once.
        QCOMPARE(picker.selectedColor().rgba(), 0xFF000000u);
        QCOMPARE(reported.size(), 1);
        QCOMPARE(reported.last().rgba(), 0xFF000000u);
        // The colour is found inside other text, and upper and lower case digits may be mixed.
        QGuiApplication::clipboard()->setText(QStringLiteral("color: #1A2b3C;"));
        picker.pasteColor();
        QCOMPARE(picker.selectedColor().rgba(), 0xFF1A2B3Cu);
        // The drawing surface must move along with the selected colour, or the next drag would
        // start from the old one.
        QCOMPARE(ColorExt::argbValue(picker.surface()->color()), 0xFF1A2B3Cu);
    }

    void testPasteWithoutAColourChangesNothing_data()
    {
        QTest::addColumn<QString>("clipboard");
        QTest::addColumn<QString>("toast");
        QTest::newRow("no text") << "" << "剪贴板中没有数据";
        // Has a hash sign but only five digits, one short of a colour.
        QTest::newRow("no match") << "不是颜色 #12345" << "没有搜索到颜色值（仅支持 16 禁止 RGB 格式）";
    }
    void testPasteWithoutAColourChangesNothing()
    {
        QFETCH(QString, clipboard);
        QFETCH(QString, toast);
        int reports = 0;
        // Starts at alpha 0x80, so even a change of opacity alone would be noticed.
        CustomColorPicker picker(QColor::fromRgba(0x80112233), [&reports](const QColor &) { ++reports; });
        QGuiApplication::clipboard()->setText(clipboard);
        picker.pasteColor();
        QCOMPARE(m_toasts, QStringList{toast});
        QCOMPARE(picker.selectedColor().rgba(), 0x80112233u);
        QCOMPARE(reports, 0);
    }

    void testSurfaceMovesReportAndConfirmYieldsTheColour()
    {
        QList<QColor> reported;
        // The task is kept so that the test can ask later whether the dialog has finished and with
        // which colour.
        auto task = CustomColorPicker::show(f->navigator(), QColor(Qt::red), [&reported](const QColor &c) { reported.append(c); });
        CustomColorPicker *picker = shownOne<CustomColorPicker>();
        QVERIFY(picker);
        // Full saturation, top edge: red at full value; then half the alpha.
        picker->surface()->pickAlpha(picker->surface()->alphaSlider()->width() / 2.0);
        QCOMPARE(reported.size(), 1);
        // Half the slider's width is half of 255, about 128. The margin of 3 absorbs rounding to
        // pixels.
        QVERIFY(qAbs(reported.last().alpha() - 128) <= 3);
        QTest::mouseClick(picker->surface()->area(), Qt::LeftButton, {}, QPoint(0, ColorPickerArea::kAreaHeight - 1));
        // A press and release at one point must count as one change, not two.
        QCOMPARE(reported.size(), 2);
        QVERIFY(reported.last().value() < 5); // the bottom edge is black
        click(button(picker, QStringLiteral("确定")));
        QVERIFY(isDone(task));
        const std::optional<QColor> confirmed = resultOf(task);
        QVERIFY(confirmed);
        // The confirmed colour is the last one reported, including its halved alpha, so a caller
        // that followed the reports already shows the right colour.
        QCOMPARE(confirmed->rgba(), reported.last().rgba());
    }

    // Editor

    void testDefaultNames()
    {
        const QStringList &names = ReaderThemeDefaultNames::all();
        QCOMPARE(names.size(), 259);
        QCOMPARE(names.first(), QStringLiteral("关雎"));
        QCOMPARE(names.last(), QStringLiteral("殷武"));
        // Repeats are kept, at their places counted from 1.
        const QList<QPair<int, int>> twice{{23, 40}, {30, 163}, {80, 172}};
        // Places count from 1 and the list from 0, so the pair 23 and 40 compares entries 22 and
        // 39.
        for (const auto &[a, b] : twice)
            QCOMPARE(names.at(a - 1), names.at(b - 1));
        QCOMPARE(names.at(22), QStringLiteral("柏舟"));
        QCOMPARE(names.at(29), QStringLiteral("谷风"));
        QCOMPARE(names.at(79), QStringLiteral("甫田"));

        EditReaderThemeDialog fresh(ReaderTheme::light());
        // A theme that is not stored gets some default name. Which one is not fixed, so the test
        // only asks that it be in the list.
        QVERIFY(names.contains(fresh.nameField()->text()));
        ReaderTheme named = storedTheme(false, QStringLiteral("墨"));
        QCOMPARE(EditReaderThemeDialog(named).nameField()->text(), QStringLiteral("墨"));
        named.name.clear();
        // A stored theme keeps its name, but an empty one is filled from the defaults as well.
        QVERIFY(names.contains(EditReaderThemeDialog(named).nameField()->text()));
        // A new theme keeps no name it was handed.
        ReaderTheme unsaved = ReaderTheme::light();
        unsaved.name = QStringLiteral("未存");
        QVERIFY(names.contains(EditReaderThemeDialog(unsaved).nameField()->text()));
    }

    void testCancelEndsBothPreviewsAndYieldsNone()
    {
        auto task = EditReaderThemeDialog::show(f->navigator(), ReaderTheme::dark());
        QVERIFY(editor());
        // Opening an editor on a dark theme switches the app to dark, although init() left it
        // light. This mode preview is separate from the theme preview, and cancel must end both.
        QVERIFY(ThemeModeProvider::instance()->isDarkMode());
        QVERIFY(themes()->previewTheme());
        editor()->horizontalPagesBox()->click();
        QCOMPARE(themes()->previewTheme()->scrollMethod, 1);
        click(button(editor(), QStringLiteral("取消")));
        QVERIFY(isDone(task));
        // The task is done but holds no theme, which is how the caller learns of a cancel.
        QVERIFY(!resultOf(task));
        QVERIFY(!themes()->previewTheme());
        QVERIFY(!ThemeModeProvider::instance()->isDarkMode());
        // Polls, since the page may leave the screen a little after the task has finished.
        QTRY_VERIFY(!editor());
    }

    void testSaveYieldsTheWorkingThemeWithTheNameAsTyped()
    {
        auto task = EditReaderThemeDialog::show(f->navigator(), ReaderTheme::light());
        // Empties the default name that the editor filled in when it opened.
        editor()->nameField()->clear();
        editor()->horizontalPagesBox()->click();
        click(button(editor(), QStringLiteral("保存")));
        QVERIFY(isDone(task));
        const std::optional<ReaderTheme> saved = resultOf(task);
        QVERIFY(saved);
        // The empty name is passed on as typed; saving does not put a default back.
        QCOMPARE(saved->name, QString());
        QCOMPARE(saved->scrollMethod, 1);
        QVERIFY(!saved->isDarkTheme);
        QVERIFY(!themes()->previewTheme());
    }

    void testHorizontalPagesBoxFollowsTheScrollMethod()
    {
        ReaderTheme paged = ReaderTheme::light();
        // Scroll method 1 is the horizontal paging state that the box shows as checked; clearing
        // the box gives 0.
        paged.scrollMethod = 1;
        EditReaderThemeDialog dialog(paged);
        QVERIFY(dialog.horizontalPagesBox()->isChecked());
        QCOMPARE(dialog.horizontalPagesBox()->text(), QStringLiteral("使用水平分页"));
        dialog.horizontalPagesBox()->click();
        QCOMPARE(dialog.theme().scrollMethod, 0);
        // The click must reach both the dialog's own theme and the shared preview, even when the
        // dialog is built directly without a navigator.
        QCOMPARE(themes()->previewTheme()->scrollMethod, 0);
    }

    void testColourWithAlphaShowsAsSixDigits()
    {
        EditReaderThemeDialog dialog(ReaderTheme::light());
        // The cell shows only red, green and blue, so the alpha of the block colour does not
        // appear in the text.
        QCOMPARE(dialog.colorCell(EditReaderThemeDialog::ColorField::Block)->value(), QStringLiteral("#000000"));
        QCOMPARE(dialog.colorCell(EditReaderThemeDialog::ColorField::Background)->value(), QStringLiteral("#EFEFEF"));
        QCOMPARE(dialog.colorCell(EditReaderThemeDialog::ColorField::Link)->value(), QStringLiteral("#0000EE"));
    }

    void testCancelledColourPickRestoresThePreview()
    {
        auto task = EditReaderThemeDialog::show(f->navigator(), ReaderTheme::light());
        click(editor()->colorCell(EditReaderThemeDialog::ColorField::Background));
        CustomColorPicker *picker = shownOne<CustomColorPicker>();
        QVERIFY(picker);
        // Picks near the bottom edge, where colours are almost black, so the result is far from
        // the light background.
        QTest::mouseClick(picker->surface()->area(), Qt::LeftButton, {}, QPoint(5, ColorPickerArea::kAreaHeight - 5));
        // While the picker is open, its colours go to the preview alone. The editor's own theme
        // changes only on confirm, which is what makes the cancel below possible.
        QVERIFY(themes()->previewTheme()->bgColor != 0xFFEFEFEF);
        QCOMPARE(editor()->theme().bgColor, 0xFFEFEFEFu);
        click(button(picker, QStringLiteral("取消")));
        QCOMPARE(themes()->previewTheme()->bgColor, 0xFFEFEFEFu);
        QCOMPARE(editor()->theme().bgColor, 0xFFEFEFEFu);

        click(editor()->colorCell(EditReaderThemeDialog::ColorField::Font));
        // The first picker is closed by now, so the new one has to be looked up.
        picker = shownOne<CustomColorPicker>();
        QGuiApplication::clipboard()->setText(QStringLiteral("#336699"));
        // Pasting sets an exact colour, which a click on the surface could not promise.
        picker->pasteColor();
        click(button(picker, QStringLiteral("确定")));
        QCOMPARE(editor()->theme().fontColor, 0xFF336699u);
        QCOMPARE(themes()->previewTheme()->fontColor, 0xFF336699u);
        QCOMPARE(editor()->colorCell(EditReaderThemeDialog::ColorField::Font)->value(), QStringLiteral("#336699"));
        click(button(editor(), QStringLiteral("取消")));
        QVERIFY(isDone(task));
    }

    void testPaddingButtonsStopAtTheBounds_data()
    {
        QTest::addColumn<int>("side");
        QTest::addColumn<int>("maximum");
        // The side is stored as an int because the table column is one, and the same number is
        // later used as an index into the list of paddings.
        QTest::newRow("top") << int(EditReaderThemeDialog::Dir::Top) << 250;
        QTest::newRow("bottom") << int(EditReaderThemeDialog::Dir::Bottom) << 250;
        QTest::newRow("left") << int(EditReaderThemeDialog::Dir::Left) << 120;
        QTest::newRow("right") << int(EditReaderThemeDialog::Dir::Right) << 120;
    }
    void testPaddingButtonsStopAtTheBounds()
    {
        QFETCH(int, side);
        QFETCH(int, maximum);
        const auto dir = EditReaderThemeDialog::Dir(side);
        ReaderTheme theme = ReaderTheme::light();
        // One below the limit on all four sides, for example 249 of 250, so a single press reaches
        // the bound and the untouched sides are easy to count.
        theme.paddingTop = theme.paddingBottom = theme.paddingLeft = theme.paddingRight = maximum - 1;
        auto task = EditReaderThemeDialog::show(f->navigator(), theme);
        click(editor()->paddingCell(dir));
        QSlider *slider = shownOne<ValueLabelSlider>();
        QVERIFY(slider);
        QCOMPARE(slider->maximum(), maximum);
        // The slider's parent also holds the plus and minus buttons, so searching there avoids
        // buttons of other dialogs.
        QWidget *dialog = slider->parentWidget();
        IconButton *plus = iconButton(dialog, QStringLiteral("加一"));
        IconButton *minus = iconButton(dialog, QStringLiteral("减一"));
        QVERIFY(plus->isEnabled());
        click(plus);
        QVERIFY(!plus->isEnabled());
        // The button is disabled after the first press, so this second click must change nothing.
        click(plus);
        QCOMPARE(slider->value(), maximum);
        QCOMPARE(editor()->paddingCell(dir)->value(), QString::number(maximum));
        slider->setValue(0);
        QVERIFY(!minus->isEnabled());
        QVERIFY(plus->isEnabled());
        const ReaderTheme previewed = *themes()->previewTheme();
        // The order top, bottom, left, right has to match the values of Dir, since the side number
        // picks the entry.
        const QList<qint64> sides{previewed.paddingTop, previewed.paddingBottom, previewed.paddingLeft, previewed.paddingRight};
        QCOMPARE(sides.at(side), 0);
        // Three entries still at maximum - 1 show that the slider moved one side only.
        QCOMPARE(sides.count(maximum - 1), 3); // the other sides are untouched
        click(button(editor(), QStringLiteral("取消")));
    }

    void testHelpSheetShowsItsSixSections()
    {
        EditReaderThemeDialog *shown = nullptr;
        auto task = EditReaderThemeDialog::show(f->navigator(), ReaderTheme::light());
        shown = editor();
        click(button(shown, QStringLiteral("帮助")));
        QStringList texts;
        // Searches all top-level widgets, because the help sheet is not part of the editor's own
        // widget tree as far as the test assumes.
        for (QWidget *top : QApplication::topLevelWidgets())
            for (QLabel *label : top->findChildren<QLabel *>())
                if (label->isVisible())
                    texts.append(label->text());
        for (const char *heading : {"应用主题与阅读器主题关系", "启用关闭自定义阅读器主题", "主题预览模式", "阅读背景图片", "水平分页", "颜色"})
            QVERIFY2(texts.contains(QString::fromUtf8(heading)), heading);
        QVERIFY(texts.contains(QStringLiteral("完成编辑后应用不会自动启用主题，您仍然需要手动点击对应的主题以启用。")));
        QVERIFY(editor()); // the editor stays open under the sheet
    }

    // Pictures

    void testAJpegNamedPngIsKeptByteForByte()
    {
        // The name says PNG but the content is JPEG. The picture must be accepted by its content
        // and stored without being encoded again.
        const QByteArray jpeg = imageBytes("JPEG");
        m_picker.next = PickedImage{QStringLiteral("photo.png"), jpeg};
        EditReaderThemeDialog dialog(ReaderTheme::light());
        dialog.show();
        pickThroughTheBlock(dialog);
        // Files are named after the clock, plus the extension of the picked name. The time is read
        // after the pick, so this relies on the fixture's clock standing still until advance() is
        // called.
        const QString expected = picturePath(QString::number(f->env.now()) + QStringLiteral(".png"));
        QCOMPARE(dialog.theme().bgImageLocal, expected);
        QCOMPARE(readFileBytes(expected), jpeg);
        // The block is a text button while there is no picture, and a picture view once there is
        // one.
        QVERIFY(qobject_cast<BackgroundImageView *>(dialog.imageBlock()));
        QCOMPARE(themes()->previewTheme()->bgImageLocal, expected);
    }

    void testACancelledPickShowsTheWorkingThemeAgain()
    {
        EditReaderThemeDialog dialog(ReaderTheme::dark());
        ReaderTheme moved = ReaderTheme::dark();
        // Moves the preview away from the dialog's theme first. Without this, a cancelled pick
        // that did nothing at all would pass too.
        moved.bgColor = 0xFF777777;
        themes()->setPreviewTheme(moved);
        pickThroughTheBlock(dialog);
        QCOMPARE(m_picker.asked, 1);
        QCOMPARE(themes()->previewTheme()->bgColor, dialog.theme().bgColor);
        QCOMPARE(dialog.theme().bgImageLocal, QString());
        QVERIFY(m_toasts.isEmpty());
        // A cancelled pick must leave no file behind.
        QCOMPARE(folderFiles(pictureDir()), QStringList());
    }

    void testATextFileNamedJpgIsRefused()
    {
        // The extension passes as a picture, but the bytes do not decode. The refusal has to come
        // before writing, so the folder stays empty.
        m_picker.next = PickedImage{QStringLiteral("notes.JPG"), QByteArray("just some text, not a picture")};
        EditReaderThemeDialog dialog(ReaderTheme::light());
        pickThroughTheBlock(dialog);
        QCOMPARE(m_toasts, QStringList{QStringLiteral("图片解码失败")});
        QCOMPARE(dialog.theme().bgImageLocal, QString());
        QCOMPARE(folderFiles(pictureDir()), QStringList());
        QVERIFY(qobject_cast<TextButton *>(dialog.imageBlock()));
    }

    void testTwoPicksInOneEditLeaveOneFileOfTheirOwn()
    {
        // The stored theme already has a picture. That file belongs to the saved row, so neither
        // pick may delete it.
        ReaderTheme stored = storedTheme(false, QStringLiteral("旧"), storedPicture(QStringLiteral("1600000000000.png")));
        EditReaderThemeDialog dialog(stored);
        m_picker.next = PickedImage{QStringLiteral("a.webp"), imageBytes("PNG")};
        pickThroughTheBlock(dialog);
        // Moves the clock so that the second file gets a name of its own; at the same instant only
        // the extension would differ.
        f->env.advance(5);
        m_picker.next = PickedImage{QStringLiteral("b.bmp"), imageBytes("BMP")};
        pickThroughTheBlock(dialog);
        const QString second = QString::number(f->env.now()) + QStringLiteral(".bmp");
        // The second pick has deleted the file of the first. The expected order relies on the
        // clock's number sorting after 1600000000000.
        QCOMPARE(folderFiles(pictureDir()), (QStringList{QStringLiteral("1600000000000.png"), second}));
        QCOMPARE(dialog.theme().bgImageLocal, picturePath(second));
        dialog.cancel();
        // Cancel deletes the file made during this edit and points the theme back at its stored
        // picture.
        QCOMPARE(folderFiles(pictureDir()), QStringList{QStringLiteral("1600000000000.png")});
        QCOMPARE(dialog.theme().bgImageLocal, stored.bgImageLocal);
    }

    void testWebpDecodes()
    {
        // Needs WEBP for writing as well as reading, since the sample is encoded on the spot and
        // would be empty without a writer.
        QVERIFY2(ThemeImageEdit::decodes(imageBytes("WEBP")), "the webp image plug-in is missing");
    }

    void testAFailingWriteKeepsThePreviousPicture()
    {
        ReaderTheme stored = storedTheme(false, QStringLiteral("旧"), storedPicture(QStringLiteral("1600000000000.png")));
        EditReaderThemeDialog dialog(stored);
        // The name the picture would get is taken by a folder: the write cannot happen.
        QVERIFY(QDir().mkpath(picturePath(QString::number(f->env.now()) + QStringLiteral(".png"))));
        m_picker.next = PickedImage{QStringLiteral("new.png"), imageBytes("PNG")};
        pickThroughTheBlock(dialog);
        QCOMPARE(m_toasts.size(), 1);
        // Only the start of the message is compared, because the text after it depends on the
        // error.
        QVERIFY2(m_toasts.first().startsWith(QStringLiteral("保存背景图片失败：")), qPrintable(m_toasts.first()));
        // The theme and the preview must still name the old picture, or the reader would point at
        // a file that was never written.
        QCOMPARE(dialog.theme().bgImageLocal, stored.bgImageLocal);
        QCOMPARE(themes()->previewTheme()->bgImageLocal, stored.bgImageLocal);
        QVERIFY(QFile::exists(stored.bgImageLocal));
    }

    void testRemoveThenCancelKeepsTheStoredPicture()
    {
        const ReaderTheme stored = storedTheme(false, QStringLiteral("图"), storedPicture(QStringLiteral("1600000000000.png")));
        ReaderThemeListDialog *list = openList();
        QVERIFY(list);
        QCOMPARE(list->themes(false).size(), 1);
        // Runs detached, because the edit lasts until the editor is closed further down.
        detachTask(list->editTheme(false, 0), QStringLiteral("test"));
        QTRY_VERIFY(editor());
        // A QPointer turns null when its widget is destroyed, so the test can tell that the
        // picture view is gone without touching freed memory.
        QPointer<QWidget> picture = editor()->imageBlock();
        QVERIFY(qobject_cast<BackgroundImageView *>(picture));
        // Only a press, with no release: the removal has to happen during the hold.
        QTest::mousePress(picture, Qt::LeftButton, {}, picture->rect().center());
        QTest::qWait(650);
        // The hold has already taken the picture away, and the button took its place.
        QVERIFY(!picture);
        QVERIFY(qobject_cast<TextButton *>(editor()->imageBlock()));
        QCOMPARE(themes()->previewTheme()->bgImageLocal, QString());
        click(button(editor(), QStringLiteral("取消")));
        QTest::qWait(10);
        // Removing the picture changes only the working theme and the preview. The file stays
        // until a save, so cancelling can bring it back.
        QVERIFY(QFile::exists(stored.bgImageLocal));
        QCOMPARE(ReaderThemeDB::getOneBy(stored.uuid)->bgImageLocal, stored.bgImageLocal);
        QCOMPARE(list->themes(false).first().bgImageLocal, stored.bgImageLocal);
        QVERIFY(list->isVisible());
    }

    void testRemoveThenSaveStoresNoPictureAndDeletesTheShownFile()
    {
        // Stored under another computer's folder: the file shown, and deleted, is the one of the
        // same name here; a file at the literal path is not ours.
        storedPicture(QStringLiteral("1600000000000.jpg"));
        const QString elsewhere = QDir(m_home.path()).filePath(QStringLiteral("elsewhere/1600000000000.jpg"));
        writeFileBytes(elsewhere, "someone else's");
        const ReaderTheme stored = storedTheme(false, QStringLiteral("图"), elsewhere);
        ReaderThemeListDialog *list = openList();
        // Index 0 is the theme stored just above, the only light one.
        detachTask(list->editTheme(false, 0), QStringLiteral("test"));
        QTRY_VERIFY(editor());
        QVERIFY(qobject_cast<BackgroundImageView *>(editor()->imageBlock()));
        editor()->unsetImage();
        click(button(editor(), QStringLiteral("保存")));
        QTest::qWait(10);
        const std::optional<ReaderTheme> row = ReaderThemeDB::getOneBy(stored.uuid);
        // The row now holds an empty path, not the old one.
        QCOMPARE(row->bgImageLocal, QString());
        // Taking the picture away also sets this status to 1 in the stored row.
        QCOMPARE(row->localImageUploadStatus, 1);
        QVERIFY(!QFile::exists(picturePath(QStringLiteral("1600000000000.jpg"))));
        QVERIFY(QFile::exists(elsewhere));
        QCOMPARE(list->themes(false).first().bgImageLocal, QString());
    }

    // List

    void testTheAddCardShowsBelowThirtyThemes_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<bool>("addCard");
        // The card is there at 29 themes and gone at 30, the two sides of the limit.
        QTest::newRow("29") << 29 << true;
        QTest::newRow("30") << 30 << false;
    }
    void testTheAddCardShowsBelowThirtyThemes()
    {
        QFETCH(int, count);
        QFETCH(bool, addCard);
        for (int i = 0; i < count; ++i)
            storedTheme(true, QStringLiteral("暗") + QString::number(i));
        ReaderThemeListDialog list;
        list.loadThemeList();
        QCOMPARE(list.cards(true).size(), count);
        QCOMPARE(list.addCard(true) != nullptr, addCard);
        // The limit counts per tone: thirty dark themes still leave the light list its add card.
        QVERIFY(list.addCard(false));
        QCOMPARE(list.cards(false).size(), 0);
    }

    void testTheHeaderSwitchWritesTheFlagOfTheListShown()
    {
        ReaderThemeListDialog list;
        list.show();
        QCOMPARE(list.headerTitle()->text(), QStringLiteral("亮色主题"));
        click(list.enableSwitch());
        // The switch writes the flag of the list in front. It must show in the provider and in the
        // saved setting, while the dark flag stays off.
        QVERIFY(themes()->enable());
        QVERIFY(!themes()->enableDark());
        QVERIFY(ReaderThemeSettings::enable.get());
        list.swapList();
        QCOMPARE(list.headerTitle()->text(), QStringLiteral("暗色主题"));
        // Progress 1.0 means that the dark list is fully in front and 0.0 the light one. It is
        // read right after the swap, so the test expects the end value without waiting.
        QCOMPARE(list.swapProgress(), 1.0);
        QVERIFY(!list.enableSwitch()->isChecked());
        click(list.enableSwitch());
        QVERIFY(themes()->enableDark());
        QVERIFY(ReaderThemeSettings::enableDark.get());
        click(list.enableSwitch());
        QVERIFY(!themes()->enableDark());
        // Turning dark off must leave the light flag on; a switch still tied to the first list
        // would fail here.
        QVERIFY(themes()->enable());
        list.swapList();
        QCOMPARE(list.swapProgress(), 0.0);
        // After swapping back, the switch has to show the light flag again, not the state it had
        // for dark.
        QVERIFY(list.enableSwitch()->isChecked());
    }

    void testOpeningInTheDarkToneBringsTheDarkListToTheFront()
    {
        storedTheme(true, QStringLiteral("夜"));
        // The mode is set before the list opens, since the opening is what picks the front list.
        ThemeModeProvider::instance()->darkMode();
        ReaderThemeListDialog *list = openList();
        QVERIFY(list);
        QVERIFY(list->isDarkThemeList());
        QCOMPARE(list->swapProgress(), 1.0);
        QCOMPARE(list->headerTitle()->text(), QStringLiteral("暗色主题"));
        QVERIFY(list->cards(true).first()->isVisible());
        // The list behind must be hidden, not just covered, so its cards cannot take clicks.
        QVERIFY(!list->addCard(false)->isVisible());
        click(iconButton(list, QStringLiteral("切换亮色/暗色主题列表")));
        QVERIFY(!list->isDarkThemeList());
        QCOMPARE(list->swapProgress(), 0.0);
        QVERIFY(list->addCard(false)->isVisible());
    }

    // Compares two themes in memory, so no database row is needed. A field without a value means
    // unchanged, which keeps an edit from overwriting columns it did not touch.
    void testAnEditPassesOnlyWhatChanged()
    {
        ReaderTheme stored = ReaderTheme::light();
        stored.uuid = QStringLiteral("u");
        stored.name = QStringLiteral("原");
        stored.bgImageLocal = QStringLiteral("/x/1.png");
        // Changes the background colour only; everything else is copied.
        ReaderTheme edited = stored.copyWith(0xFF123456);
        ReaderThemeDB::ThemeChanges changes = ReaderThemeListDialog::changesOf(stored, edited);
        QCOMPARE(changes.bgColor, std::optional<quint32>(0xFF123456));
        QCOMPARE(changes.localImageUploadStatus, 0);
        QVERIFY(!changes.name && !changes.bgImageLocal && !changes.fontColor && !changes.linkColor && !changes.blockColor);
        QVERIFY(!changes.paddingLeft && !changes.paddingRight && !changes.paddingTop && !changes.paddingBottom);
        QVERIFY(!changes.scrollMethod && !changes.bgImage);

        edited.bgImageLocal.clear();
        edited.localImageUploadStatus = 1;
        edited.paddingTop = 7;
        changes = ReaderThemeListDialog::changesOf(stored, edited);
        // The result holds a value, and that value is an empty string. This differs from holding
        // no value: the first clears the stored path, the second leaves it alone.
        QCOMPARE(changes.bgImageLocal, std::optional<QString>(QString()));
        QCOMPARE(changes.localImageUploadStatus, 1);
        QCOMPARE(changes.paddingTop, std::optional<qint64>(7));
        QVERIFY(!changes.paddingBottom);
    }

    void testSelectingNeedsCustomThemesOn()
    {
        const ReaderTheme light = storedTheme(false, QStringLiteral("亮"));
        const ReaderTheme dark = storedTheme(true, QStringLiteral("暗"));
        ReaderThemeListDialog list;
        list.show();
        list.loadThemeList();
        click(list.cards(false).first());
        QCOMPARE(m_toasts, QStringList{QStringLiteral("您还未启用自定义主题")});
        // With custom themes off, a click only explains itself in a toast. It must not remember
        // the choice for later.
        QVERIFY(!themes()->lightThemeUUID());
        QVERIFY(!list.cards(false).first()->isInUse());

        themes()->setEnable(true);
        m_toasts.clear();
        click(list.cards(false).first());
        QCOMPARE(themes()->lightThemeUUID(), std::optional<QString>(light.uuid));
        QVERIFY(m_toasts.isEmpty());
        QVERIFY(list.cards(false).first()->isInUse());
        // Switching off removes the in-use mark but keeps the chosen uuid, so switching on again
        // can return to the same theme.
        themes()->setEnable(false);
        QVERIFY(!list.cards(false).first()->isInUse());
        QCOMPARE(themes()->lightThemeUUID(), std::optional<QString>(light.uuid));

        list.swapList();
        // Dark has a flag of its own; the light one would not allow this selection.
        themes()->setEnableDark(true);
        click(list.cards(true).first());
        QCOMPARE(themes()->darkThemeUUID(), std::optional<QString>(dark.uuid));
        // The app is in light mode since init(), so the dark theme is stored as the choice and the
        // toast says that it takes effect later.
        QCOMPARE(m_toasts.last(), QStringLiteral("主题已设置，在应用切换至【深色调】时才会启用该主题"));
        QVERIFY(list.cards(true).first()->isInUse());
    }

    void testDeletingTheSelectedThemeClearsTheSelection()
    {
        const ReaderTheme kept = storedTheme(true, QStringLiteral("留"));
        const ReaderTheme doomed = storedTheme(true, QStringLiteral("删"));
        // Selects the theme before it is deleted. As it is a dark one, the dark selection is the
        // one to be cleared.
        themes()->setTheme(doomed);
        ReaderThemeListDialog *list = openList();
        detachTask(list->deleteTheme(doomed), QStringLiteral("test"));
        // The deletion first asks, naming the theme, and goes on only after the confirm below.
        QVERIFY(shownWithText(QStringLiteral("您确定要删除自定义主题【删】吗？")));
        click(button(f->navigator(), QStringLiteral("确定")));
        // Lets the detached deletion finish its database work and refresh the list before the
        // checks.
        QTest::qWait(10);
        QVERIFY(!ReaderThemeDB::getOneBy(doomed.uuid));
        QVERIFY(!themes()->darkThemeUUID());
        // Both the uuid and the theme itself must be gone, or the reader would go on using a
        // deleted theme.
        QVERIFY(!themes()->darkTheme());
        QCOMPARE(list->themes(true).size(), 1);
        QCOMPARE(list->cards(true).first()->theme().uuid, kept.uuid);
        QCOMPARE(m_toasts.last(), QStringLiteral("已删除自定义主题"));
    }

    void testANewThemeIsAppendedUnselected()
    {
        storedTheme(false, QStringLiteral("先"));
        ReaderThemeListDialog *list = openList();
        click(button(list->addCard(false), QStringLiteral("新建主题")));
        QVERIFY(editor());
        // The list steps aside while the editor is open and returns after the save.
        QVERIFY(!list->isVisible());
        editor()->nameField()->setText(QStringLiteral("后"));
        click(button(editor(), QStringLiteral("保存")));
        QTest::qWait(10);
        QVERIFY(list->isVisible());
        QCOMPARE(list->themes(false).size(), 2);
        // A new theme goes to the end, after the one stored at the start.
        const ReaderTheme made = list->themes(false).last();
        QCOMPARE(made.name, QStringLiteral("后"));
        QVERIFY(ReaderThemeDB::getOneBy(made.uuid));
        // Creating a theme does not select it, so the toast tells the user to tap its card.
        QVERIFY(!themes()->lightThemeUUID());
        QCOMPARE(m_toasts.last(), QStringLiteral("点击主题卡片以启用主题"));
    }

private:
    // Matches the whole text of a visible label under any top-level widget. A label that merely
    // contains the text does not count.
    static bool shownWithText(const QString &text)
    {
        for (QWidget *top : QApplication::topLevelWidgets())
            for (QLabel *label : top->findChildren<QLabel *>())
                if (label->isVisible() && label->text() == text)
                    return true;
        return false;
    }
};

// Needs a GUI application for widgets and the clipboard, which this macro sets up. The included
// moc file below belongs to the Q_OBJECT class in this source.
QTEST_MAIN(TestReaderThemes)
#include "test_reader_themes.moc"
