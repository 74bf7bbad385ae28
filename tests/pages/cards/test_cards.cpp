/*
 * Checks the tiles for lists and categories: how titles shrink, how the count rolls, how the blob
 * is shaped, which colours are used and what counts as a tap. The tests call the helper functions
 * directly or read values back from a card, rather than comparing pixels. Each one runs with a
 * fresh fixture and the light theme applied to the shared theme hub, from which fonts and colours
 * come. The rolling count is checked by setting the animation's time by hand, so nothing has to
 * wait for a second to pass.
 */
#include "ui/theme/app_theme.h"
#include "pages/cards/article_list_item_card.h"
#include "pages/cards/blob_shape.h"
#include "pages/cards/favourite_item_card.h"
#include "pages/cards/fitted_text.h"
#include "ui/theme/icon_font.h"
#include "ui/controls/rolling_counter.h"
#include "ui/ui_fixture.h"

#include <QFontMetrics>
#include <QTest>
#include <QTextLayout>
#include <QVariantAnimation>

namespace {

// Counts lines with QTextLayout, independently of fitText, so that the two can be compared. A word
// wider than the line is broken inside; otherwise breaks fall between words.
int wrappedLineCount(const QString &text, QFont font, int size, int width)
{
    font.setPixelSize(size);
    QTextLayout layout(text, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    int lines = 0;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        // The width decides how much text this line takes, so it has to be set before the next
        // line is created.
        line.setLineWidth(width);
        ++lines;
    }
    layout.endLayout();
    return lines;
}

// Turns a path into a list that can be compared element by element.
QList<QPainterPath::Element> elementsOf(const QPainterPath &path)
{
    QList<QPainterPath::Element> elements;
    for (int i = 0; i < path.elementCount(); ++i)
        elements.append(path.elementAt(i));
    return elements;
}

// Apart from the stamp and the name all fields are fixed, so a difference between two tiles must
// come from one of those.
Category category(qint64 colorUpdatedAt, const QString &name = QStringLiteral("读书"))
{
    Category c;
    c.uuid = QStringLiteral("c1");
    c.name = name;
    c.count = 3;
    c.color = 0xFF3F7F5F;
    c.colorUpdatedAt = colorUpdatedAt;
    return c;
}

} // namespace

