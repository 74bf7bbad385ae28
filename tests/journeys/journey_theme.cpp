#include "reader_journey.h"

#include "main/main_layout.h"
#include "main/pelto_app_drawer.h"
#include "ui/controls/list_tile.h"
#include "ui/theme/app_theme.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QTextDocument>

#include <algorithm>
#include <cmath>

using namespace ReaderJourney;

namespace {

double relativeLuminance(QRgb rgb)
{
    const auto channel = [](int value) {
        const double c = value / 255.0;
        return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(qRed(rgb)) + 0.7152 * channel(qGreen(rgb)) + 0.0722 * channel(qBlue(rgb));
}

double contrastRatio(QRgb a, QRgb b)
{
    const double la = relativeLuminance(a);
    const double lb = relativeLuminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The text a widget shows as text; empty for pictures, icons and empty fields.
QString shownText(const QWidget *widget)
{
    if (const auto *label = qobject_cast<const QLabel *>(widget)) {
        if (Qt::mightBeRichText(label->text()) && label->textFormat() != Qt::PlainText) {
            QTextDocument document;
            document.setHtml(label->text());
            return document.toPlainText();
        }
        return label->text();
    }
    if (const auto *button = qobject_cast<const QAbstractButton *>(widget))
        return button->text();
    if (const auto *field = qobject_cast<const QLineEdit *>(widget))
        return field->text();
    return {};
}

// Nothing else lies over the widget's centre: neither a barrier nor a sheet.
bool uncovered(QWidget *window, QWidget *widget, QRect area)
{
    QWidget *hit = window->childAt(area.center());
    return hit && (hit == widget || widget->isAncestorOf(hit) || hit->isAncestorOf(widget));
}

// How far the text stands out from its background as painted: the background is the area's
// commonest colour, the text's colour the strongest of the pixels that differ from it (past
// the softest tenth, the edges the smoothing leaves).
double paintedContrast(const QImage &area)
{
    QHash<QRgb, int> counts;
    for (int y = 0; y < area.height(); ++y)
        for (int x = 0; x < area.width(); ++x)
            ++counts[area.pixel(x, y) | 0xff000000];
    QRgb background = 0;
    int most = -1;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        if (it.value() > most) {
            most = it.value();
            background = it.key();
        }
    }
    QList<double> ratios;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        const double ratio = contrastRatio(it.key(), background);
        if (ratio > 1.05)
            ratios.append(QList<double>(it.value(), ratio));
    }
    if (ratios.isEmpty())
        return 1;
    std::sort(ratios.begin(), ratios.end());
    return ratios.at(qsizetype(ratios.size() * 0.9));
}

// Every shown, uncovered text of the window whose colour stands out less than 3 : 1; checked
// counts the texts looked at.
QStringList unreadableTexts(QWidget *window, int *checked = nullptr)
{
    const QImage shot = window->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const qreal ratio = shot.devicePixelRatio();
    QStringList faults;
    for (QWidget *widget : window->findChildren<QWidget *>()) {
        if (!widget->isVisible())
            continue;
        const QString text = shownText(widget).simplified();
        if (text.isEmpty())
            continue;
        const QRect seen = widget->visibleRegion().boundingRect();
        if (seen.width() < 6 || seen.height() < 6)
            continue;
        const QRect area = QRect(widget->mapTo(window, seen.topLeft()), seen.size()) & window->rect();
        if (area.width() < 6 || area.height() < 6 || !uncovered(window, widget, area))
            continue;
        const QRect pixels(area.topLeft() * ratio, area.size() * ratio);
        if (checked)
            ++*checked;
        const double contrast = paintedContrast(shot.copy(pixels));
        if (contrast < 3)
            faults << QStringLiteral("%1 \"%2\" %3:1").arg(QString::fromLatin1(widget->metaObject()->className()), text.left(30)).arg(contrast, 0, 'f', 2);
    }
    // Rows an item view paints itself: each whole row in view.
    for (QAbstractItemView *view : window->findChildren<QAbstractItemView *>()) {
        if (!view->isVisible() || !view->model())
            continue;
        for (int row = 0; row < view->model()->rowCount(); ++row) {
            const QModelIndex index = view->model()->index(row, 0);
            const QRect rect = view->visualRect(index);
            if (!view->viewport()->rect().contains(rect) || rect.height() < 12)
                continue;
            const QRect area(view->viewport()->mapTo(window, rect.topLeft()), rect.size());
            if (!uncovered(window, view->viewport(), area))
                continue;
            if (checked)
                ++*checked;
            const double contrast = paintedContrast(shot.copy(QRect(area.topLeft() * ratio, area.size() * ratio)));
            if (contrast < 3)
                faults << QStringLiteral("%1 row %2 %3:1").arg(QString::fromLatin1(view->metaObject()->className())).arg(row).arg(contrast, 0, 'f', 2);
        }
    }
    return faults;
}

QWidget *tileWith(const QString &title)
{
    for (int pass = 0; pass < 3; ++pass)
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    QWidget *tile = shownWith(title);
    for (QWidget *w = tile; w; w = w->parentWidget()) {
        if (qobject_cast<ListTile *>(w)) {
            tile = w;
            break;
        }
    }
    for (QWidget *w = tile; w; w = w->parentWidget()) {
        if (auto *scroll = qobject_cast<QScrollArea *>(w)) {
            scroll->ensureWidgetVisible(tile);
            break;
        }
    }
    return tile;
}

// The reader fixture with a mark and its note, for the all-marks list.
void fillWithAMark(const QString &file)
{
    fillDatabase(file);
    SessionDb::initDatabase(file);
    SessionDb::handle().execute(QStringLiteral("INSERT INTO mark_note (uuid, articleUUID, text, note, style, createdAt) VALUES "
                                               "('mark-1', 'unread-1', '山路弯弯，溪水在石头间流过', '记下这条小径', 'yellow', 1798600000000)"));
    SessionDb::close();
}

bool drawerShown()
{
    for (QWidget *widget : QApplication::allWidgets()) {
        if (qobject_cast<PeltoAppDrawer *>(widget) && widget->isVisible())
            return true;
    }
    return false;
}

} // namespace

