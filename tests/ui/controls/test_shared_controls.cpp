/*
 * Checks three helpers shared by the controls: the wrapping layout, the press-and-hold detector
 * and the table of app glyphs. The layout tests use boxes of fixed size, so heights and positions
 * can be worked out by hand. The hold tests use a short hold of 30 ms and wait 60 ms where nothing
 * may fire.
 */
#include "ui/controls/flow_layout.h"
#include "ui/controls/press_and_hold.h"
#include "ui/theme/icon_font.h"

#include <QPushButton>
#include <QSet>
#include <QSignalSpy>
#include <QTest>

namespace {
QWidget *fixedBox(QWidget *parent, int width, int height)
{
    auto *box = new QWidget(parent);
    box->setFixedSize(width, height);
    return box;
}
} // namespace

class TestSharedControls : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void testFlowLayoutWrapsWhenTheRowIsFull()
    {
        QWidget host;
        auto *flow = new FlowLayout(&host, 10, 6);
        QList<QWidget *> boxes;
        for (int i = 0; i < 3; ++i) {
            boxes << fixedBox(&host, 50, 20);
            flow->addWidget(boxes.last());
        }
        // 50 + 10 + 50 fits in 110; the third box starts a second row.
        QCOMPARE(flow->heightForWidth(110), 20 + 6 + 20);
        // Three boxes and two gaps, 150 + 20, fill 170 exactly, so an exact fit must not wrap.
        QCOMPARE(flow->heightForWidth(170), 20);
        flow->setGeometry(QRect(0, 0, 110, 100));
        QCOMPARE(boxes[1]->geometry().topLeft(), QPoint(60, 0));
        QCOMPARE(boxes[2]->geometry().topLeft(), QPoint(0, 26));
        // A box wider than the whole row is narrowed to it instead of leaving an empty row.
        QCOMPARE(flow->heightForWidth(40), 20 * 3 + 6 * 2);
    }

    void testFlowLayoutSkipsHiddenItemsAndClears()
    {
        QWidget host;
        auto *flow = new FlowLayout(&host, 10, 6);
        QWidget *hidden = fixedBox(&host, 50, 20);
        flow->addWidget(fixedBox(&host, 50, 20));
        flow->addWidget(hidden);
        flow->addWidget(fixedBox(&host, 50, 20));
        host.show();
        hidden->hide();
        // Without the hidden box, 50 + 10 + 50 fits one row; counting it would give 46.
        QCOMPARE(flow->heightForWidth(110), 20);
        QPointer<QWidget> watched = hidden;
        flow->clear();
        QCOMPARE(flow->count(), 0);
        // No events run in between, so clear() has to delete the widgets at once.
        QVERIFY(watched.isNull());
        QCOMPARE(flow->heightForWidth(110), 0);
    }

    void testHoldFiresOnceAndSwallowsTheClick()
    {
        QPushButton button(QStringLiteral("回收站"));
        button.show();
        auto *hold = PressAndHold::attach(&button, 30);
        QSignalSpy held(hold, &PressAndHold::held);
        QSignalSpy clicked(&button, &QPushButton::clicked);
        QTest::mousePress(&button, Qt::LeftButton, {}, QPoint(5, 5));
        QTRY_COMPARE(held.count(), 1);
        QCOMPARE(held.first().first().toPoint(), QPoint(5, 5));
        QTest::mouseRelease(&button, Qt::LeftButton, {}, QPoint(5, 5));
        QCOMPARE(clicked.count(), 0);
        QVERIFY(!button.isDown());

        // The next short press is a plain click again.
        QTest::mouseClick(&button, Qt::LeftButton, {}, QPoint(5, 5));
        QCOMPARE(clicked.count(), 1);
        // Twice the hold time: a timer left running by the short press would have fired by now.
        QTest::qWait(60);
        QCOMPARE(held.count(), 1);
    }

    void testMovingAwayCancelsTheHold()
    {
        QPushButton button(QStringLiteral("回收站"));
        button.resize(200, 40);
        button.show();
        auto *hold = PressAndHold::attach(&button, 30);
        QSignalSpy held(hold, &PressAndHold::held);
        QTest::mousePress(&button, Qt::LeftButton, {}, QPoint(5, 5));
        // 75 pixels away yet still inside the 200 wide button, so the movement itself must cancel
        // the hold.
        QTest::mouseMove(&button, QPoint(80, 5));
        QTest::qWait(60);
        QCOMPARE(held.count(), 0);
        QTest::mouseRelease(&button, Qt::LeftButton, {}, QPoint(80, 5));
    }

    void testAppGlyphsNeverDrawTheirOwnCodePoint()
    {
        QSet<char16_t> drawn;
        for (const AppGlyphs::Mapping &m : AppGlyphs::kTable) {
            QVERIFY(m.material != 0);
            QVERIFY(char32_t(m.material) != m.appCodePoint);
            drawn.insert(m.material);
        }
        // A set drops duplicates, so the sizes match only if no two entries share a glyph.
        QCOMPARE(drawn.size(), int(std::size(AppGlyphs::kTable)));
        QCOMPARE(IconFont::appGlyph(AppGlyphs::kFavouritedLink), IconFont::glyph(Icons::kLink));
        // A code point that has no mapping gives an empty string, not a wrong glyph.
        QVERIFY(IconFont::appGlyph(0xE800).isEmpty());
    }
};

QTEST_MAIN(TestSharedControls)
#include "test_shared_controls.moc"
