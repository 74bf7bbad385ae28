/*
 * Checks the text forms of a colour in both directions: a 32-bit ARGB value to hex text, and
 * pasted text back to a value. Alpha is lost on the way out and comes back as FF, so a round trip
 * preserves just the lower 24 bits.
 */
#include "util/color_text.h"

#include <QTest>

#include <optional>

class TestColorText : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void testCopiedTextDropsAlphaAndPastesBackOpaque()
    {
        QCOMPARE(ColorText::copyText(0x4C000000), QStringLiteral("#000000"));
        QCOMPARE(ColorText::parse(ColorText::copyText(0x4C000000)), std::optional<quint32>(0xFF000000));
        QCOMPARE(ColorText::copyText(0xFF0A0B0C), QStringLiteral("#0a0b0c"));
        QCOMPARE(ColorText::labelText(0x4C000000), QStringLiteral("#000000"));
        QCOMPARE(ColorText::labelText(0x80a0b0c8), QStringLiteral("#A0B0C8"));
        // The u suffixes give the list one element type, which its deduction requires. 0x00123456
        // must come back as 0xFF123456.
        for (const quint32 argb : {0x00123456u, 0x7Fabcdefu, 0xFFFFFFFFu, 0x01fe0102u})
            QCOMPARE(ColorText::parse(ColorText::copyText(argb)), std::optional<quint32>(argb | 0xFF000000u));
    }

    void testPastedText_data()
    {
        QTest::addColumn<QString>("text");
        // A 64-bit column holds any quint32 and still leaves -1 free as a marker.
        QTest::addColumn<qint64>("expected"); // -1 for none
        QTest::newRow("css declaration") << "color: #1A2b3C;" << qint64(0xFF1A2B3C);
        QTest::newRow("bare digits") << "1A2b3C" << qint64(0xFF1A2B3C);
        QTest::newRow("eight digits take the first six") << "#1a2b3c4d" << qint64(0xFF1A2B3C);
        // The leftmost match wins; later colours in the text are ignored.
        QTest::newRow("first of two") << "fg #00ff00 then #ff0000" << qint64(0xFF00FF00);
        QTest::newRow("five digits") << "#12345" << qint64(-1);
        QTest::newRow("no hex") << "颜色 #zzzzzz" << qint64(-1);
        QTest::newRow("empty") << "" << qint64(-1);
    }
    void testPastedText()
    {
        QFETCH(QString, text);
        QFETCH(qint64, expected);
        const std::optional<quint32> parsed = ColorText::parse(text);
        if (expected < 0)
            QVERIFY(!parsed);
        else
            QCOMPARE(parsed, std::optional<quint32>(quint32(expected)));
    }
};

QTEST_GUILESS_MAIN(TestColorText)
#include "test_color_text.moc"