// The theme changed while the program runs, with the main window, the reader and the drawer
// open: after every change each text on the screen stands out from what it is painted on.
class JourneyTheme : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { AppLaunch::nameApplication(); }

    void testEveryTextStaysReadableAcrossLiveSwitches()
    {
        Journey journey(QStringLiteral("theme"));
        journey.startReturning(&fillWithAMark);
        RootWindow *window = journey.window();
        window->resize(1280, 800);
        ArticleListView *view = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((view = listOf(window)) && view->listModel()->rowCount() > 3, 20000);
        // The left column's tip cards are among what must stay readable.
        QTRY_VERIFY(window->findChild<QWidget *>(QStringLiteral("tipCard")) && window->findChild<QWidget *>(QStringLiteral("tipCard"))->isVisible());
        tapRow(view, kFirst);
        auto *column = window->findChild<ReaderColumn *>();
        QTRY_VERIFY_WITH_TIMEOUT(column->reader() && shows(column->reader(), kFirst), 30000);
        int checked = 0;
        QStringList before = unreadableTexts(window, &checked);
        QVERIFY2(before.isEmpty(), qPrintable(before.join(u"; ")));
        // The three columns' texts: the lists, the rows, the tip cards and the reader's tools.
        QVERIFY2(checked > 25, qPrintable(QString::number(checked)));

        const auto openThemeChoices = [window] {
            if (!drawerShown()) {
                press(window->findChild<QWidget *>(QStringLiteral("drawerAvatar")));
                QTRY_VERIFY(drawerShown());
            }
            if (!shownWith(QStringLiteral("深色调"))) {
                if (!shownWith(QStringLiteral("主题背景")))
                    QVERIFY(press(tileWith(QStringLiteral("应用界面"))));
                QVERIFY(press(tileWith(QStringLiteral("主题背景"))));
            }
            QTRY_VERIFY(shownWith(QStringLiteral("深色调")));
        };

        const struct
        {
            QString choice;
            bool dark;
        } switches[] = {{QStringLiteral("深色调"), true}, {QStringLiteral("浅色调"), false}};
        for (const auto &step : switches) {
            openThemeChoices();
            QVERIFY(press(tileWith(step.choice)));
            QTRY_COMPARE(currentTheme().isDark(), step.dark);
            QTest::qWait(100);
            journey.snapshot(step.choice + QStringLiteral("-drawer"));
            checked = 0;
            QStringList faults = unreadableTexts(window, &checked);
            QVERIFY2(faults.isEmpty(), qPrintable(step.choice + QStringLiteral(", drawer open: ") + faults.join(u"; ")));
            QVERIFY2(checked > 10, qPrintable(QString::number(checked)));

            QTest::keyClick(QApplication::activeWindow(), Qt::Key_Escape);
            QTRY_VERIFY(!drawerShown());
            QTest::qWait(100);
            journey.snapshot(step.choice + QStringLiteral("-main-window"));
            faults = unreadableTexts(window);
            QVERIFY2(faults.isEmpty(), qPrintable(step.choice + QStringLiteral(", main window: ") + faults.join(u"; ")));

            // The all-marks list: its cards, made in the other tone the first time round, stay.
            QVERIFY(press(shownWith(QStringLiteral("标注"))));
            QTRY_VERIFY(shownContaining(QStringLiteral("记下这条小径")));
            QTest::qWait(100);
            journey.snapshot(step.choice + QStringLiteral("-marks"));
            faults = unreadableTexts(window);
            QVERIFY2(faults.isEmpty(), qPrintable(step.choice + QStringLiteral(", marks: ") + faults.join(u"; ")));
            QVERIFY(press(shownWith(QStringLiteral("全部"))));
            QTRY_VERIFY(!shownContaining(QStringLiteral("记下这条小径")));
        }
        journey.quit();
    }
};

QTEST_MAIN(JourneyTheme)
#include "journey_theme.moc"
