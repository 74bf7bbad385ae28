/*
 * Checks small helpers that share no state: byte counts, file names, dates, links, pinyin,
 * colours, JSON numbers, list predicates and the data folder. Most are pure functions driven by a
 * data table, with one row for each rule or boundary. Several rows record results that differ from
 * what a standard would give, such as the byte count of U+0800, and must stay as they are. The
 * last test is the exception: it works on the file system and needs its own test environment.
 */
#include "support/test_env.h"
#include "util/app_paths.h"
#include "util/color_utils.h"
#include "util/elist.h"
#include "util/json_utils.h"
#include "util/pinyin.h"
#include "util/text_utils.h"
#include "util/url_utils.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonObject>
#include <QTest>

class TestTextUtils : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void testStringLengthByte_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<qint64>("bytes");
        QTest::newRow("empty") << QString() << qint64(0);
        QTest::newRow("ascii") << QStringLiteral("abc") << qint64(3);
        QTest::newRow("two Chinese") << QStringLiteral("中文") << qint64(6);
        QTest::newRow("U+00E9") << QStringLiteral("\u00e9") << qint64(2);
        // Bytes are counted for each UTF-16 unit: 1 up to U+007F, 2 up to U+1FFF, 3 from U+2000.
        // UTF-8 would already need 3 here, so the result is not a UTF-8 length.
        QTest::newRow("U+0800 counts 2, not 3") << QStringLiteral("\u0800") << qint64(2);
        QTest::newRow("U+1FFF") << QStringLiteral("\u1fff") << qint64(2);
        QTest::newRow("U+2000") << QStringLiteral("\u2000") << qint64(3);
        // Two surrogates at 3 each give 6, where UTF-8 takes 4 bytes for the character.
        QTest::newRow("emoji, each surrogate 3") << QStringLiteral("😀") << qint64(6);
        QTest::newRow("DEL is 1") << QStringLiteral("\u007f") << qint64(1);
    }
    void testStringLengthByte()
    {
        QFETCH(QString, text);
        QFETCH(qint64, bytes);
        QCOMPARE(stringLengthByte(text), bytes);
    }

    void testSafeFilename_data()
    {
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("expected");
        // Outer blanks are trimmed, while separators and the dot turn into underscores, so an
        // extension does not survive and has to be added afterwards.
        QTest::newRow("separators and dot") << QStringLiteral("  a/b:c.txt  ") << QStringLiteral("a_b_c_txt");
        QTest::newRow("question mark dropped") << QStringLiteral("为什么?") << QStringLiteral("为什么");
        // The result can be empty, so a caller needs a name to fall back on.
        QTest::newRow("only dropped characters") << QStringLiteral("?*") << QString();
        QTest::newRow("reserved characters") << QStringLiteral("a\\b\"c<d>e|f") << QStringLiteral("a_b_c_d_e_f");
        QTest::newRow("controls dropped") << QStringLiteral("a\u0001b\u007fc") << QStringLiteral("abc");
        QTest::newRow("inner tab dropped") << QStringLiteral("a\tb") << QStringLiteral("ab");
        // The first 70 characters are 69 x and one question mark, which is then dropped. Dropping
        // first would have let a y move up into the name.
        QTest::newRow("cut to 70 before dropping")
            << (QString(69, u'x') + QStringLiteral("??yyy")) << QString(69, u'x');
        QTest::newRow("100 characters cut to 70") << QString(100, u'题') << QString(70, u'题');
        // The pair takes units 69 and 70 counted from 0, so a cut at 70 would keep half of it; the
        // whole character is left out and 69 units remain.
        QTest::newRow("surrogate pair at the limit is not split")
            << (QString(69, u'a') + QStringLiteral("😀b")) << QString(69, u'a');
    }
    void testSafeFilename()
    {
        QFETCH(QString, input);
        QFETCH(QString, expected);
        QCOMPARE(safeFilename(input), expected);
    }

    void testDateFormat_data()
    {
        QTest::addColumn<QDateTime>("dt");
        QTest::addColumn<bool>("showTime");
        QTest::addColumn<QString>("expected");
        QTest::newRow("padded") << QDateTime(QDate(2024, 3, 7), QTime(9, 5, 1)) << true << QStringLiteral("2024-03-07 09:05:01");
        QTest::newRow("date only") << QDateTime(QDate(2024, 11, 17), QTime(23, 59, 59)) << false << QStringLiteral("2024-11-17");
        QTest::newRow("hours 0 to 23") << QDateTime(QDate(2024, 1, 1), QTime(0, 0, 0)) << true << QStringLiteral("2024-01-01 00:00:00");
        // Month, day and time are padded to two digits, but the year is written as it is.
        QTest::newRow("year below 1000 unpadded") << QDateTime(QDate(999, 1, 2), QTime(13, 4, 5)) << true << QStringLiteral("999-01-02 13:04:05");
    }
    void testDateFormat()
    {
        QFETCH(QDateTime, dt);
        QFETCH(bool, showTime);
        QFETCH(QString, expected);
        QCOMPARE(dateFormat(dt, showTime), expected);
        // The stamp form reads local time and gives the same text.
        QCOMPARE(dateFormat(dt.toMSecsSinceEpoch(), showTime), expected);
    }

    void testPadZero()
    {
        QCOMPARE(padZero(0), QStringLiteral("00"));
        QCOMPARE(padZero(7), QStringLiteral("07"));
        QCOMPARE(padZero(12), QStringLiteral("12"));
        // Two digits are the minimum, not a limit: longer numbers are not cut.
        QCOMPARE(padZero(123), QStringLiteral("123"));
    }

    void testParseURLFromString_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("link"); // null: none found
        // Chinese text often follows a link without a blank, so full-width punctuation has to end
        // it; the query part before the comma is kept.
        QTest::newRow("full-width comma ends the link")
            << QStringLiteral("看看这篇https://example.com/a?b=1，很好") << QStringLiteral("https://example.com/a?b=1");
        QTest::newRow("full stop and exclamation")
            << QStringLiteral("http://a.cn/x。http://b.cn！") << QStringLiteral("http://a.cn/x");
        QTest::newRow("white space ends it") << QStringLiteral("go http://x.org/p q") << QStringLiteral("http://x.org/p");
        QTest::newRow("ideographic space ends it") << QStringLiteral("http://x.org/p\u3000后") << QStringLiteral("http://x.org/p");
        QTest::newRow("first of several") << QStringLiteral("https://one.io https://two.io") << QStringLiteral("https://one.io");
        // The scheme is matched in lower case only.
        QTest::newRow("capital scheme not found") << QStringLiteral("HTTPS://example.com") << QString();
        QTest::newRow("no scheme not found") << QStringLiteral("www.example.com") << QString();
        // At least one character must follow the slashes for a link to count.
        QTest::newRow("scheme alone not found") << QStringLiteral("https:// x") << QString();
    }
    void testParseURLFromString()
    {
        QFETCH(QString, text);
        QFETCH(QString, link);
        const std::optional<QString> found = parseURLFromString(text);
        // A null link in the row means that nothing may be found, which is stricter than finding
        // an empty string.
        if (link.isNull())
            QVERIFY(!found.has_value());
        else
            QCOMPARE(found.value_or(QString()), link);
    }

    void testPinyin_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("full");
        QTest::addColumn<QString>("initials");
        QTest::newRow("two syllables") << QStringLiteral("中国") << QStringLiteral("zhongguo") << QStringLiteral("zg");
        // Characters without a reading pass through unchanged in both forms, here the letters AI.
        QTest::newRow("mixed text keeps the rest") << QStringLiteral("AI时代") << QStringLiteral("AIshidai") << QStringLiteral("AIsd");
        QTest::newRow("ascii unchanged") << QStringLiteral("Hello 1") << QStringLiteral("Hello 1") << QStringLiteral("Hello 1");
        QTest::newRow("empty") << QString() << QString() << QString();
        QTest::newRow("four") << QStringLiteral("你好世界") << QStringLiteral("nihaoshijie") << QStringLiteral("nhsj");
    }
    void testPinyin()
    {
        QFETCH(QString, text);
        QFETCH(QString, full);
        QFETCH(QString, initials);
        QCOMPARE(tryGetPinYin(text), full);
        QCOMPARE(tryGetShortPinYin(text), initials);
    }

    void testColor2CSSColor_data()
    {
        QTest::addColumn<quint32>("argb");
        QTest::addColumn<QString>("css");
        QTest::newRow("opaque 112233") << quint32(0xFF112233) << QStringLiteral("#112233ff");
        QTest::newRow("transparent black") << quint32(0x00000000) << QStringLiteral("#00000000");
        // The value holds alpha in its top byte while CSS wants it last, so 80 moves from the
        // front to the end.
        QTest::newRow("half alpha") << quint32(0x80ABCDEF) << QStringLiteral("#abcdef80");
        // Blue is 0F and the other bytes are zero. All eight digits must be written, or CSS would
        // read a different colour.
        QTest::newRow("leading zeros kept") << quint32(0x0000000F) << QStringLiteral("#00000f00");
    }
    void testColor2CSSColor()
    {
        QFETCH(quint32, argb);
        QFETCH(QString, css);
        QCOMPARE(color2CSSColor(argb), css);
    }

    void testArgbValue()
    {
        QCOMPARE(ColorExt::argbValue(QColor(17, 34, 51)), quint32(0xFF112233));
        QCOMPARE(ColorExt::argbValue(QColor(255, 0, 128, 64)), quint32(0x40FF0080));
        // Half of 255 is 127.5, and the expected 0x80 is that value rounded up.
        QCOMPARE(ColorExt::argbValue(QColor::fromRgbF(0.5f, 0.5f, 0.5f, 1.0f)), quint32(0xFF808080));
    }

    void testDoubleFromJSONField()
    {
        QCOMPARE(doubleFromJSONField(QJsonValue(3)), 3.0);
        QCOMPARE(doubleFromJSONField(QJsonValue(2.5)), 2.5);
        // Only real JSON numbers are accepted: a string of digits and a boolean are refused rather
        // than converted.
        const QList<QJsonValue> rejected{QJsonValue(QStringLiteral("3")), QJsonValue(true), QJsonValue(QJsonArray{1}),
                                         QJsonValue(QJsonObject{}), QJsonValue(QJsonValue::Null),
                                         QJsonValue(QJsonValue::Undefined)};
        for (const QJsonValue &value : rejected)
            QVERIFY_THROWS_EXCEPTION(JsonFieldError, doubleFromJSONField(value));
        // The loop above has already shown that this value throws, so this block looks only at the
        // message, which quotes the string without quotation marks.
        try {
            doubleFromJSONField(QJsonValue(QStringLiteral("3")));
        } catch (const JsonFieldError &e) {
            QCOMPARE(QString::fromUtf8(e.what()), QStringLiteral("Not double or int type for value: 3"));
        }
    }

    void testEList()
    {
        QList<int> list{1, 4, 6, 7};
        const auto even = [](int v) { return v % 2 == 0; };
        QVERIFY(EList::containesWhere(list, even));
        QVERIFY(!EList::containesWhere(list, [](int v) { return v > 10; }));
        // Both 4 and 6 are even, and only the first of them goes. The list is changed in place,
        // and the return value tells whether something was removed.
        QVERIFY(EList::removeWhereFirst(list, even));
        QCOMPARE(list, (QList<int>{1, 6, 7}));
        QVERIFY(!EList::removeWhereFirst(list, [](int v) { return v > 10; }));
        QList<int> empty;
        // On an empty list the call reports that nothing was removed.
        QVERIFY(!EList::removeWhereFirst(empty, even));
    }

    void testDataFolderIsCreatedOnFirstCall()
    {
        TestEnv env;
        const QString nested = QDir(env.dataDir()).filePath(QStringLiteral("deep/data"));
        // Setting the root must not create the folder. That is left to the first request for the
        // path, so the folder is checked before and after that request.
        AppPaths::setDataRootOverride(nested);
        QVERIFY(!QDir(nested).exists());
        QCOMPARE(getWindowsAppDataPath(), nested);
        QVERIFY(QDir(nested).exists());
    }
};

QTEST_GUILESS_MAIN(TestTextUtils)
#include "test_text_utils.moc"
