/*
 * Checks window-geometry functions with sizes on either side of their thresholds and compares the
 * results exactly. Where a test has a matching _data slot, Qt Test runs that slot first to build a
 * table of named rows, then calls the test once per row, and QFETCH looks values up by column
 * name. Names and types must therefore agree between the two slots. Expected rectangles are
 * written as x, y, width, height.
 */
#include "ui/theme/layout_geometry.h"

#include <QTest>

using namespace LayoutGeometry;
using OptRect = std::optional<QRect>;
// Lets addColumn and QFETCH carry an optional rectangle through Qt's meta-type system; an empty
// one stands for a window that gets no card.
Q_DECLARE_METATYPE(OptRect)

class TestLayoutGeometry : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void testWideScreenStartsAbove670_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("wide");
        // The comparison is strict, so 670 itself still counts as narrow.
        QTest::newRow("670 is a sheet") << 670 << false;
        QTest::newRow("671 is a dialog") << 671 << true;
        QTest::newRow("small") << 320 << false;
        QTest::newRow("large") << 1280 << true;
    }
    void testWideScreenStartsAbove670()
    {
        QFETCH(int, width);
        QFETCH(bool, wide);
        QCOMPARE(isWideScreen(width), wide);
    }

    void testDialogHeightLimit_data()
    {
        QTest::addColumn<int>("windowHeight");
        QTest::addColumn<int>("maxHeight");
        QTest::newRow("760 may use all of it") << 760 << 760;
        // The limit drops at the step: 761 - 260 = 501, although 760 allowed the full 760.
        QTest::newRow("761 keeps 260 free") << 761 << 501;
        QTest::newRow("1000") << 1000 << 740;
        QTest::newRow("300") << 300 << 300;
    }
    void testDialogHeightLimit()
    {
        QFETCH(int, windowHeight);
        QFETCH(int, maxHeight);
        QCOMPARE(dialogMaxHeight(windowHeight), maxHeight);
        // A tall content is cut to the limit and centred; a short one keeps its height.
        const QRect tall = centredDialogRect(QSize(1000, windowHeight), 5000);
        QCOMPARE(tall.height(), maxHeight);
        // For a 761 window the limit is 501, so the top is (761 - 501) / 2 = 130.
        QCOMPARE(tall.top(), (windowHeight - maxHeight) / 2);
        QCOMPARE(centredDialogRect(QSize(1000, windowHeight), 120).height(), qMin(120, maxHeight));
    }

    void testDialogIsAtMost400WideAndCentred()
    {
        // Width is capped at 400, giving left (1000 - 400) / 2 = 300 and top (700 - 200) / 2 =
        // 250. A keyboard of 300 leaves 400 of height, hence top (400 - 200) / 2 = 100 below.
        QCOMPARE(centredDialogRect(QSize(1000, 700), 200), QRect(300, 250, 400, 200));
        QCOMPARE(centredDialogRect(QSize(300, 700), 200).width(), 300);
        // An on-screen keyboard moves it into the room above.
        QCOMPARE(centredDialogRect(QSize(1000, 700), 200, 300), QRect(300, 100, 400, 200));
    }

    void testBottomSheetRestsOnTheBottomEdge()
    {
        // The top is 800 - 300 = 500; content of 5000 is cut to the window height, so the top
        // stops at 0.
        QCOMPARE(bottomSheetRect(QSize(600, 800), 300), QRect(0, 500, 600, 300));
        QCOMPARE(bottomSheetRect(QSize(600, 800), 5000), QRect(0, 0, 600, 800));
    }

    // The expected cards are a third of the window wide but at least 500, as high as they are wide
    // unless the room above the keyboard less 40 is smaller, and centred in that room. For
    // 2400x700 with a keyboard of 300, the room is 400, so the height is 360 and the top 20.
    void testResponsiveCard_data()
    {
        QTest::addColumn<QSize>("area");
        QTest::addColumn<int>("keyboard");
        QTest::addColumn<OptRect>("card");
        QTest::newRow("499 fills the window") << QSize(499, 800) << 0 << OptRect();
        QTest::newRow("500 is a 500 card") << QSize(500, 800) << 0 << OptRect(QRect(0, 150, 500, 500));
        QTest::newRow("2400x1000") << QSize(2400, 1000) << 0 << OptRect(QRect(800, 100, 800, 800));
        // A third of 1200 is 400, below the minimum, so the width is 500 and left is (1200 - 500)
        // / 2 = 350.
        QTest::newRow("1200x600") << QSize(1200, 600) << 0 << OptRect(QRect(350, 50, 500, 500));
        QTest::newRow("third of 1800") << QSize(1800, 1000) << 0 << OptRect(QRect(600, 200, 600, 600));
        QTest::newRow("keyboard 300 of 1500") << QSize(2400, 1500) << 300 << OptRect(QRect(800, 200, 800, 800));
        QTest::newRow("keyboard leaves little room") << QSize(2400, 700) << 300 << OptRect(QRect(800, 20, 800, 360));
        QTest::newRow("short window") << QSize(1500, 400) << 0 << OptRect(QRect(500, 20, 500, 360));
    }
    void testResponsiveCard()
    {
        QFETCH(QSize, area);
        QFETCH(int, keyboard);
        QFETCH(OptRect, card);
        QCOMPARE(responsiveCardRect(area, keyboard), card);
    }

    void testCardHeightAboveKeyboardIsAtMost1160()
    {
        // Wide enough for a tall card: the room above a 300 keyboard in 1500 leaves 1160.
        const std::optional<QRect> card = responsiveCardRect(QSize(2400, 1500), 300);
        // QVERIFY returns from the test on failure, so an empty optional is not dereferenced
        // below.
        QVERIFY(card);
        QVERIFY(card->height() <= 1160);
        QCOMPARE(card->top(), (1200 - card->height()) / 2);
    }

    void testContextMenuPlacement_data()
    {
        QTest::addColumn<QPoint>("requested");
        QTest::addColumn<int>("menuHeight");
        QTest::addColumn<QRect>("rect");
        QTest::addColumn<bool>("fills");
        QTest::newRow("fits") << QPoint(100, 100) << 200 << QRect(100, 100, 210, 200) << false;
        QTest::newRow("exactly fits") << QPoint(100, 400) << 200 << QRect(100, 400, 210, 200) << false;
        // 500 + 200 passes the bottom at 600, so the top becomes 600 - 200 = 400 while left stays.
        QTest::newRow("moved up to the bottom edge") << QPoint(100, 500) << 200 << QRect(100, 400, 210, 200) << false;
        // The flag turns on once the menu height reaches the window's 600. A 900 menu is cut to
        // 600, while a 599 one is just shifted to top 1.
        QTest::newRow("as tall as the window") << QPoint(100, 300) << 600 << QRect(100, 0, 210, 600) << true;
        QTest::newRow("taller than the window") << QPoint(100, 50) << 900 << QRect(100, 0, 210, 600) << true;
        QTest::newRow("just shorter than the window") << QPoint(100, 300) << 599 << QRect(100, 1, 210, 599) << false;
        // Left is clamped to 1000 - 210 = 790, where 210 is the menu width.
        QTest::newRow("near the right edge stays inside") << QPoint(950, 100) << 200 << QRect(790, 100, 210, 200) << false;
        QTest::newRow("left of the window") << QPoint(-20, 100) << 200 << QRect(0, 100, 210, 200) << false;
    }
    void testContextMenuPlacement()
    {
        QFETCH(QPoint, requested);
        QFETCH(int, menuHeight);
        QFETCH(QRect, rect);
        QFETCH(bool, fills);
        const ContextMenuPlacement placement = placeContextMenu(requested, menuHeight, QSize(1000, 600));
        QCOMPARE(placement.rect, rect);
        QCOMPARE(placement.fillsWindowHeight, fills);
    }

    void testToastForm_data()
    {
        QTest::addColumn<int>("windowWidth");
        QTest::addColumn<bool>("wide");
        // The threshold applies to what remains after 28 is taken off: 628 - 28 = 600 is wide, 599
        // is not.
        QTest::newRow("628 leaves 600") << 628 << true;
        QTest::newRow("627 leaves 599") << 627 << false;
        QTest::newRow("600 window") << 600 << false;
        QTest::newRow("1280") << 1280 << true;
    }
    void testToastForm()
    {
        QFETCH(int, windowWidth);
        QFETCH(bool, wide);
        QCOMPARE(toastIsWide(windowWidth), wide);
    }

    void testScaffoldBodyWidth_data()
    {
        QTest::addColumn<int>("available");
        QTest::addColumn<int>("body");
        QTest::newRow("400 full") << 400 << 400;
        QTest::newRow("500 full") << 500 << 500;
        QTest::newRow("501 column") << 501 << 500;
        QTest::newRow("800 column") << 800 << 500;
    }
    void testScaffoldBodyWidth()
    {
        QFETCH(int, available);
        QFETCH(int, body);
        QCOMPARE(responsiveScaffoldBodyWidth(available), body);
    }
};

QTEST_APPLESS_MAIN(TestLayoutGeometry)
#include "test_layout_geometry.moc"
