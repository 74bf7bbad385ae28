/*
 * Checks the overlays and pages that are pushed on a Navigator: where they are placed, what closes
 * them and which result they hand back. Most tests call a presenter, take the new route from
 * topRoute(), act on it with synthetic input and then read the returned task with isDone() and
 * resultOf(). A route closed without a value yields an invalid QVariant, false or a ConfirmResult,
 * depending on the presenter. The task is kept in a local while its route is open, and the checks
 * rely on closing being immediate unless a test uses QTRY_VERIFY. Paired _data slots supply the
 * rows, often on both sides of a size limit.
 */
#include "ui/theme/app_theme.h"
#include "ui/overlays/blocking_loading_dialog.h"
#include "ui/overlays/bottom_menu.h"
#include "ui/overlays/bottom_sheet_dialog.h"
#include "ui/overlays/context_menu.h"
#include "ui/overlays/dialogs.h"
#include "ui/overlays/message_tip_dialog.h"
#include "store/providers/message_tip_store.h"
#include "ui/overlays/modal_routes.h"
#include "ui/overlays/modal_top_sheet.h"
#include "ui/navigation/page_with_loading.h"
#include "ui/navigation/pelto_app_bar.h"
#include "ui/navigation/pelto_page_route.h"
#include "ui/navigation/route.h"
#include "ui/controls/text_button.h"
#include "ui/ui_fixture.h"
#include "db/session_database.h"
#include "util/logger.h"

#include <QApplication>
#include <QCoroSignal>
#include <QFile>
#include <QMouseEvent>
#include <QPushButton>
#include <QSignalSpy>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

#include <stdexcept>

// Lets the enum travel in a QVariant, which the test table needs for its columns and QFETCH for
// reading them back.
Q_DECLARE_METATYPE(ConfirmResult)

namespace QTest {
// QCOMPARE picks up this specialisation and prints the result's name when a comparison fails,
// instead of giving no value at all.
template<>
char *toString(const ConfirmResult &result)
{
    // QTest releases the returned string with delete[], so it must be a fresh copy from qstrdup()
    // and not a pointer into the temporary byte array, which is gone after this statement.
    return qstrdup(confirmResultText(result).toUtf8().constData());
}
} // namespace QTest

namespace {

enum class DialogKind { Confirm, Ternary, Note };
enum class BackRequest { Escape, AltLeft, MouseBack };

QWidget *fixedHeightContent(int height)
{
    auto *content = new QWidget;
    content->setFixedHeight(height);
    return content;
}

// The height is captured by value because the builder is called after this function has returned.
// Each call makes a new widget.
SheetContentBuilder contentOfHeight(int height)
{
    return [height](QWidget *) { return fixedHeightContent(height); };
}

// Finds the first button under the route whose text equals the label exactly. Returns null when
// there is none, so a caller that clicks the result must know the label is there.
TextButton *buttonLabelled(Route *route, const QString &label)
{
    for (TextButton *button : route->findChildren<TextButton *>()) {
        if (button->text() == label)
            return button;
    }
    return nullptr;
}

// Clicks a corner of the route that its page leaves free.
void tapBarrier(Route *route)
{
    const QRect page = route->page()->geometry();
    // The upper left corner is used unless the page covers it. A top sheet covering 1000 by 120
    // takes (2, 2), so in an 800 pixel high route the click goes to (2, 797). If the page fills
    // the route, both corners are covered and the click tests that nothing closes.
    const QPoint corner = page.contains(QPoint(2, 2)) ? QPoint(2, route->height() - 3) : QPoint(2, 2);
    QTest::mouseClick(route, Qt::LeftButton, {}, corner);
}

// Clicks the window where the widget is, so the click goes to whatever is on top there.
void clickOnScreen(QWidget *widget)
{
    // QTest delivers a click on a widget straight to that widget, even when another one covers it.
    // Going through the window handle makes Qt look up the topmost widget first. The window must
    // already be shown, or it has no handle.
    QWidget *window = widget->window();
    QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {}, widget->mapTo(window, widget->rect().center()));
}

// Sends one of the three ways to go back. Keys go to the window, as they would from a keyboard,
// while the mouse button goes to a widget.
void sendBack(Navigator *nav, BackRequest request)
{
    switch (request) {
    case BackRequest::Escape:
        QTest::keyClick(nav->window(), Qt::Key_Escape);
        break;
    case BackRequest::AltLeft:
        QTest::keyClick(nav->window(), Qt::Key_Left, Qt::AltModifier);
        break;
    case BackRequest::MouseBack: {
        // A route lies above the base page and would get the real press, so it is the target when
        // there is one; otherwise the navigator itself is.
        QWidget *target = nav->topRoute() ? static_cast<QWidget *>(nav->topRoute()) : nav;
        QTest::mousePress(target, Qt::BackButton, {}, QPoint(3, 3));
        QTest::mouseRelease(target, Qt::BackButton, {}, QPoint(3, 3));
        break;
    }
    }
}

