#include "ui/controls/animated_icon_switcher.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/auto_change_theme_mode.h"
#include "ui/controls/back_icon_button.h"
#include "ui/overlays/bottom_sheet_dialog.h"
#include "ui/overlays/bottom_sheet_title_bar.h"
#include "ui/controls/circle_indicator.h"
#include "ui/controls/icon_button.h"
#include "ui/controls/icon_button_with_text.h"
#include "ui/theme/icon_font.h"
#include "ui/controls/listen_listenable.h"
#include "ui/overlays/modal_top_sheet.h"
#include "ui/controls/platform_adaptations.h"
#include "ui/controls/provider_helpers.h"
#include "ui/navigation/responsive_scaffold.h"
#include "ui/controls/rotating_widget.h"
#include "ui/navigation/route.h"
#include "ui/navigation/pelto_page_route.h"
#include "ui/controls/stateful_builder_with_init.h"
#include "prefs/theme_mode_provider.h"
#include "ui/manual_animation_driver.h"
#include "ui/ui_fixture.h"
#include "util/hash_set_notifier.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QVBoxLayout>
#include <QVariantAnimation>

#include <stdexcept>
#include <tuple>

namespace {

// A store of two values that notifies on every change of either.
class TwoValueStore : public QObject
{
    Q_OBJECT
public:
    int watched = 0;
    int other = 0;
    void setWatched(int v)
    {
        watched = v;
        Q_EMIT changed();
    }
    void setOther(int v)
    {
        other = v;
        Q_EMIT changed();
    }
Q_SIGNALS:
    void changed();
};

QImage render(QWidget *widget)
{
    QImage image(widget->size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    widget->render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

bool isInked(const QImage &image, int x, int y)
{
    return qAlpha(image.pixel(x, y)) > 128;
}

enum class Presenter { Page, Dialog, Menu, Sheet, TopSheet };

QCoro::Task<QVariant> open(Presenter presenter, Navigator *nav)
{
    const SheetContentBuilder content = [](QWidget *) { return new QLabel(QStringLiteral("内容")); };
    BottomSheetOptions options;
    switch (presenter) {
    case Presenter::Page:
        return nav->push(new PeltoPageRoute([](QWidget *) { return new QWidget; }));
    case Presenter::Menu:
        options.floatMenuPostion = QPoint(20, 20);
        [[fallthrough]];
    case Presenter::Dialog:
    case Presenter::Sheet:
        return BottomSheetDialog::show(nav, content, options);
    case Presenter::TopSheet:
        return showModalTopSheet(nav, new QLabel(QStringLiteral("顶部")));
    }
    Q_UNREACHABLE();
}

} // namespace

Q_DECLARE_METATYPE(Presenter)

class TestComponents : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Runs first: the flag is still unresolved in this process.
    void testResponsiveFlagMustBeResolvedAndResolvesTwice()
    {
        QVERIFY(!isUIVersionResolved());
        QVERIFY_THROWS_EXCEPTION(std::logic_error, useResponsiveUI());
        resolveUIVersion();
        resolveUIVersion(); // a second session open must not fail
        QVERIFY(useResponsiveUI());
    }

    void testThemeColours_data()
    {
        QTest::addColumn<bool>("dark");
        QTest::addColumn<QString>("role");
        QTest::addColumn<quint32>("argb");
        QTest::newRow("light primary") << false << QStringLiteral("primary") << 0xFF000000u;
        QTest::newRow("dark primary") << true << QStringLiteral("primary") << 0xFFC6C6C6u;
        QTest::newRow("light surface") << false << QStringLiteral("surface") << 0xFFFFFFFFu;
        QTest::newRow("dark surface") << true << QStringLiteral("surface") << 0xFF141313u;
        QTest::newRow("light group header") << false << QStringLiteral("tertiaryContainer") << 0xFFF4F4F4u;
        QTest::newRow("dark group header") << true << QStringLiteral("tertiaryContainer") << 0xFF202020u;
        QTest::newRow("light sheet barrier") << false << QStringLiteral("sheetBarrier") << 0x80000000u;
        QTest::newRow("dark sheet barrier") << true << QStringLiteral("sheetBarrier") << 0x39424242u;
        QTest::newRow("light divider") << false << QStringLiteral("divider") << 0x14000000u;
        QTest::newRow("dark divider") << true << QStringLiteral("divider") << 0x14FFFFFFu;
        QTest::newRow("light label large") << false << QStringLiteral("labelLarge") << 0xFF1976D2u;
        QTest::newRow("dark label large") << true << QStringLiteral("labelLarge") << 0xFF2196F3u;
        QTest::newRow("dark body small") << true << QStringLiteral("bodySmall") << 0xB2A0A0A8u;
        QTest::newRow("light body small keeps the base") << false << QStringLiteral("bodySmall") << 0x8A000000u;
        QTest::newRow("dark selection handle") << true << QStringLiteral("selectionHandle") << 0xAFE5E2E1u;
    }
    void testThemeColours()
    {
        QFETCH(bool, dark);
        QFETCH(QString, role);
        QFETCH(quint32, argb);
        const AppTheme theme = dark ? buildDarkTheme(std::nullopt) : buildLightTheme(std::nullopt);
        const QHash<QString, QColor> roles{{QStringLiteral("primary"), theme.scheme.primary},
                                           {QStringLiteral("surface"), theme.scheme.surface},
                                           {QStringLiteral("tertiaryContainer"), theme.scheme.tertiaryContainer},
                                           {QStringLiteral("sheetBarrier"), theme.sheetBarrier},
                                           {QStringLiteral("divider"), theme.divider},
                                           {QStringLiteral("labelLarge"), theme.text.labelLarge.color},
                                           {QStringLiteral("bodySmall"), theme.text.bodySmall.color},
                                           {QStringLiteral("selectionHandle"), theme.selectionHandle}};
        QCOMPARE(roles.value(role).rgba(), argb);
    }

    void testAppFontCanBeTurnedOff()
    {
        const QString appFamily = QStringLiteral("SourceHanSerifCN");
        for (const AppTheme &theme : {buildLightTheme(appFamily), buildDarkTheme(appFamily)})
            QCOMPARE(theme.fontFamilies().first(), appFamily);
        for (const AppTheme &theme : {buildLightTheme(std::nullopt), buildDarkTheme(std::nullopt)}) {
            QVERIFY(!theme.fontFamilies().contains(appFamily));
            QVERIFY(theme.fontFamilies().size() >= 2); // a CJK face always follows
        }
        QCOMPARE(buildLightTheme(appFamily).text.labelLarge.size, 15.0);
        QCOMPARE(buildLightTheme(appFamily).text.labelLarge.weight, int(QFont::Bold));
        QCOMPARE(pageTransitionsTheme(), PageTransition::FadeUpwards);
    }

    void testApplyingAThemeRepaintsTheApplication()
    {
        AppThemeHub::instance().apply(buildDarkTheme(std::nullopt));
        QCOMPARE(QApplication::palette().color(QPalette::Window).rgba(), 0xFF141313u);
        QVERIFY(qApp->styleSheet().contains(QStringLiteral("QToolTip")));
        AppThemeHub::instance().apply(buildLightTheme(std::nullopt));
        QCOMPARE(QApplication::palette().color(QPalette::Window).rgba(), 0xFFFFFFFFu);
    }

    void testIconFontHasTheGlyphs()
    {
        const QFontMetrics metrics(IconFont::font(24));
        for (char16_t glyph : {Icons::kArrowBack, Icons::kInfoOutline, Icons::kCheckCircleOutline, Icons::kWarningAmber,
                               Icons::kFormatIndentDecrease, Icons::kFormatIndentIncrease, Icons::kCheck})
            QVERIFY2(metrics.inFontUcs4(glyph), qPrintable(QString::number(glyph, 16)));
    }

    void testCircleIndicator_data()
    {
        QTest::addColumn<qreal>("value");
        QTest::addColumn<bool>("upperLeft");
        QTest::addColumn<bool>("upperRight");
        QTest::addColumn<bool>("lowerLeft");
        QTest::addColumn<bool>("lowerRight");
        QTest::newRow("0: outline only") << 0.0 << false << false << false << false;
        QTest::newRow("0.25: nine to twelve") << 0.25 << true << false << false << false;
        QTest::newRow("0.5: the left half") << 0.5 << true << false << true << false;
        QTest::newRow("1: a full disc") << 1.0 << true << true << true << true;
    }
    void testCircleIndicator()
    {
        QFETCH(qreal, value);
        QFETCH(bool, upperLeft);
        QFETCH(bool, upperRight);
        QFETCH(bool, lowerLeft);
        QFETCH(bool, lowerRight);
        CircleIndicator indicator(value, Qt::black);
        QCOMPARE(indicator.size(), QSize(12, 12));
        const QImage image = render(&indicator);
        QCOMPARE(isInked(image, 3, 3), upperLeft);
        QCOMPARE(isInked(image, 8, 3), upperRight);
        QCOMPARE(isInked(image, 3, 8), lowerLeft);
        QCOMPARE(isInked(image, 8, 8), lowerRight);
        QVERIFY(qAlpha(image.pixel(6, 0)) > 0); // the outline at twelve o'clock
    }

    void testIconSwitcherEndsOnTheNewestIcon()
    {
        UiFixture ui;
        ManualAnimationDriver driver;
        Preference::setBool(QStringLiteral("animationDisabled"), false);
        AnimatedIconSwitcher switcher(Icons::kCheck, 24, Qt::black);
        switcher.setIcon(Icons::kCheck);
        QVERIFY(!switcher.isSwitching());

        switcher.setIcon(Icons::kClose);
        QVERIFY(switcher.isSwitching());
        driver.advanceBy(50);
        QCOMPARE(switcher.shownIcon(), Icons::kCheck); // still shrinking away
        driver.advanceBy(60);
        QCOMPARE(switcher.shownIcon(), Icons::kClose); // growing back
        switcher.setIcon(Icons::kSync);                 // newer still, mid-switch
        for (int i = 0; i < 10; ++i)
            driver.advanceBy(50);
        QVERIFY(!switcher.isSwitching());
        QCOMPARE(switcher.shownIcon(), Icons::kSync);
        QCOMPARE(switcher.scale(), 1.0);

        // A change of size or colour alone shows at once.
        switcher.setIconSize(32);
        switcher.setColor(Qt::red);
        QVERIFY(!switcher.isSwitching());
    }

    void testRotatingIconGoesOnFromWhereItStopped()
    {
        ManualAnimationDriver driver;
        RotatingWidget icon(Icons::kSync, true);
        driver.advanceBy(250);
        QVERIFY(qAbs(icon.angle() - 90) < 1);
        icon.setRotating(false);
        driver.advanceBy(500);
        QVERIFY(qAbs(icon.angle() - 90) < 1);
        icon.setRotating(true);
        driver.advanceBy(250);
        QVERIFY(qAbs(icon.angle() - 180) < 1);
    }

    void testTransitionsTakeTheSettingsDuration_data()
    {
        QTest::addColumn<Presenter>("presenter");
        QTest::addColumn<bool>("animated");
        QTest::addColumn<int>("enterMs");
        QTest::addColumn<int>("exitMs");
        const std::tuple<const char *, Presenter, int, int> kinds[] = {
            {"page", Presenter::Page, 300, 300},
            {"dialog", Presenter::Dialog, 200, 200},
            {"context menu", Presenter::Menu, 200, 200},
            {"sheet", Presenter::Sheet, 250, 200},
            {"top sheet", Presenter::TopSheet, 300, 300},
        };
        for (const auto &[name, presenter, enterMs, exitMs] : kinds) {
            QTest::addRow("%s, animations on", name) << presenter << true << enterMs << exitMs;
            QTest::addRow("%s, animations off", name) << presenter << false << 0 << 0;
        }
    }
    void testTransitionsTakeTheSettingsDuration()
    {
        QFETCH(Presenter, presenter);
        QFETCH(bool, animated);
        QFETCH(int, enterMs);
        QFETCH(int, exitMs);
        UiFixture ui(QSize(presenter == Presenter::Sheet ? 600 : 1000, 800));
        ManualAnimationDriver driver;
        Preference::setBool(QStringLiteral("animationDisabled"), !animated);
        auto shown = open(presenter, ui.navigator());
        const QPointer<Route> route = ui.navigator()->topRoute();
        QVERIFY(route);
        if (animated) {
            driver.advanceBy(enterMs - 20);
            QVERIFY(!route->isSettled());
            driver.advanceBy(40);
        }
        QVERIFY(route->isSettled());

        route->pop();
        if (animated) {
            driver.advanceBy(exitMs - 20);
            QVERIFY(route && route->isVisible()); // still on its way out
            driver.advanceBy(40);
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!route);
        QVERIFY(isDone(shown));
    }

    void testResponsiveCardGlidesToItsNewPlace()
    {
        UiFixture ui(QSize(1200, 600));
        ManualAnimationDriver driver;
        Preference::setBool(QStringLiteral("animationDisabled"), false);
        auto *route = new PeltoPageRoute([](QWidget *) { return new QWidget; }, {.responsive = true});
        auto task = ui.navigator()->push(route);
        driver.advanceBy(400);
        QCOMPARE(route->page()->geometry(), QRect(350, 50, 500, 500));

        ui.navigator()->resize(2400, 1000);
        driver.advanceBy(90);
        const QRect midway = route->page()->geometry();
        QVERIFY(midway.left() > 350 && midway.left() < 800);
        QVERIFY(midway.width() > 500 && midway.width() < 800);
        driver.advanceBy(100);
        QCOMPARE(route->page()->geometry(), QRect(800, 100, 800, 800));
        route->pop();
        driver.advanceBy(400);
    }

    void testSheetTitleRow_data()
    {
        QTest::addColumn<int>("actions");
        QTest::addColumn<int>("height"); // -1: the title's line plus 12 above and below
        QTest::newRow("title only") << 0 << -1;
        QTest::newRow("with actions") << 2 << 56;
    }
    void testSheetTitleRow()
    {
        QFETCH(int, actions);
        QFETCH(int, height);
        QList<QWidget *> buttons;
        for (int i = 0; i < actions; ++i)
            buttons.append(new IconButton(Icons::kSettings, QStringLiteral("设置")));
        QWidget sheet;
        auto *column = new QVBoxLayout(&sheet);
        column->setContentsMargins(0, 0, 0, 0);
        auto *bar = new BottomSheetTitleBar(QStringLiteral("选择字体"), 12, buttons);
        column->addWidget(bar);
        column->addStretch();
        sheet.resize(400, 300);
        sheet.show();
        QVERIFY(QTest::qWaitForWindowExposed(&sheet));
        const int lineHeight = QFontMetrics(currentTheme().font(16, QFont::Bold)).height();
        QCOMPARE(bar->height(), height < 0 ? lineHeight + 24 : height);
        QCOMPARE(bar->width(), 400);
        if (actions) {
            // The actions sit together at the right end.
            QVERIFY(buttons.last()->mapTo(bar, QPoint(buttons.last()->width(), 0)).x() > 390);
            QCOMPARE(buttons.last()->mapTo(bar, QPoint()).x() - buttons.first()->mapTo(bar, QPoint()).x(),
                     buttons.first()->width() * (actions - 1));
        }
    }

    void testHashSetNotifierTellsEveryRequest()
    {
        HashSetNotifier<QString> links;
        QSignalSpy changed(&links, &ChangeNotifier::changed);
        links.add(QStringLiteral("https://a.b"));
        links.add(QStringLiteral("https://a.b"));
        QCOMPARE(changed.size(), 2);
        QCOMPARE(links.length(), 1);
        QVERIFY(links.contains(QStringLiteral("https://a.b")));
        links.remove(QStringLiteral("https://c.d"));
        QCOMPARE(changed.size(), 3);
        links.remove(QStringLiteral("https://a.b"));
        QCOMPARE(links.length(), 0);
        QVERIFY(!links.contains(QStringLiteral("https://a.b")));
    }

    void testSelectProviderRebuildsOnlyForItsValue()
    {
        TwoValueStore store;
        ProviderScope *scope = selectProvider(
            &store, [](QWidget *, TwoValueStore *s) { return s->watched; },
            [](QWidget *, int value, QWidget *) { return new QLabel(QString::number(value)); });
        std::unique_ptr<ProviderScope> owner(scope);
        QCOMPARE(scope->buildCount(), 1);
        store.setOther(5);
        QCOMPARE(scope->buildCount(), 1);
        store.setWatched(7);
        QCOMPARE(scope->buildCount(), 2);
        QCOMPARE(qobject_cast<QLabel *>(scope->built())->text(), QStringLiteral("7"));
        store.setWatched(7);
        QCOMPARE(scope->buildCount(), 2);
    }

    void testConsumeProviderKeepsTheSteadyPart()
    {
        TwoValueStore store;
        auto *steady = new QLabel(QStringLiteral("不变"));
        QPointer<QLabel> guard(steady);
        ProviderScope *scope = consumeProvider(
            &store,
            [](QWidget *, TwoValueStore *s, QWidget *child) {
                auto *box = new QWidget;
                auto *column = new QVBoxLayout(box);
                column->addWidget(new QLabel(QString::number(s->other)));
                column->addWidget(child);
                return box;
            },
            steady);
        std::unique_ptr<ProviderScope> owner(scope);
        store.setOther(1);
        store.setOther(2);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(scope->buildCount(), 3);
        QVERIFY(guard);
        QVERIFY(scope->built()->isAncestorOf(steady));
        // The store is only lent: the scope going away leaves it alone.
        owner.reset();
        store.setOther(3);
    }

    void testStartHookRunsOnceBeforeTheFirstBuild()
    {
        QStringList calls;
        StatefulBuilderWithInit view(
            [&calls](QWidget *, const StatefulBuilderWithInit::SetState &) {
                calls.append(QStringLiteral("build"));
                return new QWidget;
            },
            [&calls](QWidget *) { calls.append(QStringLiteral("start")); });
        view.setState([] {});
        view.setState([] {});
        QCOMPARE(calls, (QStringList{QStringLiteral("start"), QStringLiteral("build"), QStringLiteral("build"),
                                     QStringLiteral("build")}));
    }

    void testListenerFollowsItsValue()
    {
        QVariantAnimation first;
        QVariantAnimation second;
        int heard = 0;
        auto holder = std::make_unique<ListenListenable>(new QWidget, &first, [&heard] { ++heard; });
        Q_EMIT first.valueChanged(1);
        QCOMPARE(heard, 1);
        holder->setValue(&second);
        Q_EMIT first.valueChanged(2);
        Q_EMIT second.valueChanged(2);
        QCOMPARE(heard, 2);
        holder.reset();
        Q_EMIT second.valueChanged(3);
        QCOMPARE(heard, 2);
    }

    void testResponsiveScaffoldBody_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<QRect>("body");
        QTest::newRow("400 full width") << 400 << QRect(0, 56, 400, 544);
        QTest::newRow("800 centred column") << 800 << QRect(150, 56, 500, 544);
    }
    void testResponsiveScaffoldBody()
    {
        QFETCH(int, width);
        QFETCH(QRect, body);
        auto *bar = new QWidget;
        bar->setFixedHeight(56);
        ResponsiveScaffold page(bar, new QWidget);
        page.resize(width, 600);
        page.show();
        QCOMPARE(page.body()->geometry(), body);
    }

