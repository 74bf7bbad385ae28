/*
 * Checks the HTML toolkit on small literal inputs: text is parsed into a tree, the tree is
 * serialised, edited or searched with selectors, and the outcome is compared with a string or a
 * list of ids. Table cases come in pairs: Qt Test runs a slot once per row of its _data slot, so
 * the column names and the QFETCH names must agree. The selector cases share one constant page but
 * parse it afresh, so no case sees another's changes. Nodes are owned through unique_ptr, while
 * the tests hold plain pointers that work as long as the owner lives.
 */
#include "html/html_dom.h"
#include "html/html_parser.h"
#include "html/html_selector.h"
#include "html/html_serializer.h"
#include "tree_check.h"

#include <QTest>

using namespace Html;

namespace {

// The document dies when this returns, so the result has to be a string and not a node. body() is
// used without a null check because even empty input yields a body, as the skeleton row further
// down shows. The body tag itself is not part of the result.
QString bodyHtml(const QString &html)
{
    const std::unique_ptr<Document> document = parse(html);
    return document->body()->innerHtml();
}

// Keeps the order of the list, so a comparison of the ids checks document order as well as
// membership.
QStringList idsOf(const QList<Element *> &elements)
{
    QStringList ids;
    for (const Element *element : elements)
        ids.append(element->id());
    return ids;
}

// The ids name the elements in the expected lists, and several details are there to catch near
// misses. p3 has class "A" so that .a must not find it, p2 sits in a section so that "div > p"
// must skip it, and mid, inner and deep are nested so that a child step can fail on the nearest
// div and succeed on a farther one. Changing the page changes the expected ids of many rows.
const QString kSelectorPage = QStringLiteral(
    "<div id=\"d1\" class=\"a b\"><p id=\"p1\" class=\"b\">x<span id=\"s1\" data-k=\"v\" title='say \"hi\"'></span></p>"
    "<section id=\"sec\"><p id=\"p2\" lang=\"zh\"><plmark id=\"m1\" plm-id=\"u-1\" class=\"note plm-red\"></plmark></p></section></div>"
    "<p id=\"p3\" class=\"A\"></p>"
    "<div id=\"x\" class=\"x\"><div id=\"mid\"><div id=\"inner\"><span id=\"deep\"></span></div></div></div>"
    "<svg id=\"g\" viewBox=\"0 0 1 1\"><foreignObject id=\"fo\"></foreignObject></svg>");

} // namespace

