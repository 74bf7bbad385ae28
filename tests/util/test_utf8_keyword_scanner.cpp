#include "util/utf8_keyword_scanner.h"

#include "util/search_text.h"

#include <QTest>

namespace {

// How many matches Search::find reports on the decoded text.
int countByExpression(const QString &text, const SearchKeyword &keyword)
{
    return int(Search::find(text, keyword).value_or(QList<SearchMatch>()).size());
}

// Every code point but the surrogates, each once.
QString everyCharacter()
{
    QList<char32_t> points;
    for (char32_t c = 1; c <= 0x10FFFF; ++c) {
        if (c < 0xD800 || c > 0xDFFF)
            points.append(c);
    }
    return QString::fromUcs4(points.constData(), points.size());
}

} // namespace

class TestUtf8KeywordScanner : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void testFindsWhatTheExpressionFinds_data()
    {
        QTest::addColumn<QString>("query");
        QTest::addColumn<QString>("text");
        QTest::newRow("Chinese word") << u"花园"_qs << u"城市的花园，花园里的花。"_qs;
        QTest::newRow("case folds both ways") << u"RiVer"_qs << u"river RIVER Riverside rIVER"_qs;
        QTest::newRow("no overlap") << u"aa"_qs << u"aaaaa"_qs;
        QTest::newRow("the earlier word wins a tie") << u"a ab bc"_qs << u"abc abc"_qs;
        QTest::newRow("the earlier word wins a tie, the longer first") << u"ab a bc"_qs << u"abc abc"_qs;
        QTest::newRow("the leftmost wins over the earlier word") << u"bc ab"_qs << u"abc"_qs;
        QTest::newRow("a word inside another's match") << u"花园里 园"_qs << u"花园里有园"_qs;
        QTest::newRow("punctuation is literal") << u"a.b C++ (x)"_qs << u"axb a.b c++ C+ (x) (X)"_qs;
        QTest::newRow("mixed scripts") << u"Qt编程 中文"_qs << u"学习QT编程与中文，qt编程"_qs;
        QTest::newRow("outside the basic plane") << u"𠀀𠀁"_qs << u"字𠀀𠀁𠀀𠀁字"_qs;
        QTest::newRow("fullwidth punctuation") << u"，。"_qs << u"一，。二，三。，。"_qs;
        QTest::newRow("no match") << u"沙漠"_qs << u"城市的花园"_qs;
        QTest::newRow("text ends inside a word") << u"花园"_qs << u"城市的花"_qs;
        QTest::newRow("letters with accents are left alone") << u"cafe"_qs << u"CAFÉ café cafe"_qs;
        QTest::newRow("long text") << u"ab 中"_qs << u"xAbx中y"_qs.repeated(2000);
        // Sixteen positions are judged at once by a word's first and last bytes: a match or a near
        // miss at every offset around the edges of those blocks, and at the very end.
        for (int at = 0; at < 40; ++at) {
            const QString before(at, u'x');
            QTest::newRow(qPrintable(u"a word at %1"_qs.arg(at))) << u"river"_qs << before + u"RIVER"_qs + QString(at % 7, u'y');
            QTest::newRow(qPrintable(u"a near miss at %1"_qs.arg(at))) << u"river"_qs << before + u"rivxr riverr"_qs;
            QTest::newRow(qPrintable(u"a Chinese word ending at %1"_qs.arg(at))) << u"花园 季节"_qs << before + u"花园季花节季节"_qs;
        }
        QTest::newRow("the neighbours of A and Z are not letters") << u"x@ x["_qs << u"X` X{ X@ X[ x@ "_qs.repeated(4);
        QTest::newRow("two bytes, ending the text") << u"ab"_qs << QString(31, u'b') + u"ab"_qs;
    }
    void testFindsWhatTheExpressionFinds()
    {
        QFETCH(QString, query);
        QFETCH(QString, text);
        SearchKeyword keyword;
        QVERIFY(keyword.build(query));
        std::optional<Utf8KeywordScanner> scanner = Utf8KeywordScanner::forKeyword(keyword);
        QVERIFY(scanner);
        const Utf8KeywordScanner::Scan scan = scanner->scan(text.toUtf8());
        QVERIFY(scan.decided);
        QCOMPARE(scan.count, countByExpression(text, keyword));
    }

    void testLeavesToTheExpressionWhatBytesCannotJudge_data()
    {
        QTest::addColumn<QString>("query");
        QTest::newRow("a caret") << u"^abc"_qs;
        QTest::newRow("alternatives") << u"a|b"_qs;
        QTest::newRow("a repeat") << u"a{2}"_qs;
        QTest::newRow("a letter with case beyond ASCII") << u"café"_qs;
        QTest::newRow("a Greek letter") << u"λόγος"_qs;
        QTest::newRow("a fullwidth letter") << u"Ｑｔ"_qs;
        QTest::newRow("one word of several") << u"花园 Straße"_qs;
    }
    void testLeavesToTheExpressionWhatBytesCannotJudge()
    {
        QFETCH(QString, query);
        SearchKeyword keyword;
        keyword.build(query);
        QVERIFY(!Utf8KeywordScanner::forKeyword(keyword));
    }

    // The Kelvin sign matches "k" and the long s matches "s" in the expression; a text holding
    // one is left to the expression, a word without those letters is not held up.
    void testKelvinSignAndLongSAreLeftUndecided()
    {
        const QList<std::pair<QString, bool>> cases{
            {u"kilo"_qs, false},
            {u"stone"_qs, false},
            {u"river"_qs, true},
            {u"花园"_qs, true},
        };
        const QByteArray text = u"5 \u212Ailo of \u017Ftone by the river 花园"_qs.toUtf8();
        for (const auto &[query, decided] : cases) {
            SearchKeyword keyword;
            keyword.build(query);
            QCOMPARE(Utf8KeywordScanner::forKeyword(keyword)->scan(text).decided, decided);
        }
    }

    // What the scanner relies on, checked against every character: a caseless ASCII letter
    // matches its two cases and, for "k" and "s", the Kelvin sign and the long s only; a
    // character of the caseless blocks matches itself only.
    void testTheExpressionFoldsAsTheScannerAssumes()
    {
        const QString all = everyCharacter();
        const auto matchesIn = [&all](const QString &query) {
            SearchKeyword keyword;
            keyword.build(query);
            QStringList found;
            const QList<SearchMatch> matches = Search::find(all, keyword).value_or(QList<SearchMatch>());
            for (const SearchMatch &match : matches)
                found.append(all.mid(match.start, match.end - match.start));
            return found;
        };
        for (char letter = 'a'; letter <= 'z'; ++letter) {
            QStringList expected{QString(QChar(letter - 'a' + 'A')), QString(QChar(letter))};
            if (letter == 'k')
                expected.append(QStringLiteral("\u212A"));
            if (letter == 's')
                expected.append(QStringLiteral("\u017F"));
            QCOMPARE(matchesIn(QString(QChar(letter))), expected);
        }
        for (const QString &c : {u"，"_qs, u"。"_qs, u"花"_qs, u"の"_qs, u"한"_qs, u"ｶ"_qs, u"１"_qs, u"—"_qs, u"𠀀"_qs, u"ㄅ"_qs})
            QCOMPARE(matchesIn(c), QStringList{c});
    }
};

QTEST_GUILESS_MAIN(TestUtf8KeywordScanner)
#include "test_utf8_keyword_scanner.moc"
