/*
 * Drives the reader settings sheet and the font list dialog as a user would, through row buttons,
 * sliders, switches and presses, then checks the settings store, the saved preferences and the
 * opened routes. A new UiFixture per test supplies the navigator and data folder, while the
 * settings store is one shared instance that init() resets. The sheet writes each change to the
 * store and shows what the store holds, so tests check both directions. Font tests put a real font
 * file in the import folder first, then let the dialog read it.
 */
#include "../../ui/ui_fixture.h"

#include "pages/reader_appearance/bottom_dialog_slider_menu.h"
#include "pages/reader_appearance/font_list_dialog.h"
#include "pages/reader_appearance/reader_page_switches.h"
#include "pages/reader_appearance/reader_setting_sheet.h"
#include "pages/reader_appearance/slider_step.h"
#include "store/providers/reader_setting_provider.h"
#include "store/startup/font_downloader.h"
#include "ui/controls/icon_button.h"
#include "ui/controls/switch_button.h"
#include "ui/controls/text_button.h"
#include "ui/navigation/route.h"
#include "util/detached_task.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QSlider>
#include <QTabBar>

namespace {

// Stands in for the open reader page and keeps each call as text in arrival order. A bool passed
// to arg() prints as a number, so switching on gives "imageless=1", not "imageless=true".
class RecordingSwitches : public ReaderPageSwitches
{
public:
    QStringList calls;
    void setImagelessMode(bool on) override { calls.append(QStringLiteral("imageless=%1").arg(on)); }
    void setTouchForPagination(bool on) override { calls.append(QStringLiteral("touch=%1").arg(on)); }
};

ReaderSettingProvider *store()
{
    return ReaderSettingProvider::instance();
}

void longPress(QWidget *widget)
{
    QTest::mousePress(widget, Qt::LeftButton);
    // qWait keeps the event loop running, so a hold timer can fire between press and release. A
    // plain sleep would block it.
    QTest::qWait(700);
    QTest::mouseRelease(widget, Qt::LeftButton);
}

TextButton *buttonLabelled(Route *route, const QString &label)
{
    for (TextButton *button : route->findChildren<TextButton *>())
        if (button->text() == label)
            return button;
    return nullptr;
}

// Finds a row by its slider's accessible name. A wrong title aborts the whole run through qFatal,
// so callers can use the result without a null check.
BottomDialogSliderMenu *rowTitled(ReaderSetting &sheet, const QString &title)
{
    for (BottomDialogSliderMenu *row : sheet.sliderRows())
        if (row->slider()->accessibleName() == title)
            return row;
    qFatal("no row %s", qPrintable(title));
}

} // namespace

class TestReaderAppearanceSheets : public QObject
{
    Q_OBJECT
private:
    std::unique_ptr<UiFixture> f;
    std::shared_ptr<RecordingSwitches> m_switches = std::make_shared<RecordingSwitches>();

private Q_SLOTS:
    void init()
    {
        f = std::make_unique<UiFixture>();
        // Needs the fixture built just above, because the font folder is placed in that fixture's
        // data directory.
        FontDownloader::initSetFontDir(f->env.dataDir());
        store()->reset();
        m_switches->calls.clear();
    }
    void cleanup() { f.reset(); }

    void testStepsRoundToTheRowsStepAndStayInRange()
    {
        ReaderSetting sheet(f->navigator(), m_switches);
        BottomDialogSliderMenu *spacing = rowTitled(sheet, QStringLiteral("段落间距"));
        // Ten presses are enough to reach the lower bound from the default value.
        for (int i = 0; i < 10; ++i)
            spacing->minus();
        QCOMPARE(store()->paragraphSpacing(), 0.0);
        QVERIFY(!spacing->minusButton()->isEnabled());
        // Calls minus() directly, which a disabled button cannot block, so the value itself has to
        // be held at the bound.
        spacing->minus();
        // QCOMPARE compares doubles by relative difference, so against 0.0 only an exact zero
        // passes. A leftover such as 1e-17 from repeated subtraction would fail.
        QCOMPARE(store()->paragraphSpacing(), 0.0);
        QCOMPARE(spacing->valueText(), QStringLiteral("0.0"));
        // The start value is 0.3 with a typical floating-point error. One step of 0.1 up must give
        // 0.4 within the range 0 to 3.
        QCOMPARE(steppedValue(0.30000000000000004, 0.1, 0, 3, +1), 0.4);
    }