class TestHtmlDom : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void testSerializesBody_data()
    {
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("expected");
        QTest::newRow("unknown tag keeps its name")
            << QStringLiteral("<p>a<PLMARK plm-id=\"x\" class=\"plm-red\">B</plmark>c")
            << QStringLiteral("<p>a<plmark plm-id=\"x\" class=\"plm-red\">B</plmark>c</p>");
        QTest::newRow("void elements have no end tag")
            << QStringLiteral("<p>a<br>b<br/><img src=\"x.png\" alt=\"y\"></p><hr><input disabled>")
            << QStringLiteral("<p>a<br>b<br><img src=\"x.png\" alt=\"y\"></p><hr><input disabled=\"\">");
        // Inside script, < and && must come out as they went in; escaping them would change the
        // program text.
        QTest::newRow("script text is raw")
            << QStringLiteral("x<script>if (a < b && c > d) {}</script>")
            << QStringLiteral("x<script>if (a < b && c > d) {}</script>");
        // The &amp; inside xmp is neither decoded on the way in nor escaped again on the way out,
        // and the b tags there are text, not elements.
        QTest::newRow("style and xmp text are raw")
            << QStringLiteral("x<style>a > b { content: \"&\" }</style><xmp><b>&amp;</b></xmp>")
            << QStringLiteral("x<style>a > b { content: \"&\" }</style><xmp><b>&amp;</b></xmp>");
        // References are decoded by the parser, and the serialiser escapes again just what it
        // needs: &copy; comes back as the plain character, the no-break space as &nbsp;, and
        // quotes in text stay bare.
        QTest::newRow("text is escaped")
            << QStringLiteral("&lt;tag&gt; &amp; &nbsp;x &copy; \"q\"")
            << QStringLiteral("&lt;tag&gt; &amp; &nbsp;x © \"q\"");
        // The value arrives in single quotes and leaves in double quotes, so the inner double
        // quotes must become &quot; or the value would end early.
        QTest::newRow("attribute values are escaped")
            << QStringLiteral("<a title='say \"hi\" &amp; <go>&nbsp;'>x</a>")
            << QStringLiteral("<a title=\"say &quot;hi&quot; &amp; &lt;go&gt;&nbsp;\">x</a>");
        // The parser restores the mixed-case SVG names from lower-case input. The self-closing
        // clippath is honoured in SVG but written back with an explicit end tag.
        QTest::newRow("svg names in camel case")
            << QStringLiteral("<svg viewbox=\"0 0 2 2\"><foreignobject><p>x</p></foreignobject><clippath/></svg>")
            << QStringLiteral("<svg viewBox=\"0 0 2 2\"><foreignObject><p>x</p></foreignObject><clipPath></clipPath></svg>");
        QTest::newRow("foreign attributes keep their prefix")
            << QStringLiteral("<svg xmlns:xlink=\"http://www.w3.org/1999/xlink\"><use xlink:href=\"#a\" xml:lang=\"en\"/></svg>")
            << QStringLiteral("<svg xmlns:xlink=\"http://www.w3.org/1999/xlink\"><use xlink:href=\"#a\" xml:lang=\"en\"></use></svg>");
        QTest::newRow("cdata in svg becomes text")
            << QStringLiteral("<svg><![CDATA[x<y]]></svg>") << QStringLiteral("<svg>x&lt;y</svg>");
        // An HTML parser drops one line feed straight after these start tags. Two go in and two
        // must come out, so the serialiser has to put the dropped one back; otherwise each parse
        // and save would eat a line.
        QTest::newRow("leading line feed of pre survives")
            << QStringLiteral("<pre>\n\nx</pre><textarea>\n\na&amp;b</textarea>")
            << QStringLiteral("<pre>\n\nx</pre><textarea>\n\na&amp;b</textarea>");
        QTest::newRow("comments") << QStringLiteral("a<!-- c -- d -->b") << QStringLiteral("a<!-- c -- d -->b");
        // A td outside a table would normally be dropped, but it is allowed to stay inside a
        // template.
        QTest::newRow("template content") << QStringLiteral("x<template><td>1</td></template>")
                                          << QStringLiteral("x<template><td>1</td></template>");
        QTest::newRow("noscript content is mark-up") << QStringLiteral("x<noscript><p>x &amp; y</p></noscript>")
                                                     << QStringLiteral("x<noscript><p>x &amp; y</p></noscript>");
        // The missing tbody is added, and the second td closes the first.
        QTest::newRow("table repaired") << QStringLiteral("<table><tr><td>1<td>2</table>")
                                        << QStringLiteral("<table><tbody><tr><td>1</td><td>2</td></tr></tbody></table>");
        // The end tag of b arrives while i is still open, so i is split into one element inside b
        // and another after it.
        QTest::newRow("misnested formatting") << QStringLiteral("<b><i>x</b>y</i>")
                                              << QStringLiteral("<b><i>x</i></b><i>y</i>");
        QTest::newRow("head content leaves the body") << QStringLiteral("<title>T</title><p>x")
                                                      << QStringLiteral("<p>x</p>");
        // The raw NUL is dropped, giving "ab", while the two references to impossible characters
        // become U+FFFD. The unknown reference stays as text, so its ampersand is escaped.
        QTest::newRow("NUL and invalid references") << QStringLiteral("a\u0000b &#0; &#x110000; &bogus;")
                                                    << QStringLiteral("ab \uFFFD \uFFFD &amp;bogus;");
    }
    void testSerializesBody()
    {
        QFETCH(QString, input);
        QFETCH(QString, expected);
        QCOMPARE(bodyHtml(input), expected);
    }

    void testSerializesWholeDocument_data()
    {
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("expected");
        QTest::newRow("empty text gives the skeleton") << QString() << QStringLiteral("<html><head></head><body></body></html>");
        QTest::newRow("doctype and head")
            << QStringLiteral("<!DOCTYPE html><html lang=\"zh\"><head><meta charset=\"utf-8\"><title>a&lt;b</title></head><body>x</body></html>")
            << QStringLiteral("<!DOCTYPE html><html lang=\"zh\"><head><meta charset=\"utf-8\"><title>a&lt;b</title></head><body>x</body></html>");
        // The doctype name is lowered to "html", but both identifiers keep their case and
        // spelling.
        QTest::newRow("legacy doctype keeps its identifiers")
            << QStringLiteral("<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01//EN\" \"http://www.w3.org/TR/html4/strict.dtd\">x")
            << QStringLiteral("<!DOCTYPE html PUBLIC \"-//W3C//DTD HTML 4.01//EN\" \"http://www.w3.org/TR/html4/strict.dtd\"><html><head></head><body>x</body></html>");
        // The comment is a child of the document, not of the root, so it comes out ahead of the
        // html tag.
        QTest::newRow("comment before the root") << QStringLiteral("<!--a--><p>x")
                                                 << QStringLiteral("<!--a--><html><head></head><body><p>x</p></body></html>");
    }
    void testSerializesWholeDocument()
    {
        QFETCH(QString, input);
        QFETCH(QString, expected);
        // Called on the document, innerHtml() also covers the doctype and comments outside the
        // root element.
        QCOMPARE(parse(input)->innerHtml(), expected);
    }

    void testDocumentParts()
    {
        const std::unique_ptr<Document> document = parse(QStringLiteral("<title>t</title><p>x</p>"));
        QCOMPARE(document->documentElement()->tagName(), QStringLiteral("html"));
        QCOMPARE(document->head()->innerHtml(), QStringLiteral("<title>t</title>"));
        QCOMPARE(document->body()->outerHtml(), QStringLiteral("<body><p>x</p></body>"));
        QVERIFY(!document->doctype());

        // A frameset page has no body element; body() hands out the frameset in its place.
        const std::unique_ptr<Document> frames = parse(QStringLiteral("<frameset><frame src=a></frameset>"));
        QCOMPARE(frames->body()->tagName(), QStringLiteral("frameset"));
    }

    void testUtf8Input()
    {
        // Broken UTF-8 is replaced, not fatal.
        const QByteArray bytes("<p>\xe4\xb8\xad\xff\xe6</p>");
        // The three bytes e4 b8 ad form one character, ff is replaced on its own, and the cut-off
        // sequence begun by e6 is replaced without swallowing the < that follows, so the end tag
        // still counts.
        QCOMPARE(parseUtf8(bytes)->body()->innerHtml(), QStringLiteral("<p>中\uFFFD\uFFFD</p>"));
    }

    // Moves, inserts and removes nodes under one paragraph and checks the mark-up after the steps,
    // then the links of the whole tree. Nodes are moved and not copied, so a, b and c still point
    // at the same nodes after a move.
    void testMutationKeepsLinksAndOrder()
    {
        const std::unique_ptr<Document> document = parse(QStringLiteral("<p id=p>a<b>b</b>c</p>"));
        Element *p = document->body()->firstChild()->asElement();
        Node *a = p->firstChild();
        Node *b = a->nextSibling();
        Node *c = p->lastChild();

        // takeFromParent() hands ownership to the caller and insertBefore() takes it over, so the
        // text "c" moves to the front without being owned twice.
        p->insertBefore(c->takeFromParent(), a);
        QCOMPARE(p->innerHtml(), QStringLiteral("ca<b>b</b>"));
        p->appendChild(std::make_unique<Text>(QStringLiteral("<&>")));
        auto mark = std::make_unique<Element>(QStringLiteral("plmark"));
        mark->setAttribute(QStringLiteral("plm-id"), QStringLiteral("1\"2"));
        // mark is empty after the move, so the returned pointer is the way to reach the placed
        // element.
        Node *placed = p->insertBefore(std::move(mark), b);
        QCOMPARE(placed->parent(), p);
        QCOMPARE(p->innerHtml(), QStringLiteral("ca<plmark plm-id=\"1&quot;2\"></plmark><b>b</b>&lt;&amp;&gt;"));
        // b is not used again after this line, since the test no longer has a claim on the node.
        b->remove();
        p->firstChild()->remove();
        QCOMPARE(p->innerHtml(), QStringLiteral("a<plmark plm-id=\"1&quot;2\"></plmark>&lt;&amp;&gt;"));
        QVERIFY(linksAreConsistent(*document));

        // detached now owns the paragraph, and p stays valid for the checks below just because
        // detached lives to the end of the test.
        std::unique_ptr<Node> detached = p->takeFromParent();
        QVERIFY(!detached->parent());
        // Taking a node that has no parent gives a null pointer and leaves the node where it is.
        QVERIFY(!detached->takeFromParent());
        QCOMPARE(document->body()->innerHtml(), QString());
        QCOMPARE(detached->outerHtml(), QStringLiteral("<p id=\"p\">a<plmark plm-id=\"1&quot;2\"></plmark>&lt;&amp;&gt;</p>"));
        QCOMPARE(p->childNodes().size(), 3);
    }

    void testAttributes()
    {
        Element element(QStringLiteral("p"));
        QVERIFY(!element.hasAttribute(u"class"));
        element.setAttribute(QStringLiteral("class"), QStringLiteral(" one\ttwo  three "));
        element.setAttribute(QStringLiteral("id"), QString());
        // Setting a name again replaces the value, which is why two attributes are counted after
        // three calls. The new value mixes blank, tab and line feed to show that each of them
        // separates class names.
        element.setAttribute(QStringLiteral("class"), QStringLiteral(" one\ttwo\nthree "));
        QCOMPARE(element.attributes().size(), 2);
        // The id was set to a null string; it still counts as present and is written as id="".
        QVERIFY(element.hasAttribute(u"id"));
        QVERIFY(element.hasClass(u"two"));
        QVERIFY(element.hasClass(u"three"));
        // Class names match whole, so a prefix of "two" is not enough. An empty name matches
        // nothing, even though the value has blanks at both ends.
        QVERIFY(!element.hasClass(u"tw"));
        QVERIFY(!element.hasClass(u""));
        element.removeAttribute(u"class");
        QCOMPARE(element.outerHtml(), QStringLiteral("<p id=\"\"></p>"));
        element.setAttribute(QStringLiteral("data-a"), QStringLiteral("1"));
        element.setAttribute(QStringLiteral("style"), QStringLiteral("x"));
        // Removes data-a by its name; id and style stay in their order.
        element.removeAttributesIf([](const Attribute &attr) { return attr.name.startsWith(u"data-"); });
        QCOMPARE(element.outerHtml(), QStringLiteral("<p id=\"\" style=\"x\"></p>"));
    }

    void testSelectorMatches_data()
    {
        QTest::addColumn<QString>("selector");
        QTest::addColumn<QStringList>("ids");
        QTest::newRow("type") << QStringLiteral("p") << QStringList{u"p1"_qs, u"p2"_qs, u"p3"_qs};
        QTest::newRow("type ignores case") << QStringLiteral("P") << QStringList{u"p1"_qs, u"p2"_qs, u"p3"_qs};
        QTest::newRow("unknown type") << QStringLiteral("plmark") << QStringList{u"m1"_qs};
        QTest::newRow("svg type") << QStringLiteral("foreignObject") << QStringList{u"fo"_qs};
        QTest::newRow("id") << QStringLiteral("#p2") << QStringList{u"p2"_qs};
        QTest::newRow("class") << QStringLiteral(".b") << QStringList{u"d1"_qs, u"p1"_qs};
        QTest::newRow("class is case-sensitive") << QStringLiteral(".a") << QStringList{u"d1"_qs};
        QTest::newRow("two classes") << QStringLiteral(".a.b") << QStringList{u"d1"_qs};
        QTest::newRow("compound") << QStringLiteral("p#p1.b") << QStringList{u"p1"_qs};
        QTest::newRow("descendant") << QStringLiteral("div p") << QStringList{u"p1"_qs, u"p2"_qs};
        QTest::newRow("child") << QStringLiteral("div > p") << QStringList{u"p1"_qs};
        QTest::newRow("child without blanks") << QStringLiteral("section>p>plmark") << QStringList{u"m1"_qs};
        QTest::newRow("chain") << QStringLiteral("body > div section p plmark") << QStringList{u"m1"_qs};
        // The nearest div above deep is inner, whose parent is mid and not .x. The matcher must go
        // on upwards to mid, whose parent is .x, instead of giving up at the first div.
        QTest::newRow("child needs a further ancestor") << QStringLiteral(".x > div span") << QStringList{u"deep"_qs};
        QTest::newRow("attribute present") << QStringLiteral("[data-k]") << QStringList{u"s1"_qs};
        QTest::newRow("attribute name ignores case") << QStringLiteral("[DATA-K]") << QStringList{u"s1"_qs};
        QTest::newRow("attribute quoted") << QStringLiteral("[data-k=\"v\"]") << QStringList{u"s1"_qs};
        QTest::newRow("attribute bare") << QStringLiteral("[ data-k = v ]") << QStringList{u"s1"_qs};
        QTest::newRow("attribute other value") << QStringLiteral("[data-k='w']") << QStringList{};
        QTest::newRow("attribute value is case-sensitive") << QStringLiteral("[data-k=V]") << QStringList{};
        QTest::newRow("escaped quote in value") << QStringLiteral("[title=\"say \\\"hi\\\"\"]") << QStringList{u"s1"_qs};
        // In the selector the escape \2d stands for a hyphen and the blank after it ends the
        // escape, so the value compared is "u-1".
        QTest::newRow("hex escape in value") << QStringLiteral("[plm-id=\"u\\2d 1\"]") << QStringList{u"m1"_qs};
        QTest::newRow("highlight") << QStringLiteral("plmark[plm-id=\"u-1\"]") << QStringList{u"m1"_qs};
        QTest::newRow("svg attribute") << QStringLiteral("svg[viewbox]") << QStringList{u"g"_qs};
        // The result follows the page and not the order of the list: s1 stands between p1 and p2,
        // although span is named first.
        QTest::newRow("list in document order") << QStringLiteral("span, p") << QStringList{u"p1"_qs, u"s1"_qs, u"p2"_qs, u"p3"_qs, u"deep"_qs};
        QTest::newRow("universal child") << QStringLiteral("#mid > *") << QStringList{u"inner"_qs};
        QTest::newRow("nothing") << QStringLiteral("article") << QStringList{};
    }
    void testSelectorMatches()
    {
        QFETCH(QString, selector);
        QFETCH(QStringList, ids);
        const std::unique_ptr<Document> document = parse(kSelectorPage);
        QString error;
        const std::optional<Selector> parsed = Selector::parse(selector, &error);
        // Guards the dereferences below and prints the parser's message when a row's selector is
        // refused.
        QVERIFY2(parsed, qPrintable(error));
        QCOMPARE(idsOf(parsed->selectAll(*document)), ids);
        Element *first = parsed->selectFirst(*document);
        // With no expected ids, value(0) gives an empty string, which equals the QString() used
        // when selectFirst() finds nothing.
        QCOMPARE(first ? first->id() : QString(), ids.value(0));
    }

    void testSelectAllSearchesBelowTheRoot()
    {
        const std::unique_ptr<Document> document = parse(kSelectorPage);
        Element *section = Selector::parse(u"#sec")->selectFirst(*document);
        // The root of the search is not a candidate itself, so "section" adds nothing here
        // although the root is a section.
        QCOMPARE(idsOf(Selector::parse(u"p, section")->selectAll(*section)), QStringList{u"p2"_qs});
        // The ancestors above the root still count for combinators.
        QCOMPARE(idsOf(Selector::parse(u"div p")->selectAll(*section)), QStringList{u"p2"_qs});
    }

    // Some of these are broken text, such as an open bracket or a missing operand. Others, such as
    // :hover, a + b and [a~=b], are valid CSS that this selector parser does not take; it must
    // refuse them instead of matching something else.
    void testRejectsSelectorsOutsideTheGrammar_data()
    {
        QTest::addColumn<QString>("selector");
        for (const char *text : {"", " ", "p,", ",p", "p >", "> p", "[", "[a", "[a=", "[a=\"x]", "[=x]", "#", ".", "p!",
                                 ":hover", "p:first-child", "a + b", "a ~ b", "[a~=b]", "#1a", "p..b"})
            QTest::newRow(text) << QString::fromLatin1(text);
    }
    void testRejectsSelectorsOutsideTheGrammar()
    {
        QFETCH(QString, selector);
        QString error;
        QVERIFY(!Selector::parse(selector, &error));
        // The caller must get a message and not just an empty result; the test pins one word of
        // it.
        QVERIFY(error.contains(u"selector"));
    }

    // Pasted into selector text, the value would read as plmark[plm-id="x"], p, [id=""] and find a
    // and n. Compared as a plain value it finds m alone. The upper-case tag name shows that the
    // type still ignores case.
    void testElementWithAttributeComparesTheValueOnly()
    {
        const QString crafted = QStringLiteral("x\"], p, [id=\"");
        const std::unique_ptr<Document> document = parse(
            QStringLiteral("<p id=a><plmark id=m plm-id='x\"], p, [id=\"'>1</plmark><plmark id=n plm-id=x>2</plmark></p>"));
        const Selector selector = Selector::elementWithAttribute(QStringLiteral("PLMARK"), QStringLiteral("plm-id"), crafted);
        QCOMPARE(idsOf(selector.selectAll(*document)), QStringList{u"m"_qs});
    }

    // With 100000 nested elements, a serialiser, matcher or destructor that called itself once per
    // level could exhaust the stack. The tree is built by hand, so the parser plays no part.
    void testDeepTreeNeedsNoStack()
    {
        const int depth = 100000;
        auto root = std::make_unique<Element>(QStringLiteral("div"));
        Node *tip = root.get();
        // appendChild() returns the node it placed, so tip moves one level down in each round.
        for (int i = 0; i < depth; ++i)
            tip = tip->appendChild(std::make_unique<Element>(QStringLiteral("span")));
        tip->appendChild(std::make_unique<Text>(QStringLiteral("x")));
        const QString html = root->outerHtml();
        // A span adds 13 characters with both tags, the outer div 11 and the text 1, which makes
        // 1300012.
        QCOMPARE(html.size(), qsizetype(depth) * 13 + 11 + 1);
        QCOMPARE(Selector::parse(u"span")->selectAll(*root).size(), depth);
        // Just the outermost span has the div as its parent. The div is the root of the search,
        // yet it still counts for the combinator.
        QCOMPARE(Selector::parse(u"div > span")->selectAll(*root).size(), 1);
        root.reset(); // the destructor walks a flat list
    }
};

// Runs the slots without a GUI application. The moc file is included below because the Q_OBJECT
// class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TestHtmlDom)
#include "test_html_dom.moc"
