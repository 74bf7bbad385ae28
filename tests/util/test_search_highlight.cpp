/*
 * Checks how found match ranges turn a text into plain and highlighted pieces, and how those
 * pieces become rich text. Data rows pair a text and its optional matches with the exact pieces
 * expected, and one test function builds the snippet and compares. The cases pin the length
 * limits: 120 UTF-16 units for the snippet before its closing ellipsis, 12 for a lead-in to a far
 * match. Titles are checked separately, since they keep the whole text.
 */
#include "util/search_highlight.h"

#include <QTest>

// addColumn and QFETCH pass values through QMetaType, so the column types are declared to it here.
Q_DECLARE_METATYPE(HighlightedText)
Q_DECLARE_METATYPE(std::optional<QList<SearchMatch>>)

namespace {

HighlightPiece plain(const QString &text)
{
    return {text, false};
}
HighlightPiece mark(const QString &text)
{
    return {text, true};
}

// n Chinese characters without blanks, each a different one so that positions show.
QString chinese(int n)
{
    // Characters from U+4E00 on take one UTF-16 unit, so an index into this text is also its
    // offset in a match.
    QString text;
    for (int i = 0; i < n; ++i)
        text.append(QChar(0x4E00 + i));
    return text;
}

// Renders pieces for a failure message: square brackets for highlighted, round for plain, then the
// full length and at most 20 units of text. The piece " world..." becomes "(9: world...)".
QString describe(const HighlightedText &pieces)
{
    QStringList parts;
    for (const HighlightPiece &piece : pieces)
        parts.append((piece.highlighted ? QStringLiteral("[") : QStringLiteral("(")) + QString::number(piece.text.size()) + u':' +
                     piece.text.left(20) + (piece.highlighted ? QStringLiteral("]") : QStringLiteral(")")));
    return parts.join(u' ');
}

} // namespace

class TestSearchHighlight : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void testSnippet_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<std::optional<QList<SearchMatch>>>("matches");
        QTest::addColumn<HighlightedText>("expected");
        const QString text = chinese(300);
        QTest::newRow("match at the end: no lead-in, no ellipsis")
            << QStringLiteral("hello world") << std::optional<QList<SearchMatch>>({{6, 11}})
            << HighlightedText{mark(QStringLiteral("world"))};
        // The ellipsis is expected although the text ends there: it follows whenever plain text
        // comes after the last match.
        QTest::newRow("match at the start: the rest, then an ellipsis")
            << QStringLiteral("hello world") << std::optional<QList<SearchMatch>>({{0, 5}})
            << HighlightedText{mark(QStringLiteral("hello")), plain(QStringLiteral(" world..."))};
        // The limit counts the lead-in with its dots: 12 + 3 + 2 + 103 = 120 units, and the
        // closing ellipsis comes on top.
        QTest::newRow("far match in text without blanks: 12 units and an ellipsis lead in")
            << text << std::optional<QList<SearchMatch>>({{100, 102}})
            << HighlightedText{plain(text.left(12) + QStringLiteral("...")), mark(text.mid(100, 2)),
                               plain(text.mid(102, 103) + QStringLiteral("..."))};
        // The same sum without a cut lead-in: 10 + 2 + 108 = 120.
        QTest::newRow("near match: the whole beginning leads in")
            << text << std::optional<QList<SearchMatch>>({{10, 12}})
            << HighlightedText{plain(text.left(10)), mark(text.mid(10, 2)), plain(text.mid(12, 108) + QStringLiteral("..."))};
        QTest::newRow("no matches: the first 120 units") << text << std::optional<QList<SearchMatch>>()
                                                         << HighlightedText{plain(text.left(120))};
        QTest::newRow("two matches, plain text between them")
            << QStringLiteral("a river and a river") << std::optional<QList<SearchMatch>>({{2, 7}, {14, 19}})
            << HighlightedText{mark(QStringLiteral("river")), plain(QStringLiteral(" and a ")), mark(QStringLiteral("river"))};
        // 😀 is a surrogate pair: a cut at 120 or at 12 units keeps both halves.
        const QString emoji = QString(119, u'x') + QStringLiteral("😀") + QStringLiteral("tail");
        QTest::newRow("no matches, cut inside a pair") << emoji << std::optional<QList<SearchMatch>>()
                                                        << HighlightedText{plain(QString(119, u'x') + QStringLiteral("😀"))};
        // The pair fills units 11 and 12, so a cut at 12 would halve it; the lead-in grows to 13
        // units. The match starts at 11 + 2 + 40 = 53.
        const QString leadEmoji = QString(11, u'y') + QStringLiteral("😀") + QString(40, u'y') + QStringLiteral("hit");
        QTest::newRow("lead-in cut inside a pair")
            << leadEmoji << std::optional<QList<SearchMatch>>({{53, 56}})
            << HighlightedText{plain(QString(11, u'y') + QStringLiteral("😀...")), mark(QStringLiteral("hit"))};
        // 3 + 116 = 119, so the pair straddles the limit and the snippet runs to 121 units before
        // the dots.
        const QString tailEmoji = QStringLiteral("hit") + QString(116, u'z') + QStringLiteral("😀") + QStringLiteral("more");
        QTest::newRow("tail cut inside a pair")
            << tailEmoji << std::optional<QList<SearchMatch>>({{0, 3}})
            << HighlightedText{mark(QStringLiteral("hit")), plain(QString(116, u'z') + QStringLiteral("😀..."))};
    }

    void testSnippet()
    {
        QFETCH(QString, text);
        QFETCH(std::optional<QList<SearchMatch>>, matches);
        QFETCH(HighlightedText, expected);
        const HighlightedText snippet = SearchHighlight::buildHighlightText(text, matches);
        // Comes first for its readable message. The exact comparison after it is still needed,
        // because describe() shows only the start of a long piece.
        QCOMPARE(describe(snippet), describe(expected));
        QCOMPARE(snippet, expected);
    }

    void testTitleAndEscaping()
    {
        const HighlightedText title =
            SearchHighlight::buildHighlightTitle(QStringLiteral("<b>Qt</b> & qt"), QList<SearchMatch>{{3, 5}, {12, 14}});
        QCOMPARE(title, (HighlightedText{plain(QStringLiteral("<b>")), mark(QStringLiteral("Qt")), plain(QStringLiteral("</b> & ")),
                                         mark(QStringLiteral("qt"))}));
        // The text of the pieces is escaped while the given tags go in as they are, so markup in a
        // title shows as text.
        QCOMPARE(SearchHighlight::toRichText(title, QStringLiteral("<em>"), QStringLiteral("</em>")),
                 QStringLiteral("&lt;b&gt;<em>Qt</em>&lt;/b&gt; &amp; <em>qt</em>"));
        QCOMPARE(SearchHighlight::buildHighlightTitle(QStringLiteral("plain"), std::nullopt), HighlightedText{plain(QStringLiteral("plain"))});
    }
};

QTEST_GUILESS_MAIN(TestSearchHighlight)
#include "test_search_highlight.moc"