    void testBackIconButtonForm_data()
    {
        QTest::addColumn<int>("windowWidth");
        QTest::addColumn<bool>("expanded");
        QTest::addColumn<bool>("wide");
        QTest::newRow("670 back arrow") << 670 << true << false;
        QTest::newRow("671 collapse") << 671 << true << true;
        QTest::newRow("671 expand") << 671 << false << true;
    }
    void testBackIconButtonForm()
    {
        QFETCH(int, windowWidth);
        QFETCH(bool, expanded);
        QFETCH(bool, wide);
        QWidget window;
        window.resize(windowWidth, 600);
        int pressed = 0;
        auto *button = new BackIconButton([&pressed] { ++pressed; }, expanded, Qt::black, QStringLiteral("隐藏侧栏"), &window);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QCOMPARE(button->isWideForm(), wide);
        QWidget *shown = button->shownButton();
        QVERIFY(shown->isVisible());
        if (wide)
            QVERIFY(qobject_cast<IconButtonWithText *>(shown));
        else
            QCOMPARE(qobject_cast<IconButton *>(shown)->icon(), Icons::kArrowBack);
        QTest::mouseClick(shown, Qt::LeftButton);
        QCOMPARE(pressed, 1);
        // The form follows the window.
        window.resize(wide ? 600 : 1000, 600);
        QCOMPARE(button->isWideForm(), !wide);
        QVERIFY(button->shownButton()->isVisible());
    }