// A job that runs until the test lets it finish, recording what it saw when it began.
struct ControlledJob : QObject
{
    Q_OBJECT
public:
    // Set as soon as the presenter calls the job, which lets a test tell a dialog that is merely
    // shown from one whose job is running.
    bool started = false;
    // What the job found at its very first step, kept because the dialog may be gone by the time
    // the test looks.
    bool dialogWasVisible = false;
    // Emitting the signal resumes the coroutine that awaits it. Nothing is remembered, so a call
    // made before the job has reached its wait has no effect.
    void finish() { Q_EMIT release(); }
Q_SIGNALS:
    void release();
};

// The job given to the blocking dialog. A QCoro task runs at once up to its first suspension, so
// the two flags describe the moment of the call. After the release it either returns or throws,
// according to fail.
QCoro::Task<> waitForRelease(ControlledJob *job, QWidget *dialog, bool fail)
{
    job->started = true;
    // A null dialog counts as not visible, so the test fails on its check and not on a crash.
    job->dialogWasVisible = dialog && dialog->isVisible();
    co_await qCoro(job, &ControlledJob::release);
    if (fail)
        throw std::runtime_error("disk full");
}

} // namespace

// The macro specialises a template in the global namespace, so it has to stand outside the unnamed
// namespace that holds the enum.
Q_DECLARE_METATYPE(DialogKind)
Q_DECLARE_METATYPE(BackRequest)