    // Each range may span at most thirty steps, since thirty presses must carry a row from its
    // maximum to its minimum. Font size, 14 to 40, takes 26.
    void testThirtyPressesEitherWayNeverLeaveTheRange_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<double>("min");
        QTest::addColumn<double>("max");
        QTest::newRow("字体大小") << "字体大小" << 14.0 << 40.0;
        QTest::newRow("行高") << "行高" << 1.0 << 2.5;
        QTest::newRow("字间距") << "字间距" << 0.0 << 20.0;
        QTest::newRow("段落间距") << "段落间距" << 0.0 << 3.0;
        QTest::newRow("段首缩进") << "段首缩进" << 0.0 << 4.0;
    }
    void testThirtyPressesEitherWayNeverLeaveTheRange()
    {
        QFETCH(QString, title);
        QFETCH(double, min);
        QFETCH(double, max);
        ReaderSetting sheet(f->navigator(), m_switches);
        BottomDialogSliderMenu *row = rowTitled(sheet, title);
        // Reads the number shown in the row, not the store, so wrong display text fails too.
        const auto value = [&] { return row->valueText().toDouble(); };
        for (int i = 0; i < 30; ++i) {
            row->plus();
            QVERIFY(value() <= max);
        }
        QCOMPARE(value(), max);
        QVERIFY(!row->plusButton()->isEnabled());
        QVERIFY(row->minusButton()->isEnabled());
        for (int i = 0; i < 30; ++i) {
            row->minus();
            QVERIFY(value() >= min);
        }
        QCOMPARE(value(), min);
        QVERIFY(!row->minusButton()->isEnabled());
        QVERIFY(row->plusButton()->isEnabled());
    }

    void testValuesAreShownAsTheStoreHoldsThem()
    {
        ReaderSetting sheet(f->navigator(), m_switches);
        QCOMPARE(rowTitled(sheet, QStringLiteral("行高"))->valueText(), QStringLiteral("1.6"));
        QCOMPARE(rowTitled(sheet, QStringLiteral("字体大小"))->valueText(), QStringLiteral("18"));
        // Changes the store behind the open sheet. The row has to follow without the sheet being
        // built again.
        store()->setFontSize(40);
        QVERIFY(!rowTitled(sheet, QStringLiteral("字体大小"))->plusButton()->isEnabled());
        // The slider counts divisions from the row's minimum: 40 - 14 = 26.
        QCOMPARE(rowTitled(sheet, QStringLiteral("字体大小"))->slider()->value(), 26);
        store()->setFontSize(14);
        QVERIFY(!rowTitled(sheet, QStringLiteral("字体大小"))->minusButton()->isEnabled());
        // A drag sets the store once per division.
        rowTitled(sheet, QStringLiteral("行高"))->slider()->setValue(15);
        // Division 15 of the line height row is 1.0 + 15 * 0.1 = 2.5, its maximum.
        QCOMPARE(store()->lineHeight(), 2.5);
    }

    void testTheTwoSwitchesPushToThePageDirectly()
    {
        ReaderSetting sheet(f->navigator(), m_switches);
        sheet.tabBar()->setCurrentIndex(1);
        sheet.show();
        QTest::mouseClick(sheet.imagelessSwitch(), Qt::LeftButton);
        QCOMPARE(store()->imagelessMode(), true);
        QCOMPARE(Preference::getBool(QStringLiteral("reader.imagelessMode")), true);
        QTest::mouseClick(sheet.touchSwitch(), Qt::LeftButton);
        // Both clicks must arrive once each, in click order. The store and the saved preference
        // are checked separately, since one click has to reach all three.
        QCOMPARE(m_switches->calls, (QStringList{"imageless=1", "touch=1"}));
        QCOMPARE(Preference::getBool(QStringLiteral("reader.touchForMovePagination")), true);
    }

    void testFontListLoadsAfter400ms()
    {
        QVERIFY(QDir().mkpath(ReaderFonts::importFolder()));
        // QFile::copy creates no folders and does not overwrite, so the import folder is made
        // first and the target name must be free.
        QVERIFY(QFile::copy(QStringLiteral("/usr/share/fonts/truetype/dejavu/DejaVuSerif.ttf"),
                            ReaderFonts::importedFontFilePath(QStringLiteral("My Serif.ttf"))));
        FontListDialog list(f->navigator());
        QVERIFY(list.isLoading());
        QTest::qWait(250);
        // Still loading after 250 ms shows that the delay exists; the polling below then allows up
        // to two more seconds, so a slow machine does not fail the test.
        QVERIFY(list.isLoading());
        QTRY_VERIFY_WITH_TIMEOUT(!list.isLoading(), 2000);
        QCOMPARE(list.importedFonts().size(), 1);
        QCOMPARE(list.importedFonts().first().name, QStringLiteral("My Serif.ttf"));
        QCOMPARE(list.importedFonts().first().family, QStringLiteral("DejaVu Serif")); // the font's own name
        // The rows are the system font, the built-in font and the one imported file, in that
        // order.
        QCOMPARE(list.rows().size(), 3);
    }

    void testLongPressDeletesOnlyImportedFonts()
    {
        QVERIFY(QDir().mkpath(ReaderFonts::importFolder()));
        const QString path = ReaderFonts::importedFontFilePath(QStringLiteral("Gone.ttf"));
        QVERIFY(QFile::copy(QStringLiteral("/usr/share/fonts/truetype/dejavu/DejaVuSerif.ttf"), path));
        FontListDialog list(f->navigator());
        // Fills the rows straight away, so this test need not wait for the delayed first load.
        list.reload();
        list.show();
        QCOMPARE(list.rows().size(), 3);

        longPress(list.rows().at(1)); // the built-in font
        // No route on top means that the hold opened no confirmation.
        QVERIFY(!f->navigator()->topRoute());

        longPress(list.rows().at(2));
        Route *confirm = f->navigator()->topRoute();
        QVERIFY(confirm);
        QStringList texts;
        for (QLabel *label : confirm->findChildren<QLabel *>())
            texts.append(label->text());
        QVERIFY2(texts.contains(QStringLiteral("是否要删除字体【Gone.ttf】")), qPrintable(texts.join(u'|')));
        QTest::mouseClick(buttonLabelled(confirm, QStringLiteral("删除")), Qt::LeftButton);
        // Polls because the deletion may finish after the click returns. Only the system and
        // built-in rows remain.
        QTRY_COMPARE(list.rows().size(), 2);
        QVERIFY(!QFile::exists(path));
        QVERIFY(list.importedFonts().isEmpty());
    }

    void testTappingARowChoosesItsFont()
    {
        FontListDialog list(f->navigator());
        list.reload();
        list.show();
        QWidget *system = list.rows().first();
        QCOMPARE(system->accessibleName(), QStringLiteral("系统"));
        QTest::mouseClick(system, Qt::LeftButton);
        QCOMPARE(store()->currentFontFileType(), FontFileType::System);
        QCOMPARE(store()->currentFontName(), QStringLiteral("系统"));
        // The badge moved with the choice.
        QVERIFY(list.rows().first()->findChild<QLabel *>() != nullptr);
        // The row is fetched again instead of using the pointer from before the click, so the
        // check holds even if the choice rebuilt the rows. One matching label among the row's
        // labels is enough.
        bool badgeOnSystem = false;
        for (QLabel *label : list.rows().first()->findChildren<QLabel *>())
            badgeOnSystem = badgeOnSystem || label->text() == QStringLiteral("正在使用");
        QVERIFY(badgeOnSystem);
    }
};

// Supplies main() with a QApplication. The moc file is included below because the Q_OBJECT class
// is defined in a .cpp file.
QTEST_MAIN(TestReaderAppearanceSheets)
#include "test_reader_appearance_sheets.moc"