    void testIconButtonWithTextColours()
    {
        const AppTheme &theme = currentTheme();
        IconButtonWithText disabled(Icons::kPalette, QStringLiteral("回收中"), {});
        QVERIFY(!disabled.isEnabled());
        QCOMPARE(disabled.effectiveColor(), theme.disabled);
        IconButtonWithText::Options plain;
        plain.onPressed = [] {};
        QCOMPARE(IconButtonWithText(Icons::kPublic, QStringLiteral("原网页"), plain).effectiveColor(), theme.scheme.primary);
        IconButtonWithText::Options red = plain;
        red.color = QColor::fromRgba(0xFFC62828);
        red.semanticLabel = QStringLiteral("回收文章");
        IconButtonWithText recycle(Icons::kSearch, QStringLiteral("回收文章"), red);
        QCOMPARE(recycle.effectiveColor(), red.color);
        QCOMPARE(recycle.accessibleName(), QStringLiteral("回收文章"));
        QCOMPARE(disabled.cursor().shape(), Qt::ForbiddenCursor);
        QCOMPARE(recycle.cursor().shape(), Qt::PointingHandCursor);

        // A click runs the action once.
        int presses = 0;
        IconButtonWithText::Options counting;
        counting.onPressed = [&presses] { ++presses; };
        IconButtonWithText counted(Icons::kPublic, QStringLiteral("原网页"), counting);
        counted.resize(counted.sizeHint());
        QTest::mouseClick(&counted, Qt::LeftButton);
        QCOMPARE(presses, 1);
    }

