/*
 * Checks that a 1280x720 window is centred in the work area and cut down, each side on its own,
 * where the area is smaller.
 */
#include "shell/window_placement.h"

#include <QTest>

class TestWindowPlacement : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void testShrinksToWorkAreaAndCentres_data()
    {
        QTest::addColumn<QRect>("workArea");
        QTest::addColumn<QRect>("expected");
        QTest::newRow("large screen") << QRect(0, 0, 1920, 1040) << QRect(320, 160, 1280, 720);
        // The area's origin is added: x = 100 + (1920 - 1280) / 2 = 420, y = 50 + (1080 - 720) / 2
        // = 230.
        QTest::newRow("offset work area") << QRect(100, 50, 1920, 1080) << QRect(420, 230, 1280, 720);
        QTest::newRow("narrow screen") << QRect(0, 0, 1024, 1000) << QRect(0, 140, 1024, 720);
        QTest::newRow("short screen") << QRect(0, 0, 1366, 700) << QRect(43, 0, 1280, 700);
        QTest::newRow("small both ways") << QRect(0, 0, 800, 600) << QRect(0, 0, 800, 600);
    }
    void testShrinksToWorkAreaAndCentres()
    {
        QFETCH(QRect, workArea);
        QFETCH(QRect, expected);
        QCOMPARE(initialWindowGeometry(workArea), expected);
    }
};

QTEST_GUILESS_MAIN(TestWindowPlacement)
#include "test_window_placement.moc"