class TestCards : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        m_ui = std::make_unique<UiFixture>();
        AppThemeHub::instance().apply(buildLightTheme(std::nullopt));
    }
    void cleanup() { m_ui.reset(); }

    // The title row is 36 high: whatever size the title takes, its lines stack within it and
    // never run into the count below.
    void testTitleShrinksBeforeItIsCut_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<int>("width");
        QTest::newRow("short") << QStringLiteral("全部") << 130;
        QTest::newRow("one line at 16") << QStringLiteral("稍后阅读") << 130;
        QTest::newRow("two lines shrink") << QStringLiteral("未整理的收藏文章") << 80;
        QTest::newRow("long chinese") << QStringLiteral("这是一个名字相当长的分类列表") << 80;
        QTest::newRow("wide card, long name") << QStringLiteral("一个很长很长的列表名字需要缩小字号才能放下") << 290;
        QTest::newRow("words shrink") << QStringLiteral("Reading list of the week") << 90;
        QTest::newRow("too long for 12") << QStringLiteral("这是一个名字非常非常非常非常非常非常长的分类列表名称") << 80;
    }
    void testTitleShrinksBeforeItIsCut()
    {
        QFETCH(QString, title);
        QFETCH(int, width);
        constexpr int kRowHeight = 36;
        const QFont font = currentTheme().font(16, QFont::Bold);
        // Whole lines that fit into the row, two at most. At a font height of 17 pixels 36 / 17
        // gives 2, at 19 it gives only 1, so a smaller size can gain a line as well as width.
        const auto linesThatFit = [&](int size) {
            QFont sized = font;
            sized.setPixelSize(size);
            return qMin(2, kRowHeight / QFontMetrics(sized).height());
        };
        // Sizes run from 16 down to 12, with at most two lines.
        const FittedText fitted = fitText(title, font, QSize(width, kRowHeight), 16, 12, 2);
        QVERIFY(fitted.pixelSize >= 12 && fitted.pixelSize <= 16);
        QVERIFY(!fitted.lines.isEmpty() && fitted.lines.size() <= 2);
        QFont shown = font;
        shown.setPixelSize(fitted.pixelSize);
        QVERIFY2(fitted.lines.size() * QFontMetrics(shown).height() <= kRowHeight, qPrintable(fitted.lines.join(u'|')));
        for (const QString &line : fitted.lines)
            QVERIFY2(QFontMetrics(shown).horizontalAdvance(line) <= width, qPrintable(line));
        // Each larger size was tried and did not fit.
        for (int larger = fitted.pixelSize + 1; larger <= 16; ++larger)
            QVERIFY(wrappedLineCount(title, font, larger, width) > linesThatFit(larger));
        // Cutting is allowed only when even the smallest size has too many lines, and a cut title
        // must then be shown at 12 and end in an ellipsis.
        const bool fitsAtTwelve = wrappedLineCount(title, font, 12, width) <= linesThatFit(12);
        QCOMPARE(fitted.elided, !fitsAtTwelve);
        if (fitted.elided) {
            QCOMPARE(fitted.pixelSize, 12);
            QVERIFY(fitted.lines.last().endsWith(QChar(0x2026)));
        } else {
            // Spaces are left out on both sides, since the one at a line break may be dropped when
            // the lines are split.
            QCOMPARE(fitted.lines.join(QString()).remove(QLatin1Char(' ')), QString(title).remove(QLatin1Char(' ')));
        }
    }

    void testDigitWheelsTurnLikeAnOdometer_data()
    {
        QTest::addColumn<qreal>("value");
        QTest::addColumn<int>("place");
        QTest::addColumn<qreal>("position");
        QTest::newRow("ones at 9") << 9.0 << 0 << 9.0;
        QTest::newRow("ones half way to 10") << 9.5 << 0 << 9.5;
        QTest::newRow("tens waits below 9") << 8.5 << 1 << 0.0;
        // A higher wheel moves only during the last unit before a carry: from 9 to 10 the tens go
        // from 0 to 1, so 9.5 gives 0.5 while 8.5 still gives 0.
        QTest::newRow("tens turns with the last step") << 9.5 << 1 << 0.5;
        QTest::newRow("tens at 10") << 10.0 << 1 << 1.0;
        // The position counts all whole tens and does not start over at ten: 123 gives 12, not 2.
        QTest::newRow("tens of 123") << 123.0 << 1 << 12.0;
        // 199.25 is a quarter into the last unit before 200, so the hundreds wheel stands at 1 +
        // 0.25.
        QTest::newRow("hundreds from 199 to 200") << 199.25 << 2 << 1.25;
    }
    void testDigitWheelsTurnLikeAnOdometer()
    {
        QFETCH(qreal, value);
        QFETCH(int, place);
        QFETCH(qreal, position);
        QCOMPARE(digitWheelPosition(value, place), position);
    }

    void testCountRollsOverOneSecond()
    {
        // Switched on explicitly, because setValue makes the count jump without animations, as the
        // next test shows.
        Preference::setBool(QStringLiteral("animationDisabled"), false);
        RollingCounter counter(9);
        counter.setValue(10);
        auto *roll = counter.findChild<QVariantAnimation *>();
        QVERIFY(roll);
        QCOMPARE(roll->duration(), 1000);
        // Sets the animation's clock by hand, which makes the values in between exact and the test
        // independent of the machine's speed.
        roll->setCurrentTime(0);
        QCOMPARE(counter.shownValue(), 9.0);
        roll->setCurrentTime(500);
        QCOMPARE(counter.shownValue(), 9.5); // constant speed
        roll->setCurrentTime(1000);
        QCOMPARE(counter.shownValue(), 10.0);
        QCOMPARE(counter.value(), qint64(10));
    }

    void testCountChangesAtOnceWithoutAnimations()
    {
        RollingCounter counter(9);
        counter.setValue(10);
        QCOMPARE(counter.shownValue(), 10.0);
        counter.setValue(-4); // never below zero
        QCOMPARE(counter.shownValue(), 0.0);
    }

    void testBlobIsSeededByTheColourStamp()
    {
        // The third argument is the seed. The same stamp must give the same shape on each call,
        // and a stamp larger by 1 already a different one.
        const QPainterPath first = blobPath(6, 7, 1'700'000'000'123, 120);
        QCOMPARE(elementsOf(blobPath(6, 7, 1'700'000'000'123, 120)), elementsOf(first));
        QVERIFY(elementsOf(blobPath(6, 7, 1'700'000'000'124, 120)) != elementsOf(first));
        // Every point lies between growth/10 of the half size and the half size from the centre.
        const QRectF box(0, 0, 120, 120);
        // Half a pixel of slack on each side allows for rounding.
        QVERIFY(box.adjusted(-0.5, -0.5, 0.5, 0.5).contains(first.boundingRect()));
        QVERIFY(first.contains(QPointF(60, 60)));
        // With 0.7 as the smallest share of the half size, points lie at least 42 from the centre.
        // That makes a width of about 84, less 1 as slack.
        QVERIFY(first.boundingRect().width() >= 2 * 60 * 0.7 - 1);
    }

    void testCategoryTileBlobFollowsColourChangesOnly()
    {
        FavouriteItemCard card(category(1000), false, {});
        const auto before = elementsOf(card.blob());
        // Another name with the same stamp must give the same blob, whether in a new card or by
        // setCategory on an existing one. Only the new stamp 2000 may change it.
        FavouriteItemCard sameColour(category(1000, QStringLiteral("别的名字")), false, {});
        QCOMPARE(elementsOf(sameColour.blob()), before);
        card.setCategory(category(1000, QStringLiteral("改了名字")));
        QCOMPARE(elementsOf(card.blob()), before);
        card.setCategory(category(2000));
        QVERIFY(elementsOf(card.blob()) != before);
    }

    void testSelectedCategoryBlobIsNearlyOpaque()
    {
        FavouriteItemCard selected(category(1), true, {});
        FavouriteItemCard plain(category(1), false, {});
        // The blob is white in both states and only its alpha differs: 228 of 255 is about 89
        // percent, 60 about 24.
        QCOMPARE(selected.blobColor(), QColor(255, 255, 255, 228));
        QCOMPARE(plain.blobColor(), QColor(255, 255, 255, 60));
        QCOMPARE(plain.textColor(), QColor(Qt::white));
    }

    void testStillCategoryColourKeepsHueAndSaturation_data()
    {
        QTest::addColumn<QColor>("colour");
        QTest::newRow("bright green") << QColor::fromRgba(0xFF40E080);
        // Its brightest channel is 0x30, a value of about 0.19, so this row shows that the value
        // is set to 0.3 and not merely capped there.
        QTest::newRow("dark red") << QColor::fromRgba(0xFF300808);
        // White has no hue and Qt reports -1 for it, before and after, so the comparison below
        // holds for it too.
        QTest::newRow("white") << QColor::fromRgba(0xFFFFFFFF);
        QTest::newRow("half transparent blue") << QColor::fromRgba(0x802060F0);
    }
    void testStillCategoryColourKeepsHueAndSaturation()
    {
        QFETCH(QColor, colour);
        QCOMPARE(favouriteCardColor(colour, false), colour);
        const QColor still = favouriteCardColor(colour, true);
        // Small tolerances are needed because converting between RGB and HSV rounds.
        QVERIFY(qAbs(still.valueF() - 0.3) < 1e-4);
        QVERIFY(qAbs(still.hsvHueF() - colour.hsvHueF()) < 1e-3);
        QVERIFY(qAbs(still.hsvSaturationF() - colour.hsvSaturationF()) < 1e-3);
        QCOMPARE(still.alpha(), colour.alpha());
    }

    void testListTileColours_data()
    {
        QTest::addColumn<bool>("selected");
        QTest::addColumn<QColor>("background");
        QTest::addColumn<QColor>("text");
        QTest::addColumn<QColor>("icon");
        // Data functions run before init, so the scheme is built here instead of being read from
        // the current theme. Both come from the same builder and therefore agree.
        const ColorScheme s = buildLightTheme(std::nullopt).scheme;
        QTest::newRow("selected") << true << withAlpha(s.primary, 200) << s.onPrimary << withAlpha(s.onPrimary, 180);
        QTest::newRow("not selected") << false << withAlpha(s.primary, 25) << s.primary << withAlpha(s.primary, 38);
    }
    void testListTileColours()
    {
        QFETCH(bool, selected);
        QFETCH(QColor, background);
        QFETCH(QColor, text);
        QFETCH(QColor, icon);
        ArticleListItemCard card(QStringLiteral("全部"), 12, Icons::kSearch, selected, {});
        QCOMPARE(card.backgroundColor(), background);
        QCOMPARE(card.textColor(), text);
        QCOMPARE(card.iconColor(), icon);
    }

    void testTapCallsTheTapAction()
    {
        int taps = 0;
        // The base page becomes the parent and deletes the card together with the fixture.
        auto *card = new ArticleListItemCard(QStringLiteral("全部"), 12, Icons::kSearch, false, {[&taps] { ++taps; }, {}},
                                             m_ui->nav->basePage());
        card->setGeometry(10, 10, 160, 74);
        card->show();
        QTest::mouseClick(card, Qt::LeftButton, {}, QPoint(80, 30));
        QCOMPARE(taps, 1);
        // A press that leaves the tile before it is released is no tap.
        QTest::mousePress(card, Qt::LeftButton, {}, QPoint(80, 30));
        // The position is relative to the card, which is 160 by 74, so 400, 400 lies well outside
        // it.
        QTest::mouseRelease(card, Qt::LeftButton, {}, QPoint(400, 400));
        QCOMPARE(taps, 1);
    }

private:
    std::unique_ptr<UiFixture> m_ui;
};

// Cards are widgets and need a full QApplication.
QTEST_MAIN(TestCards)
#include "test_cards.moc"
