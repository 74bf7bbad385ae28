/*
 * Qt Test cases for the built-in marker styles, which come in a fixed order. The lookup by name
 * needs the exact spelling, case included, and an empty, unknown or differently cased name gives
 * yellow, the first of the list.
 */
#include "model/marker_style.h"

#include <QTest>

class TestMarkerStyle : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void testFixedOrderAndColours()
    {
        QStringList names;
        for (const MarkerStyle &style : MarkerStyle::list())
            names.append(style.name);
        // The extra parentheses keep the commas inside the braces from splitting the macro's
        // arguments.
        QCOMPARE(names, (QStringList{u"yellow"_qs, u"red"_qs, u"qianniuzi"_qs, u"mantianxingzi"_qs}));
        QCOMPARE(MarkerStyle::m().size(), 4);
        QCOMPARE(MarkerStyle::m().value(u"qianniuzi"_qs).color, QRgb(0xFF8B2B72));
        QCOMPARE(MarkerStyle::m().value(u"mantianxingzi"_qs).textColor, QRgb(0xFFFFFFFF));
    }

    void testFindStyleByName_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("found");
        QTest::newRow("red") << u"red"_qs << u"red"_qs;
        QTest::newRow("mantianxingzi") << u"mantianxingzi"_qs << u"mantianxingzi"_qs;
        QTest::newRow("case differs") << u"Red"_qs << u"yellow"_qs;
        QTest::newRow("empty") << QString() << u"yellow"_qs;
        QTest::newRow("unknown") << u"green"_qs << u"yellow"_qs;
    }
    void testFindStyleByName()
    {
        QFETCH(QString, name);
        QFETCH(QString, found);
        QCOMPARE(MarkerStyle::findStyleByName(name).name, found);
        // Comparing the colour as well shows that the fallback is the whole yellow style, not just
        // its name.
        QCOMPARE(MarkerStyle::findStyleByName(name).color, MarkerStyle::m().value(found).color);
    }
};

QTEST_GUILESS_MAIN(TestMarkerStyle)
#include "test_marker_style.moc"