    // A row wider than its area: dragging it with the mouse scrolls it, a plain click still
    // reaches the button under the pointer.
    void testRowScrollsWhenDraggedWithTheMouse()
    {
        UiFixture ui;
        auto *row = new QWidget;
        auto *layout = new QHBoxLayout(row);
        QPushButton *first = nullptr;
        for (int i = 0; i < 10; ++i) {
            auto *button = new QPushButton(QStringLiteral("主题 %1").arg(i));
            button->setFixedWidth(100);
            layout->addWidget(button);
            if (!first)
                first = button;
        }
        QScrollArea *area = fixWindowsHorizontalScrollView(row, ui.nav->basePage());
        area->setGeometry(0, 0, 300, 80);
        area->show();
        QVERIFY(QTest::qWaitForWindowExposed(area->window()));
        QScrollBar *bar = area->horizontalScrollBar();
        QVERIFY(bar->maximum() > 600);
        QCOMPARE(row->height(), area->viewport()->height());

        QSignalSpy clicked(first, &QPushButton::clicked);
        QTest::mouseClick(first, Qt::LeftButton, {}, QPoint(50, 15));
        QTRY_COMPARE(clicked.size(), 1);
        QCOMPARE(bar->value(), 0);

        QWidget *viewport = area->viewport();
        QTest::mousePress(viewport, Qt::LeftButton, {}, QPoint(280, 40));
        // The scroller moves the content on its frame timer: the drag takes real time.
        for (int x = 270; x >= 30; x -= 10) {
            QTest::mouseMove(viewport, QPoint(x, 40), 10);
            QTest::qWait(16);
        }
        QTest::mouseRelease(viewport, Qt::LeftButton, {}, QPoint(30, 40), 10);
        QTRY_VERIFY2(bar->value() >= 150, qPrintable(QString::number(bar->value())));
        QCOMPARE(clicked.size(), 1); // the drag clicked nothing
    }

    void testSystemBarsFollowTheThemeMode()
    {
        UiFixture ui;
        bool platformDark = false;
        ThemeModeProvider::setPlatformBrightnessSource([&platformDark] { return platformDark; });
        ThemeModeProvider::instance()->followSystem();
        AutoChangeThemeMode wrapper(new QWidget);
        QVERIFY(!wrapper.style().lightStatusBarIcons);
        QSignalSpy changed(&wrapper, &AutoChangeThemeMode::styleChanged);
        platformDark = true;
        ThemeModeProvider::instance()->didChangePlatformBrightness();
        QCOMPARE(changed.size(), 1);
        QVERIFY(wrapper.style().lightStatusBarIcons);
        QCOMPARE(wrapper.style().navigationBarColor, currentTheme().scheme.surface);
        ThemeModeProvider::instance()->lightMode();
        QVERIFY(!wrapper.style().lightStatusBarIcons);
        ThemeModeProvider::setPlatformBrightnessSource({});
    }
};

QTEST_MAIN(TestComponents)
#include "test_components.moc"
