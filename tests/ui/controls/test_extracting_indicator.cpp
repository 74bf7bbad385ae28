/*
 * Adds links to the shared silentExtractingLinks() set and checks that the indicator follows: its
 * count rises, and the placeholder is visible only while the set is empty. The indicator is never
 * told directly, and taking both links out again checks the way back.
 */
#include "store/link_road/article_link_road.h"
#include "ui/controls/extracting_indicator.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QTest>

class TestExtractingIndicator : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void testCountOfBackgroundExtractions()
    {
        auto *placeholder = new QLabel(QStringLiteral("占位"));
        ExtractingIndicator indicator(placeholder, QMargins(4, 0, 4, 0));
        indicator.show();
        QCOMPARE(indicator.count(), 0);
        QVERIFY(placeholder->isVisible());
        HashSetNotifier<QString> &links = ArticleLinkRoad::silentExtractingLinks();
        links.add(QStringLiteral("https://a.example/"));
        links.add(QStringLiteral("https://b.example/"));
        QCOMPARE(indicator.count(), 2);
        QVERIFY(!placeholder->isVisible());
        QCOMPARE(indicator.sizeHint(), QSize(32, 24));
        indicator.resize(indicator.sizeHint());
        // QPixmap::save() does not create folders, so the path is made first; mkpath() also
        // succeeds when the folder already exists.
        QDir().mkpath(QStringLiteral(LQ_ARTEFACTS_DIR));
        QVERIFY(indicator.grab().scaled(128, 96).save(QDir(QStringLiteral(LQ_ARTEFACTS_DIR)).filePath(QStringLiteral("extracting_indicator_2.png"))));
        links.remove(QStringLiteral("https://a.example/"));
        links.remove(QStringLiteral("https://b.example/"));
        QCOMPARE(indicator.count(), 0);
        QVERIFY(placeholder->isVisible());
    }
};

QTEST_MAIN(TestExtractingIndicator)
#include "test_extracting_indicator.moc"
