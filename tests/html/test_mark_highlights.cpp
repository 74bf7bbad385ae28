/*
 * Tests the helpers that list highlights in an article's HTML, unwrap them by id and read a
 * highlight's style from its classes. A highlight is one or more plmark elements with the same
 * plm-id, since it can run across several elements, so listing has to merge them and unwrapping
 * has to find them all. Apart from the style test, which parses a small document, the helpers take
 * and return HTML as strings.
 */
#include "html/html_parser.h"
#include "html/html_selector.h"
#include "html/mark_highlights.h"

#include <QTest>

class TestMarkHighlights : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void testOrderedIDsOncePerHighlightInDocumentOrder()
    {
        // A appears twice, once in each paragraph, and the last two marks have no id or an empty
        // one. The expected list is A, B: the repeat and both marks without a usable id are left
        // out.
        const QString html = u"<p><plmark plm-id=\"A\">a</plmark> x <plmark plm-id=\"B\">b</plmark></p>"
                             u"<p><plmark plm-id=\"A\">a2</plmark><plmark>none</plmark><plmark plm-id=\"\">empty</plmark></p>"_qs;
        QCOMPARE(MarkHighlights::orderedIDs(html), (QStringList{u"A"_qs, u"B"_qs}));
        QVERIFY(MarkHighlights::orderedIDs(QString()).isEmpty());
        QVERIFY(MarkHighlights::orderedIDs(u"<p>no marks</p>"_qs).isEmpty());
    }

    void testUnwrap_data()
    {
        QTest::addColumn<QString>("html");
        QTest::addColumn<QString>("uuid");
        QTest::addColumn<QString>("expected");
        QTest::newRow("across three elements keeps the text")
            << u"<p><plmark plm-id=\"m1\" class=\"plm-red\">one</plmark></p><p><plmark plm-id=\"m1\">two</plmark>"
               u"<b><plmark plm-id=\"m1\">three</plmark></b></p>"_qs
            << u"m1"_qs << u"<p>one</p><p>two<b>three</b></p>"_qs;
        QTest::newRow("others stay")
            << u"<p><plmark plm-id=\"m1\">a</plmark><plmark plm-id=\"m2\">b</plmark></p>"_qs << u"m1"_qs
            << u"<p>a<plmark plm-id=\"m2\">b</plmark></p>"_qs;
        QTest::newRow("empty highlight removed") << u"<p>x<plmark plm-id=\"m1\"></plmark>y</p>"_qs << u"m1"_qs << u"<p>xy</p>"_qs;
        // The input is already in the form the serialiser writes, so it can be compared unchanged.
        QTest::newRow("absent id leaves it unchanged")
            << u"<p><plmark plm-id=\"m1\">a</plmark></p>"_qs << u"zz"_qs << u"<p><plmark plm-id=\"m1\">a</plmark></p>"_qs;
        // An id from a synchronised row is compared, never read as selector text.
        QTest::newRow("quote and bracket id")
            << u"<p><plmark plm-id=\"m1\">a</plmark><plmark plm-id='x\"]'>b</plmark></p>"_qs << u"\"], plmark"_qs
            << u"<p><plmark plm-id=\"m1\">a</plmark><plmark plm-id=\"x&quot;]\">b</plmark></p>"_qs;
        // Read as a selector, * would match both marks; as a plain value it equals only the second
        // id.
        QTest::newRow("selector-looking id matches only itself")
            << u"<p><plmark plm-id=\"m1\">a</plmark><plmark plm-id=\"*\">b</plmark></p>"_qs << u"*"_qs
            << u"<p><plmark plm-id=\"m1\">a</plmark>b</p>"_qs;
    }
    void testUnwrap()
    {
        QFETCH(QString, html);
        QFETCH(QString, uuid);
        QFETCH(QString, expected);
        QCOMPARE(MarkHighlights::unwrap(html, uuid), expected);
    }

    void testUnwrapAllAppliesEachInTurn()
    {
        const QString html = u"<p><plmark plm-id=\"a\">1</plmark><plmark plm-id=\"b\">2</plmark><plmark plm-id=\"c\">3</plmark></p>"_qs;
        // The result of removing a is the input for removing c, and b between them keeps its
        // element.
        QCOMPARE(MarkHighlights::unwrapAll(html, {u"a"_qs, u"c"_qs}), u"<p>1<plmark plm-id=\"b\">2</plmark>3</p>"_qs);
        QCOMPARE(MarkHighlights::unwrapAll(html, {}), html);
    }

    void testStyleIsTheFirstMatchingClass()
    {
        const auto styleOf = [](const QString &cls) {
            // The document stays in a local variable because the selected element belongs to it
            // and must outlive the call below.
            const auto doc = Html::parse(u"<plmark class=\""_qs + cls + u"\">x</plmark>"_qs);
            return MarkHighlights::styleOf(*Html::Selector::parse(u"plmark")->selectFirst(*doc));
        };
        QCOMPARE(styleOf(u"note-flag plm-red"_qs), u"red"_qs);
        // With two style classes the order in the attribute decides, not the style's name.
        QCOMPARE(styleOf(u"plm-qianniuzi plm-red"_qs), u"qianniuzi"_qs);
        // The prefix with nothing after it names no style, so the result is empty.
        QCOMPARE(styleOf(u"plm- other"_qs), QString());
        QCOMPARE(styleOf(QString()), QString());
    }
};

// Needs no display: this main creates only a QCoreApplication.
QTEST_GUILESS_MAIN(TestMarkHighlights)
#include "test_mark_highlights.moc"