class TestPresenters : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void testBarrierTap_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<DialogKind>("kind");
        QTest::addColumn<bool>("dismissible");
        for (int width : {1000, 600}) {
            // Matches the limit the presenters use: 1000 gives a dialog and 600 a sheet. It serves
            // the row name only; the test itself reads just the width.
            const QByteArray form = width > 670 ? QByteArrayLiteral("dialog") : QByteArrayLiteral("sheet");
            QTest::addRow("%s %s", form.constData(), "confirm") << width << DialogKind::Confirm << true;
            QTest::addRow("%s %s", form.constData(), "ternary") << width << DialogKind::Ternary << true;
            QTest::addRow("%s %s", form.constData(), "note") << width << DialogKind::Note << true;
            QTest::addRow("%s %s", form.constData(), "confirm not dismissible") << width << DialogKind::Confirm << false;
            QTest::addRow("%s %s", form.constData(), "ternary not dismissible") << width << DialogKind::Ternary << false;
        }
    }
    void testBarrierTap()
    {
        QFETCH(int, width);
        QFETCH(DialogKind, kind);
        QFETCH(bool, dismissible);
        UiFixture ui(QSize(width, 800));
        Navigator *nav = ui.navigator();

        // The presenters return tasks of different types, so there is one holder for each type and
        // exactly one is filled. The code below uses boolTask as the test for which one it is.
        std::optional<QCoro::Task<bool>> boolTask;
        std::optional<QCoro::Task<ConfirmResult>> ternaryTask;
        if (kind == DialogKind::Confirm) {
            ConfirmDialogOptions options;
            options.content = QStringLiteral("确定吗？");
            options.isDismissible = dismissible;
            boolTask = showConfirmDialog(nav, QStringLiteral("标题"), options);
        } else if (kind == DialogKind::Ternary) {
            TernaryConfirmOptions options;
            options.isDismissible = dismissible;
            options.midBtnText = QStringLiteral("中间");
            ternaryTask = showTernaryConfirmDialog(nav, QStringLiteral("取消"), QStringLiteral("确定"), QStringLiteral("内容"),
                                                   QStringLiteral("标题"), options);
        } else {
            boolTask = showNoteDialog(nav, QStringLiteral("内容"), QStringLiteral("标题"));
        }
        Route *route = nav->topRoute();
        QVERIFY(route);
        tapBarrier(route);

        // The tap must have changed nothing. The dialog is then closed by its cancel button, so
        // that the checks after this block hold for both kinds of row.
        if (!dismissible) {
            QCOMPARE(nav->topRoute(), route);
            QVERIFY(boolTask ? !isDone(*boolTask) : !isDone(*ternaryTask));
            QTest::mouseClick(buttonLabelled(route, QStringLiteral("取消")), Qt::LeftButton);
        }
        QVERIFY(!nav->topRoute());
        if (boolTask) {
            QVERIFY(isDone(*boolTask));
            QCOMPARE(resultOf(*boolTask), false);
        } else {
            QVERIFY(isDone(*ternaryTask));
            // The three-way dialog tells the two ways out apart: a tap outside gives DragClose,
            // the cancel button gives Cancel. The two-way dialogs report false for either.
            QCOMPARE(resultOf(*ternaryTask), dismissible ? ConfirmResult::DragClose : ConfirmResult::Cancel);
        }
    }

    void testButtonsGiveTheirResult_data()
    {
        QTest::addColumn<QString>("label");
        QTest::addColumn<ConfirmResult>("result");
        QTest::newRow("cancel") << QStringLiteral("不了") << ConfirmResult::Cancel;
        QTest::newRow("middle") << QStringLiteral("仅本篇") << ConfirmResult::Middle;
        QTest::newRow("confirm") << QStringLiteral("好的") << ConfirmResult::Confirm;
    }
    void testButtonsGiveTheirResult()
    {
        QFETCH(QString, label);
        QFETCH(ConfirmResult, result);
        UiFixture ui;
        TernaryConfirmOptions options;
        options.midBtnText = QStringLiteral("仅本篇");
        auto ternary = showTernaryConfirmDialog(ui.navigator(), QStringLiteral("不了"), QStringLiteral("好的"), QStringLiteral("内容"),
                                                QStringLiteral("标题"), options);
        Route *route = ui.navigator()->topRoute();
        // Cancel, middle, confirm from left to right, sharing the row equally.
        const QList<TextButton *> buttons = route->findChildren<TextButton *>();
        // findChildren() returns siblings in the order they were added, so the comparison of x
        // below also fixes that this order is the one seen on screen.
        QCOMPARE(buttons.size(), 3);
        QVERIFY(buttons[0]->x() < buttons[1]->x() && buttons[1]->x() < buttons[2]->x());
        // The outer two are compared, and the middle one is left out because a width that doesn't
        // divide by three leaves a spare pixel somewhere.
        QCOMPARE(buttons[0]->width(), buttons[2]->width());
        QTest::mouseClick(buttonLabelled(route, label), Qt::LeftButton);
        QCOMPARE(resultOf(ternary), result);

        ConfirmDialogOptions confirmOptions;
        confirmOptions.content = QStringLiteral("确定吗？");
        auto confirm = showConfirmDialog(ui.navigator(), QStringLiteral("标题"), confirmOptions);
        QTest::mouseClick(buttonLabelled(ui.navigator()->topRoute(), QStringLiteral("确定")), Qt::LeftButton);
        QCOMPARE(resultOf(confirm), true);
        QVERIFY(confirmResultText(result).startsWith(QStringLiteral("ConfirmResult.")));

        auto note = showNoteDialog(ui.navigator(), QStringLiteral("内容"), QStringLiteral("标题"));
        QTest::mouseClick(buttonLabelled(ui.navigator()->topRoute(), QStringLiteral("朕知道了")), Qt::LeftButton);
        // A note has nothing to agree to, so even its own button gives false, the same as a tap
        // outside.
        QCOMPARE(resultOf(note), false);
    }

    void testUsageHint_data()
    {
        QTest::addColumn<QString>("choice");
        QTest::addColumn<bool>("comesAgain");
        QTest::newRow("不再提示") << QStringLiteral("不再提示") << false;
        QTest::newRow("下次提示我") << QStringLiteral("下次提示我") << true;
    }
    void testUsageHint()
    {
        QFETCH(QString, choice);
        QFETCH(bool, comesAgain);
        // A width of 600 makes the hint a bottom sheet, the form in which a drag bar would be
        // possible at all.
        UiFixture ui(QSize(600, 800));
        SessionDb::initDatabase(ui.env.filePath(QStringLiteral("pelto.db.db")));
        MessageTipStore::instance()->load();
        const QString hint = QStringLiteral("reader.textSearch.splitBySpace");
        MessageTipOptions options;
        options.content = QStringLiteral("用空格分开多个关键词");
        auto shown = showMessageTipDialog(ui.navigator(), hint, QStringLiteral("多关键词搜索"), options);
        Route *route = ui.navigator()->topRoute();
        QVERIFY(route);
        auto *frame = qobject_cast<BottomSheetDialog *>(route->page());
        // Without a drag bar the sheet offers no grip, in line with the rule that one of the two
        // buttons has to be chosen.
        QVERIFY(!frame->dragBar());
        tapBarrier(route); // only the two buttons close it
        QCOMPARE(ui.navigator()->topRoute(), route);
        QTest::mouseClick(buttonLabelled(route, choice), Qt::LeftButton);
        // True says that the hint was shown, not which button was pressed; both rows expect it
        // here.
        QCOMPARE(resultOf(shown), true);

        // Asks again under the same key. After the choice not to be reminded, no route appears and
        // the task is finished with false at once; after the other choice the hint opens again and
        // yields true.
        auto again = showMessageTipDialog(ui.navigator(), hint, QStringLiteral("多关键词搜索"), options);
        QCOMPARE(ui.navigator()->topRoute() != nullptr, comesAgain);
        if (comesAgain)
            ui.navigator()->topRoute()->pop();
        QCOMPARE(resultOf(again), comesAgain);
        SessionDb::close();
    }

    void testFormFollowsWindowWidth_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("enableDrag");
        QTest::addColumn<bool>("menuPosition");
        QTest::addColumn<QString>("expected");
        // The limit is 670: that width still gets a sheet, and 671 gets a dialog or, when a
        // position is given, a menu. The last row proves that a position alone doesn't make a menu
        // in a narrow window.
        QTest::newRow("670 sheet") << 670 << true << false << QStringLiteral("sheet+drag");
        QTest::newRow("670 sheet without drag") << 670 << false << false << QStringLiteral("sheet");
        QTest::newRow("671 dialog") << 671 << true << false << QStringLiteral("dialog");
        QTest::newRow("671 menu position") << 671 << true << true << QStringLiteral("menu");
        QTest::newRow("670 menu position ignored") << 670 << true << true << QStringLiteral("sheet+drag");
    }
    void testFormFollowsWindowWidth()
    {
        QFETCH(int, width);
        QFETCH(bool, enableDrag);
        QFETCH(bool, menuPosition);
        QFETCH(QString, expected);
        UiFixture ui(QSize(width, 800));
        BottomSheetOptions options;
        options.title = QStringLiteral("排序");
        options.enableDrag = enableDrag;
        if (menuPosition)
            options.floatMenuPostion = QPoint(100, 100);
        auto task = BottomSheetDialog::show(ui.navigator(), contentOfHeight(100), options);
        Route *route = ui.navigator()->topRoute();
        QVERIFY(route);
        // Stays empty if the page is neither a menu nor a sheet frame, which then fails the
        // comparison with a readable value.
        QString form;
        if (qobject_cast<ContextMenu *>(route->page()))
            form = QStringLiteral("menu");
        else if (auto *frame = qobject_cast<BottomSheetDialog *>(route->page()))
            form = frame->form() == BottomSheetDialog::Form::Sheet
                       ? (frame->dragBar() ? QStringLiteral("sheet+drag") : QStringLiteral("sheet"))
                       : QStringLiteral("dialog");
        QCOMPARE(form, expected);
        if (form != QStringLiteral("menu")) {
            // The title comes with the sheet, also when a menu position was ignored.
            auto *frame = qobject_cast<BottomSheetDialog *>(route->page());
            QVERIFY(frame->titleBar());
        }
        // Popped with a value that no widget here could produce, to show that the presenter passes
        // it on unchanged.
        route->pop(42);
        QCOMPARE(resultOf(task), QVariant(42));
    }

    // On a dark window a shadow cannot be seen: a dialog's panel is outlined there, not in light.
    void testFloatingPanelsAreOutlinedInTheDark_data()
    {
        QTest::addColumn<bool>("dark");
        QTest::newRow("dark") << true;
        QTest::newRow("light") << false;
    }
    void testFloatingPanelsAreOutlinedInTheDark()
    {
        QFETCH(bool, dark);
        // The theme is put in place before the fixture and the dialog exist, so nothing has to be
        // recoloured afterwards.
        AppThemeHub::instance().apply(dark ? buildDarkTheme(std::nullopt) : buildLightTheme(std::nullopt));
        UiFixture ui(QSize(1000, 800));
        auto task = BottomSheetDialog::show(ui.navigator(), contentOfHeight(200));
        Route *route = ui.navigator()->topRoute();
        QVERIFY(route);
        const QRect panel = route->page()->geometry();
        // The whole navigator is grabbed, not the page alone, so the pixel coordinates of the
        // picture are those of the page's geometry within it.
        const QImage shot = ui.navigator()->grab().toImage();
        // Both samples lie at half height, well away from the corners. One is on the panel's
        // outermost column, where an outline would be, the other 4 pixels further in on the plain
        // background.
        const QColor leftEdge = shot.pixelColor(panel.left(), panel.center().y());
        const QColor inside = shot.pixelColor(panel.left() + 4, panel.center().y());
        QCOMPARE(inside, currentTheme().sheetBackground);
        QCOMPARE(leftEdge, dark ? currentTheme().floatingEdge : currentTheme().sheetBackground);
        route->pop();
        QVERIFY(isDone(task));
        // The theme is shared by the whole process, so light is put back for the tests that
        // follow.
        AppThemeHub::instance().apply(buildLightTheme(std::nullopt));
    }

    void testDialogHeightLimit_data()
    {
        QTest::addColumn<int>("windowHeight");
        QTest::addColumn<int>("maxHeight");
        // A single pixel decides: in a window 760 high the dialog may use the full height, and at
        // 761 the limit drops to 501.
        QTest::newRow("760") << 760 << 760;
        QTest::newRow("761") << 761 << 501;
    }
    void testDialogHeightLimit()
    {
        QFETCH(int, windowHeight);
        QFETCH(int, maxHeight);
        UiFixture ui(QSize(1000, windowHeight));
        // Far taller than either limit, so the height measured below is the limit itself and not
        // that of the content.
        auto task = BottomSheetDialog::show(ui.navigator(), contentOfHeight(3000));
        Route *route = ui.navigator()->topRoute();
        QCOMPARE(route->page()->height(), maxHeight);
        QCOMPARE(route->page()->width(), 400);
        // Too tall for the room: the content scrolls inside the frame.
        QVERIFY(route->page()->findChild<QScrollArea *>());
        route->pop();
        QVERIFY(!resultOf(task).isValid());
    }

    void testShortDialogKeepsItsHeight()
    {
        UiFixture ui(QSize(1000, 800));
        BottomSheetOptions options;
        options.scrollView = false;
        auto task = BottomSheetDialog::show(ui.navigator(), contentOfHeight(120), options);
        Route *route = ui.navigator()->topRoute();
        // The content plus the 6-pixel bottom inset, centred.
        QCOMPARE(route->page()->geometry(), QRect(300, (800 - 126) / 2, 400, 126));
        QVERIFY(!route->page()->findChild<QScrollArea *>());
        route->pop();
    }

    void testSheetDrag_data()
    {
        QTest::addColumn<bool>("enableDrag");
        QTest::addColumn<int>("distance");
        QTest::addColumn<bool>("closes");
        // The distance that closes a sheet lies somewhere between 60 and 150 for content this
        // high; the rows keep clear of it on both sides. The last row repeats the long drag with
        // dragging switched off.
        QTest::newRow("far") << true << 150 << true;
        QTest::newRow("short") << true << 60 << false;
        QTest::newRow("drag off") << false << 150 << false;
    }
    void testSheetDrag()
    {
        QFETCH(bool, enableDrag);
        QFETCH(int, distance);
        QFETCH(bool, closes);
        UiFixture ui(QSize(600, 800));
        BottomSheetOptions options;
        options.enableDrag = enableDrag;
        auto task = BottomSheetDialog::show(ui.navigator(), contentOfHeight(200), options);
        Route *route = ui.navigator()->topRoute();
        QWidget *frame = route->page();
        const QRect resting = frame->geometry();
        // QRect::bottom() is top + height - 1, so 799 means the sheet touches the lower edge of an
        // 800 pixel window.
        QCOMPARE(resting.bottom(), 799);
        // Three pixels under the top edge of the frame, in the middle, where a user would take
        // hold of it.
        const QPoint grip(frame->width() / 2, 3);
        QTest::mousePress(frame, Qt::LeftButton, {}, grip);
        // Built by hand so that the event looks like a real drag: no button changed, but the left
        // one is held. A move without a held button would not count as dragging.
        QMouseEvent move(QEvent::MouseMove, QPointF(grip + QPoint(0, distance)), frame->mapToGlobal(QPointF(grip + QPoint(0, distance))),
                         Qt::NoButton, Qt::LeftButton, {});
        QApplication::sendEvent(frame, &move);
        QTest::mouseRelease(frame, Qt::LeftButton, {}, grip + QPoint(0, distance));
        QCOMPARE(ui.navigator()->topRoute() == nullptr, closes);
        if (closes) {
            QVERIFY(!resultOf(task).isValid());
        } else {
            // The short and the refused drag must leave no trace, so the exact resting geometry is
            // expected again.
            QCOMPARE(frame->geometry(), resting); // settled back
            route->pop();
        }
    }

    void testBackRequestsAskTheVeto_data()
    {
        QTest::addColumn<BackRequest>("request");
        QTest::newRow("Esc") << BackRequest::Escape;
        QTest::newRow("Alt+Left") << BackRequest::AltLeft;
        QTest::newRow("mouse Back") << BackRequest::MouseBack;
    }
    void testBackRequestsAskTheVeto()
    {
        QFETCH(BackRequest, request);
        UiFixture ui;
        Navigator *nav = ui.navigator();
        auto *route = new Route;
        route->setPage(new QWidget);
        bool mayLeave = false;
        QObject owner;
        // The veto reads mayLeave through a reference, so changing the variable later changes the
        // answer without registering anew. It returns true to allow leaving.
        route->addPopVeto(&owner, [&mayLeave] { return mayLeave; });
        auto task = nav->push(route);

        // The refused request must leave both the route and its unfinished task untouched; the
        // same request is sent again once leaving is allowed.
        sendBack(nav, request);
        QCOMPARE(nav->topRoute(), route);
        QVERIFY(!isDone(task));

        mayLeave = true;
        sendBack(nav, request);
        QVERIFY(!nav->topRoute());
        QVERIFY(!resultOf(task).isValid());
    }

    void testContextOutsideEveryStackUsesItsWindowsNavigator()
    {
        // The usual fixture is not used, because this window needs a second child beside the
        // navigator. The preferences are therefore prepared by hand, with animations off so that
        // results are immediate.
        TestEnv env;
        Preference::init();
        Preference::setBool(QStringLiteral("animationDisabled"), true);
        QWidget window;
        window.resize(1000, 800);
        auto *nav = new Navigator(&window);
        nav->resize(1000, 800);
        nav->setBasePage(new QWidget);
        auto *sidebar = new QWidget(&window); // a sibling of the page stack
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        ConfirmDialogOptions options;
        options.content = QStringLiteral("内容");
        // The sidebar has no navigator among its parents, so the presenter has to find the one
        // that lives in the same window.
        auto asked = showConfirmDialog(sidebar, QStringLiteral("标题"), options);
        QVERIFY(nav->topRoute());
        nav->topRoute()->pop();
        QCOMPARE(resultOf(asked), false);

        QWidget lonely; // no page stack anywhere: nothing to show, and nothing breaks
        auto nowhere = showConfirmDialog(&lonely, QStringLiteral("标题"), options);
        // The task has to be finished already. If it stayed open, code that awaits the answer
        // would hang.
        QVERIFY(isDone(nowhere));
        QCOMPARE(resultOf(nowhere), false);
    }

    void testVetoEndsWithItsOwner()
    {
        UiFixture ui;
        auto *route = new Route;
        route->setPage(new QWidget);
        auto *owner = new QObject;
        route->addPopVeto(owner, [] { return false; });
        auto task = ui.navigator()->push(route);
        // The route refuses as long as the owner lives. Deleting the owner is the sole change
        // before the second attempt, so the veto must have gone with it.
        QVERIFY(!route->maybePop());
        delete owner;
        QVERIFY(route->maybePop());
    }

    void testBackGoesToTheInnermostStack()
    {
        UiFixture ui;
        Navigator *root = ui.navigator();
        auto *inner = new Navigator;
        inner->setBasePage(new QWidget);
        // The second navigator becomes the page under the root's routes, which gives two stacks,
        // one inside the other.
        root->setBasePage(inner);
        auto *innerRoute = new Route;
        innerRoute->setPage(new QWidget);
        auto innerTask = inner->push(innerRoute);

        // The root's own route comes first; then the nested stack's.
        auto *rootRoute = new Route;
        rootRoute->setPage(new QWidget);
        auto rootTask = root->push(rootRoute);
        sendBack(root, BackRequest::Escape);
        QVERIFY(!root->topRoute());
        QCOMPARE(inner->topRoute(), innerRoute);
        // The same key now reaches the inner stack, because the root has no route left to close.
        sendBack(root, BackRequest::Escape);
        QVERIFY(!inner->topRoute());
        QVERIFY(isDone(innerTask) && isDone(rootTask));
    }

    void testContextMenuPlacement_data()
    {
        QTest::addColumn<QPoint>("position");
        QTest::addColumn<int>("contentHeight");
        QTest::addColumn<QRect>("panel");
        QTest::addColumn<bool>("scrolls");
        QTest::newRow("fits") << QPoint(100, 100) << 200 << QRect(100, 100, 210, 200) << false;
        // The panel is 210 wide and as high as its content. From y 700 a height of 200 would end
        // at 900, so it moves up to 600; from x 950 it would end at 1160, so it moves left to 790.
        // Content of 1200 gets the full 800 from y 0 and scrolls.
        QTest::newRow("near the bottom moves up") << QPoint(100, 700) << 200 << QRect(100, 600, 210, 200) << false;
        QTest::newRow("near the right edge") << QPoint(950, 100) << 200 << QRect(790, 100, 210, 200) << false;
        QTest::newRow("taller than the window") << QPoint(100, 100) << 1200 << QRect(100, 0, 210, 800) << true;
    }
    void testContextMenuPlacement()
    {
        QFETCH(QPoint, position);
        QFETCH(int, contentHeight);
        QFETCH(QRect, panel);
        QFETCH(bool, scrolls);
        UiFixture ui(QSize(1000, 800));
        BottomSheetOptions options;
        options.floatMenuPostion = position;
        auto task = BottomSheetDialog::show(ui.navigator(), contentOfHeight(contentHeight), options);
        auto *menu = qobject_cast<ContextMenu *>(ui.navigator()->topRoute()->page());
        QVERIFY(menu);
        QCOMPARE(menu->panel()->geometry(), panel);
        QCOMPARE(menu->fillsWindowHeight(), scrolls);
        QCOMPARE(menu->panel()->findChild<QScrollArea *>() != nullptr, scrolls);
        // No row places the panel at the left edge, so the tapped corner lies beside it and the
        // menu closes without a value.
        tapBarrier(ui.navigator()->topRoute());
        QVERIFY(!resultOf(task).isValid());
    }

    void testResizingClosesTheContextMenuOnce()
    {
        UiFixture ui(QSize(1000, 800));
        BottomSheetOptions options;
        options.floatMenuPostion = QPoint(10, 10);
        auto task = BottomSheetDialog::show(ui.navigator(), contentOfHeight(100), options);
        auto *other = new Route;
        other->setPage(new QWidget);
        // Two sizes in a row, as while a window edge is dragged. Each could ask for the menu to
        // close, which must happen just once.
        ui.navigator()->resize(900, 800);
        ui.navigator()->resize(800, 800);
        // Waits on the event loop, so the test allows the menu to close a little after the resize.
        QTRY_VERIFY(isDone(task));
        QVERIFY(!resultOf(task).isValid());
        // Only the menu went, however many sizes passed.
        auto otherTask = ui.navigator()->push(other);
        // A close request left over from the menu, or a handler still listening, would hit the new
        // route now. Events are processed so that such a request would get its chance before the
        // check.
        ui.navigator()->resize(700, 800);
        QCoreApplication::processEvents();
        QCOMPARE(ui.navigator()->topRoute(), other);
    }

    void testResponsiveCard_data()
    {
        QTest::addColumn<QSize>("window");
        QTest::addColumn<QRect>("page");
        QTest::addColumn<bool>("barrierDismissible");
        QTest::newRow("499 fills") << QSize(499, 800) << QRect(0, 0, 499, 800) << true;
        // 500 is the first width that gives a card. It is 500 by 500 and centred: y is (800 - 500)
        // / 2 = 150, and in 1200 by 600 the corner is at 350, 50.
        QTest::newRow("500 card") << QSize(500, 800) << QRect(0, 150, 500, 500) << true;
        QTest::newRow("1200x600") << QSize(1200, 600) << QRect(350, 50, 500, 500) << true;
        QTest::newRow("1200x600 kept") << QSize(1200, 600) << QRect(350, 50, 500, 500) << false;
    }
    void testResponsiveCard()
    {
        QFETCH(QSize, window);
        QFETCH(QRect, page);
        QFETCH(bool, barrierDismissible);
        UiFixture ui(window);
        auto *route = new PeltoPageRoute([](QWidget *) { return new QLabel(QStringLiteral("页面")); },
                                         {.barrierDismissible = barrierDismissible, .responsive = true});
        auto task = ui.navigator()->push(route);
        QCOMPARE(route->page()->geometry(), page);
        // A page of the window's size is not a card, so the expected geometry alone tells which
        // form is meant.
        QCOMPARE(route->showsCard(), page.size() != window);
        tapBarrier(route);
        const bool beside = page.size() != window;
        // A tap closes the route if two things hold: there is room beside the page, and the
        // barrier was allowed to dismiss. The full page at 499 fails the first, the row marked
        // kept fails the second.
        QCOMPARE(isDone(task), beside && barrierDismissible);
        if (!isDone(task))
            route->pop();
    }

    void testCardFollowsTheWindow()
    {
        UiFixture ui(QSize(1200, 600));
        auto *route = new PeltoPageRoute([](QWidget *) { return new QWidget; }, {.responsive = true});
        auto task = ui.navigator()->push(route);
        ui.navigator()->resize(2400, 1000);
        // The card grows with a large window, here to 800 by 800, centred at (2400 - 800) / 2 =
        // 800 and (1000 - 800) / 2 = 100. The next resize goes below 500, and the open page must
        // switch to the full form.
        QCOMPARE(route->page()->geometry(), QRect(800, 100, 800, 800));
        ui.navigator()->resize(499, 800);
        QCOMPARE(route->page()->geometry(), QRect(0, 0, 499, 800));
        QVERIFY(!route->showsCard());
        route->pop();
    }

    void testPlainPageFillsAndBarrierIsCovered()
    {
        UiFixture ui(QSize(1200, 600));
        // Not responsive, so the page covers the route at this width too. A dismissible barrier
        // then changes nothing, as no part of it can be reached.
        auto *route = new PeltoPageRoute([](QWidget *) { return new QWidget; }, {.barrierDismissible = true});
        auto task = ui.navigator()->push(route);
        QCOMPARE(route->page()->geometry(), QRect(0, 0, 1200, 600));
        QVERIFY(!route->showsCard());
        route->pop(QStringLiteral("done"));
        QCOMPARE(resultOf(task), QVariant(QStringLiteral("done")));
    }

    void testAppBar()
    {
        UiFixture ui;
        // Default options give no leading button, yet the bar keeps its height of 56.
        PeltoAppBar empty({});
        QCOMPARE(empty.sizeHint().height(), 56);
        QVERIFY(!empty.leading());

        auto *route = new PeltoPageRoute([](QWidget *) {
            auto *page = new QWidget;
            auto *column = new QVBoxLayout(page);
            column->addWidget(new PeltoAppBar({QStringLiteral("设置"), nullptr, nullptr, true}));
            return page;
        });
        auto task = ui.navigator()->push(route);
        auto *bar = route->findChild<PeltoAppBar *>();
        QVERIFY(bar && bar->leading());
        QCOMPARE(bar->leading()->toolTip(), QStringLiteral("返回上一页"));
        // The bar was given no handler for going back, so the button has to find the route it sits
        // in and pop that one.
        QTest::mouseClick(qobject_cast<QAbstractButton *>(bar->leading()), Qt::LeftButton);
        QVERIFY(isDone(task));
        QVERIFY(!resultOf(task).isValid());
    }

    void testBottomMenu()
    {
        UiFixture ui(QSize(600, 800));
        const QList<BottomMenuEntry> entries{{QStringLiteral("1.0x"), 1.0, true}, {QStringLiteral("1.5x"), 1.5, false}};
        auto chosen = showBottomMenu(ui.navigator(), entries);
        Route *route = ui.navigator()->topRoute();
        auto *frame = qobject_cast<BottomSheetDialog *>(route->page());
        QVERIFY(frame && frame->titleBar());
        // The search starts at the content and not at the frame, so a button in the title bar
        // would not be counted as a menu line.
        const QList<QAbstractButton *> lines = frame->content()->findChildren<QAbstractButton *>();
        QCOMPARE(lines.size(), 2);
        QTest::mouseClick(lines[1], Qt::LeftButton);
        // The answer is the value of the second entry, not its label or its position.
        QCOMPARE(resultOf(chosen), QVariant(1.5));

        auto dismissed = showBottomMenu(ui.navigator(), entries);
        tapBarrier(ui.navigator()->topRoute());
        QVERIFY(!resultOf(dismissed).isValid());
    }

    void testTopSheet()
    {
        UiFixture ui(QSize(1000, 800));
        auto *content = fixedHeightContent(120);
        auto sheet = showModalTopSheet(ui.navigator(), content);
        Route *route = ui.navigator()->topRoute();
        // The sheet takes the full width and the height of its content, from the top edge down.
        // Its page covers the upper corner, so the tap that follows lands near the bottom.
        QCOMPARE(route->page()->geometry(), QRect(0, 0, 1000, 120));
        tapBarrier(route);
        QVERIFY(!ui.navigator()->topRoute());
        QVERIFY(!resultOf(sheet).isValid());
    }

    void testPageWithLoadingRefusesBack_data()
    {
        QTest::addColumn<bool>("loading");
        QTest::addColumn<bool>("ignoreBack");
        QTest::addColumn<bool>("leaves");
        QTest::newRow("loading") << true << false << false;
        // With ignoreBack set, loading no longer stands in the way of going back.
        QTest::newRow("loading, back left alone") << true << true << true;
        QTest::newRow("idle") << false << false << true;
    }
    void testPageWithLoadingRefusesBack()
    {
        QFETCH(bool, loading);
        QFETCH(bool, ignoreBack);
        QFETCH(bool, leaves);
        UiFixture ui;
        // Filled in when the route builds its page, so it is usable after the push and not before.
        QWidget *below = nullptr;
        auto *route = new PeltoPageRoute([&](QWidget *) {
            below = new QPushButton(QStringLiteral("下面"));
            return new PageWithLoading({below}, loading, ignoreBack);
        });
        auto task = ui.navigator()->push(route);
        QSignalSpy clicks(qobject_cast<QPushButton *>(below), &QPushButton::clicked);
        clickOnScreen(below);
        // A click sent directly to the button would get through even under the loading layer; sent
        // through the window it shows whether the layer really covers the button.
        QCOMPARE(clicks.size(), loading ? 0 : 1); // the loading layer takes the click
        sendBack(ui.navigator(), BackRequest::Escape);
        QCOMPARE(isDone(task), leaves);
        if (!leaves) {
            // The refusal depends on the present state, so ending the loading is enough for the
            // same key to close the page.
            route->findChild<PageWithLoading *>()->setLoading(false);
            sendBack(ui.navigator(), BackRequest::Escape);
            QVERIFY(isDone(task));
        }
    }

    void testBlockingDialogRunsTheJobAfterItIsShown_data()
    {
        QTest::addColumn<bool>("fails");
        QTest::newRow("succeeds") << false;
        QTest::newRow("fails") << true;
    }
    void testBlockingDialogRunsTheJobAfterItIsShown()
    {
        QFETCH(bool, fails);
        UiFixture ui;
        ControlledJob job;
        auto *stream = new TextStream(&job);
        BlockingLoadingOptions options;
        options.textStream = stream;
        auto done = BlockingLoadingDialog::show(
            ui.navigator(), [&job, fails](QWidget *dialog) { return waitForRelease(&job, dialog, fails); },
            QStringLiteral("TagDelete"), options);
        Route *route = ui.navigator()->topRoute();
        QVERIFY(route);
        // The route is there as soon as show() returns, but the job waits for the event loop. A
        // job that blocked for long would otherwise run before the dialog had been painted.
        QVERIFY(!job.started); // not before the first frame
        QTRY_VERIFY(job.started);
        QVERIFY(job.dialogWasVisible);

        auto *message = route->findChild<QLabel *>(QStringLiteral("blockingMessage"));
        QCOMPARE(message->text(), QStringLiteral("稍等片刻..."));
        stream->push(QStringLiteral("正在删除 1/3"));
        // Looked up again by name, so the test doesn't depend on the same label object being kept
        // when the message changes.
        message = route->findChild<QLabel *>(QStringLiteral("blockingMessage"));
        QCOMPARE(message->text(), QStringLiteral("正在删除 1/3"));

        // Neither back nor the barrier closes it while the job runs.
        sendBack(ui.navigator(), BackRequest::Escape);
        tapBarrier(route);
        QCOMPARE(ui.navigator()->topRoute(), route);
        QVERIFY(!isDone(done));

        // Resumes the job inside this call, so the following checks need no event loop: the job
        // has ended, the dialog is closed and the task is done.
        job.finish();
        QVERIFY(isDone(done));
        QVERIFY(!ui.navigator()->topRoute());
        const BlockingJobResult result = resultOf(done);
        // An exception in the job doesn't come out of the task. It is turned into a result with
        // succeeded set to false and the exception's text as the error.
        QCOMPARE(result.succeeded, !fails);
        QFile log(Logger::logFilePath());
        const bool logged = log.open(QIODevice::ReadOnly)
                            && QString::fromUtf8(log.readAll()).contains(QStringLiteral("BlockingLoadingDialog[TagDelete] failed: disk full"));
        // Checked in both directions: the failure must be logged under the job's name, and a job
        // that succeeds must leave no such line.
        QCOMPARE(logged, fails);
        if (fails)
            QCOMPARE(result.error, QStringLiteral("disk full"));
    }
};

// Supplies a main() with a QApplication, which widgets need. The include after it brings in the
// generated meta-object code, needed because classes with Q_OBJECT are defined in this source file
// and not in a header.
QTEST_MAIN(TestPresenters)
#include "test_presenters.moc"
