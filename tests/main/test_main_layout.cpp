/*
 * Checks where the columns of a MainLayout stand after MainLayoutController changes the focus,
 * once with animations and once without. Both tests write the animation preference and reload
 * SettingsProvider before they build the layout, then resize it, show it and move the focus. The
 * controller is shared and outlives the layouts, so setup and teardown both put it back on the
 * category menu.
 */
#include "main/article_list_column.h"
#include "main/main_layout.h"
#include "reader/reader_column.h"

#include "prefs/app_settings.h"
#include "prefs/preference.h"
#include "prefs/settings_provider.h"
#include "store/layout/main_layout_controller.h"
#include "support/test_env.h"

#include <QPropertyAnimation>
#include <QTest>

namespace {

// The animations are child objects of the layout and are told apart by their target. Null means no
// child animation drives that column.
QPropertyAnimation *moveOf(const MainLayout &layout, QWidget *column)
{
    for (QPropertyAnimation *move : layout.findChildren<QPropertyAnimation *>()) {
        if (move->targetObject() == column)
            return move;
    }
    return nullptr;
}

// The cubic Bézier (0.42, 0, 1, 1) at the curve parameter t: (x, y).
QPointF easeIn(qreal t)
{
    // With end points (0, 0) and (1, 1), y has no first term because that control point has height
    // 0. At t = 0.5, x = 0.1575 + 0.375 + 0.125 = 0.6575 and y = 0.5.
    const qreal u = 1 - t;
    return {3 * u * u * t * 0.42 + 3 * u * t * t + t * t * t, 3 * u * t * t + t * t * t};
}

} // namespace

class TestMainLayout : public QObject
{
    Q_OBJECT
private:
    std::unique_ptr<TestEnv> m_env;

private Q_SLOTS:
    void init()
    {
        m_env = std::make_unique<TestEnv>();
        Preference::init();
        MainLayoutController::instance()->focusCategoryMenu();
    }
    void cleanup()
    {
        MainLayoutController::instance()->focusCategoryMenu();
        m_env.reset();
    }

    // A change of the flags moves the columns over 180 ms on the ease-in curve, and lands
    // where the geometry says.
    void testColumnsMoveOverTheirTimeOnTheEaseInCurve()
    {
        AppSettings::animationDisabled.set(false);
        SettingsProvider::instance()->reload();
        MainLayout layout(false, new ReaderColumn());
        layout.resize(1280, 720);
        layout.show();
        QCOMPARE(layout.readerColumn()->geometry(), QRect(570, 0, 710, 720));
        MainLayoutController::instance()->focusReader();
        // Looked up right after the focus change, with no event loop turn between, so the move
        // must already have started.
        QPropertyAnimation *move = moveOf(layout, layout.readerColumn());
        QVERIFY(move);
        QCOMPARE(move->state(), QAbstractAnimation::Running);
        QCOMPARE(move->duration(), MainLayout::kColumnMoveMs);
        for (const qreal t : {0.25, 0.5, 0.75}) {
            // The easing curve takes the x of a point, the share of time elapsed, and returns its
            // y. The parameter t itself is not a progress value: for t = 0.5 the curve is asked at
            // 0.6575.
            const QPointF point = easeIn(t);
            QVERIFY2(qAbs(move->easingCurve().valueForProgress(point.x()) - point.y()) < 0.01, qPrintable(QString::number(t)));
        }
        QTRY_COMPARE(layout.readerColumn()->geometry(), QRect(0, 0, 1280, 720));
        QCOMPARE(layout.articleListColumn()->geometry(), QRect(0, 0, 300, 720));
    }

    void testWithoutAnimationsTheColumnsJump()
    {
        AppSettings::animationDisabled.set(true);
        SettingsProvider::instance()->reload();
        MainLayout layout(false, new ReaderColumn());
        layout.resize(600, 720);
        layout.show();
        MainLayoutController::instance()->focusArticleList();
        QCOMPARE(layout.articleListColumn()->geometry(), QRect(0, 0, 600, 720));
        QCOMPARE(moveOf(layout, layout.articleListColumn())->state(), QAbstractAnimation::Stopped);
    }
};

QTEST_MAIN(TestMainLayout)
#include "test_main_layout.moc"
