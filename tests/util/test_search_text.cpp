/*
 * Checks the search path from a typed query to match positions, and the conversion of HTML to the
 * plain text that can be searched. A query is built into a keyword holding one regular expression,
 * which is then run over a text to give start and end offsets in UTF-16 units. The HTML half
 * covers tag removal, white-space folding and entity replacement, first together and then the
 * entity table and the folding buffer alone. Much of it fixes edge behaviour that a tidier parser
 * would change, so a failing row means that search results or stored text would differ.
 */
#include "util/search_text.h"

#include <QTest>

namespace {

// "start-end" pairs, easy to read in a failing comparison.
QStringList spans(const QList<SearchMatch> &matches)
{
    QStringList out;
    for (const SearchMatch &match : matches)
        out.append(QStringLiteral("%1-%2").arg(match.start).arg(match.end));
    return out;
}

} // namespace

class TestSearchText : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void testBuildsKeywordExpression_data()
    {
        QTest::addColumn<QString>("query");
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<bool>("hasWords");
        // Splitting leaves an empty part between the two blanks. It has to be dropped, since an
        // empty alternative in the pattern would match everywhere.
        QTest::newRow("two blanks like one") << u"a  b"_qs << u"a|b"_qs << true;
        QTest::newRow("outer blanks") << u" a "_qs << u"a"_qs << true;
        // Every one of these characters gets a backslash and so loses its meaning in the
        // expression.
        QTest::newRow("the eleven escaped characters") << u"$()*+-.?[\\]"_qs << u"\\$\\(\\)\\*\\+\\-\\.\\?\\[\\\\\\]"_qs << true;
        // Caret, braces and bar are not escaped, so a user can type them as operators; the rows of
        // testFindsMatches show their effect.
        QTest::newRow("meaningful characters stay") << u"^a{2}|b}"_qs << u"^a{2}|b}"_qs << true;
        // Tab and U+3000 do not separate words: they stay inside the pattern and must occur in the
        // text as typed.
        QTest::newRow("only blanks split") << u"a\tb\u3000c"_qs << u"a\tb\u3000c"_qs << true;
        // Trimming runs on the parts after the split, so it removes white space that did not count
        // as a separator.
        QTest::newRow("parts trimmed in the Unicode sense") << u"\u3000a\u00a0 \ufeffb\n"_qs << u"a|b"_qs << true;
        QTest::newRow("Chinese words") << u"苹果 香蕉"_qs << u"苹果|香蕉"_qs << true;
        QTest::newRow("empty") << QString() << QString() << false;
        // U+3000 survives the split as a part of its own but is trimmed to nothing, which leaves
        // no words.
        QTest::newRow("blank") << u"  \u3000 "_qs << QString() << false;
    }
    void testBuildsKeywordExpression()
    {
        QFETCH(QString, query);
        QFETCH(QString, pattern);
        QFETCH(bool, hasWords);
        SearchKeyword keyword;
        // A query without words still builds successfully; hasWords() tells it apart, and the
        // pattern is then not compared.
        QVERIFY(keyword.build(query));
        QCOMPARE(keyword.text(), query);
        QCOMPARE(keyword.hasWords(), hasWords);
        if (hasWords) {
            QCOMPARE(keyword.regExp().pattern(), pattern);
            QVERIFY(keyword.regExp().patternOptions() & QRegularExpression::CaseInsensitiveOption);
            // Without the multiline option a caret matches only at the start of the whole text,
            // not after a line break.
            QVERIFY(!(keyword.regExp().patternOptions() & QRegularExpression::MultilineOption));
        }
    }

    void testFindsMatches_data()
    {
        QTest::addColumn<QString>("query");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("matches");
        QTest::newRow("escaped plus, any case") << u"A+B"_qs << u"a+b 组合"_qs << QStringList{u"0-3"_qs};
        QTest::newRow("dot is literal") << u"a.b"_qs << u"axb"_qs << QStringList{};
        QTest::newRow("dot matches dot") << u"a.b"_qs << u"xA.B"_qs << QStringList{u"1-4"_qs};
        QTest::newRow("bar means or") << u"a|b"_qs << u"cab"_qs << QStringList{u"1-2"_qs, u"2-3"_qs};
        QTest::newRow("caret at start") << u"^x"_qs << u"xyz"_qs << QStringList{u"0-1"_qs};
        QTest::newRow("caret elsewhere") << u"^x"_qs << u"axy"_qs << QStringList{};
        QTest::newRow("caret is not a line start") << u"^x"_qs << u"a\nxy"_qs << QStringList{};
        QTest::newRow("words in order of position") << u"苹果 香蕉"_qs << u"香蕉和苹果，香蕉"_qs
                                                    << QStringList{u"0-2"_qs, u"3-5"_qs, u"6-8"_qs};
        // The search resumes at the end of a match: 0-2, then 2-4, and the fifth letter is left
        // over.
        QTest::newRow("no overlaps") << u"aa"_qs << u"aaaaa"_qs << QStringList{u"0-2"_qs, u"2-4"_qs};
        QTest::newRow("braces quantify") << u"a{2}"_qs << u"caaa"_qs << QStringList{u"1-3"_qs};
        QTest::newRow("lone brace is literal") << u"a}"_qs << u"xa}"_qs << QStringList{u"1-3"_qs};
        // x{0} matches nothing at each position, the end of the text included. The search must
        // move on by itself after an empty match, or it would never finish.
        QTest::newRow("empty matches step on") << u"x{0}"_qs << u"ab"_qs << QStringList{u"0-0"_qs, u"1-1"_qs, u"2-2"_qs};
        // The emoji takes two units, so the step after 0 goes to 2; a match at 1 would lie between
        // its halves.
        QTest::newRow("empty match never splits a pair") << u"x{0}"_qs << u"😀"_qs << QStringList{u"0-0"_qs, u"2-2"_qs};
        // The unpaired half in the query acts as U+FFFD and matches that character in the text,
        // hence an end of 4 rather than 3.
        QTest::newRow("lone high surrogate at the end") << u"山路"_qs + QChar(0xD83D) << u"去山路\uFFFD"_qs << QStringList{u"1-4"_qs};
        // Here the stray half is a word of its own. It finds nothing but must not keep the other
        // word from matching.
        QTest::newRow("lone low surrogate beside a word") << u"山路 "_qs + QChar(0xDE00) << u"去山路"_qs << QStringList{u"1-3"_qs};
        QTest::newRow("non-ASCII case") << u"élan"_qs << u"ÉLAN"_qs << QStringList{u"0-4"_qs};
        QTest::newRow("empty query, text") << QString() << u"abc"_qs << QStringList{};
        // This text is empty but not null, so a list is expected; testFindWithoutText covers the
        // null case.
        QTest::newRow("empty query, empty text") << u" "_qs << u""_qs << QStringList{};
    }
    void testFindsMatches()
    {
        QFETCH(QString, query);
        QFETCH(QString, text);
        QFETCH(QStringList, matches);
        SearchKeyword keyword;
        QVERIFY(keyword.build(query));
        const std::optional<QList<SearchMatch>> found = Search::find(text, keyword);
        // Checked before the dereference below, as find() returns no list for a null text.
        QVERIFY(found);
        QCOMPARE(spans(*found), matches);
    }

    void testFindWithoutText()
    {
        SearchKeyword keyword;
        QVERIFY(keyword.build(u"a"_qs));
        QVERIFY(!Search::find(QString(), keyword));
    }

    void testUncompilableWordFailsTheBuild()
    {
        SearchKeyword keyword;
        // The second word becomes the alternative {2}, a quantifier with nothing to repeat, and
        // one such word makes the whole expression invalid.
        QVERIFY(!keyword.build(u"ok {2}"_qs));
        QVERIFY(!keyword.isValid());
        QVERIFY(!keyword.errorString().isEmpty());
        // With a failed keyword find() still returns a list, an empty one, so a caller may
        // dereference it when the text is not null.
        QCOMPARE(Search::find(u"ok {2}"_qs, keyword)->size(), 0);
        // A later build starts afresh.
        QVERIFY(keyword.build(u"ok"_qs));
        QVERIFY(keyword.isValid());
        QCOMPARE(Search::find(u"ok"_qs, keyword)->size(), 1);
    }

    void testInnerText_data()
    {
        QTest::addColumn<QString>("html");
        QTest::addColumn<QString>("text");
        // A block tag counts as a blank. The leading one is dropped, the two in the middle fold
        // into one and the last is trimmed.
        QTest::newRow("paragraphs") << u"<p>Hello</p><p>World</p>"_qs << u"Hello World"_qs;
        QTest::newRow("inline tag") << u"<b>Hel</b>lo"_qs << u"Hello"_qs;
        QTest::newRow("white space folds") << u"  a\n\t b  "_qs << u"a b"_qs;
        // This row would pass even if BR gave a blank, since leading blanks are dropped; the next
        // row settles it.
        QTest::newRow("upper-case names are not block tags") << u"<BR>a"_qs << u"a"_qs;
        QTest::newRow("upper-case BR joins") << u"x<BR>y"_qs << u"xy"_qs;
        // A less-than sign opens a tag whatever follows, and without a closing > the rest of the
        // text is lost.
        QTest::newRow("lone less-than runs to the end") << u"a < b"_qs << u"a"_qs;
        QTest::newRow("self-closing br") << u"a<br/>b"_qs << u"a b"_qs;
        QTest::newRow("img is inline") << u"a<img src=x>b"_qs << u"ab"_qs;
        QTest::newRow("closing block tag") << u"a</p><p>b"_qs << u"a b"_qs;
        QTest::newRow("inline between") << u"a<b>c</b>d"_qs << u"acd"_qs;
        QTest::newRow("th is not a block tag") << u"<th>a</th><th>b</th>"_qs << u"ab"_qs;
        QTest::newRow("blanks inside the tag") << u"x<  /p >y< td\n class=a>z"_qs << u"x y z"_qs;
        // The numbers are separated only by tags, so a name missing from the block list would show
        // as two numbers run together.
        QTest::newRow("every block tag")
            << u"0<p>1<div>2<h1>3<h2>4<h3>5<h4>6<h5>7<h6>8<ul>9<ol>10<li>11<br>12<hr>13<header>14<footer>15<article>16"
               "<pre>17<table>18<tbody>19<thead>20<td>21<tr>22<tfoot>23<blockquote>24<dt>25<dd>26<dl>27<summary>28"
               "<details>29<nav>30<section>31"_qs
            << u"0 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18 19 20 21 22 23 24 25 26 27 28 29 30 31"_qs;
        QTest::newRow("first > ends a comment") << u"a<!-- x > y -->b"_qs << u"a y -->b"_qs;
        // Quotes are not honoured: the tag ends at the > inside the title, and what remains of the
        // attribute comes out as text.
        QTest::newRow("first > ends a tag, quoted or not") << u"<a title=\"1>2\">x</a>"_qs << u"2\">x"_qs;
        QTest::newRow("doctype is a tag") << u"<!DOCTYPE html><p>x"_qs << u"x"_qs;
        QTest::newRow("script text stays") << u"<script>var a = 1;</script>b"_qs << u"var a = 1;b"_qs;
        QTest::newRow("text ends in a tag") << u"x<"_qs << u"x"_qs;
        QTest::newRow("text ends after the slash") << u"x</"_qs << u"x"_qs;
        QTest::newRow("unclosed tag") << u"x<p class=a"_qs << u"x"_qs;
        QTest::newRow("empty name") << u"a<>b"_qs << u"ab"_qs;
        QTest::newRow("leading white space dropped") << u"\n\n<p> a"_qs << u"a"_qs;
        // Replacement is a single pass: the &lt; that results from &amp; is not replaced again.
        QTest::newRow("entity replaced once") << u"&amp;lt;"_qs << u"&lt;"_qs;
        // Entities are replaced after folding, so the blanks they stand for are not merged.
        QTest::newRow("nbsp after folding") << u"1&nbsp;&nbsp;2"_qs << u"1  2"_qs;
        QTest::newRow("nbsp beside blanks") << u"1 &nbsp; 2"_qs << u"1   2"_qs;
        QTest::newRow("entities are case-sensitive") << u"&NBSP;"_qs << u"&NBSP;"_qs;
        QTest::newRow("entity outside the table") << u"&hellip;"_qs << u"&hellip;"_qs;
        // Trimming also happens before the replacement, which is why this blank stays while the
        // typed one in the next row goes.
        QTest::newRow("trailing nbsp entity stays") << u"x&nbsp;"_qs << u"x "_qs;
        QTest::newRow("trailing blank goes") << u"x "_qs << u"x"_qs;
        QTest::newRow("trailing Unicode white space goes") << u"a\u3000\u00a0\u2028\ufeff\u205f"_qs << u"a"_qs;
        QTest::newRow("zero-width space is not white space") << u"a\u200b"_qs << u"a\u200b"_qs;
        QTest::newRow("inner Unicode white space stays") << u"a\u3000b\u00a0\u00a0c"_qs << u"a\u3000b\u00a0\u00a0c"_qs;
        QTest::newRow("empty") << u""_qs << u""_qs;
    }
    void testInnerText()
    {
        QFETCH(QString, html);
        QFETCH(QString, text);
        const QString result = Search::getInnerTextFromHTMLCode(html);
        QCOMPARE(result, text);
        // QCOMPARE treats a null and an empty string as equal, so this needs a check of its own:
        // only null input may give a null result.
        QVERIFY(!result.isNull());
    }

    void testInnerTextOfNullIsNull()
    {
        QVERIFY(Search::getInnerTextFromHTMLCode(QString()).isNull());
    }

    void testEntityTable_data()
    {
        QTest::addColumn<QString>("entity");
        QTest::addColumn<QString>("value");
        const QList<std::pair<const char16_t *, const char16_t *>> table{
            {u"&nbsp;", u" "}, {u"&#160;", u" "}, {u"&lt;", u"<"}, {u"&#60;", u"<"}, {u"&gt;", u">"},
            {u"&#62;", u">"}, {u"&amp;", u"&"}, {u"&#38;", u"&"}, {u"&quot;", u"\""}, {u"&#34;", u"\""},
            {u"&apos;", u"'"}, {u"&#39;", u"'"}, {u"&cent;", u"¢"}, {u"&#162;", u"¢"}, {u"&pound;", u"£"},
            {u"&#163;", u"£"}, {u"&yen;", u"¥"}, {u"&#165;", u"¥"}, {u"&euro;", u"€"}, {u"&#8364;", u"€"},
            {u"&copy;", u"©"}, {u"&#169;", u"©"}, {u"&reg;", u"®"}, {u"&#174;", u"®"}, {u"&dollar;", u"$"},
            {u"&#36;", u"$"}};
        for (const auto &[entity, value] : table)
            QTest::newRow(QString::fromUtf16(entity).toLatin1().constData()) << QString::fromUtf16(entity) << QString::fromUtf16(value);
    }
    void testEntityTable()
    {
        QFETCH(QString, entity);
        QFETCH(QString, value);
        QCOMPARE(Search::replaceHTMLEntities(u"x"_qs + entity + u"y"_qs), u"x"_qs + value + u"y"_qs);
        // Two entities side by side show that the search continues directly after a replacement.
        QCOMPARE(Search::replaceHTMLEntities(entity + entity), value + value);
    }

    void testEntityExpressionIsTheTableInOrder()
    {
        const QString pattern = Search::HTMLEntitiesReplaceRegexp().pattern();
        QVERIFY(pattern.startsWith(u"(&nbsp;|&#160;|&lt;|"));
        QVERIFY(pattern.endsWith(u"|&dollar;|&#36;)"));
        // Thirteen characters, each by name and by number, make 26 entries and so 25 bars.
        QCOMPARE(pattern.count(u'|'), 25);
        QVERIFY(!(Search::HTMLEntitiesReplaceRegexp().patternOptions() & QRegularExpression::CaseInsensitiveOption));
    }

    void testSingleSpaceStringBuffer()
    {
        SingleSpaceStringBuffer buffer;
        for (QChar c : QStringView(u" \t\r\na \t\r\nb\u00a0\u00a0 \n"))
            buffer.writeCharCode(c.unicode());
        // Only the four ASCII codes fold; the end is trimmed in the Unicode sense.
        QCOMPARE(buffer.toString(), u"a b"_qs);
        // Reading the buffer must not change it: the trailing white space trimmed from the result
        // above is still there and comes out before the next character, the final blank and line
        // break as one blank.
        buffer.writeCharCode(u'c');
        QCOMPARE(buffer.toString(), u"a b\u00a0\u00a0 c"_qs);
        QCOMPARE(SingleSpaceStringBuffer().toString(), QString());
    }
};

QTEST_GUILESS_MAIN(TestSearchText)
#include "test_search_text.moc"
