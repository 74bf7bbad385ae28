/*
 * Feeds damaged and extreme HTML to the parser and to the helpers built on it, to show that they
 * return and leave a tree with consistent links. Inputs come from three sources: random fragments,
 * fixture pages that are cut or altered, and fixed shapes of extreme depth or size. They all go
 * through exercise(), which reports the first broken rule as text. Random choices come from one
 * seeded generator per test, so an input depends on the draws before it, and a run can be repeated
 * with the same seed.
 */
#include "html/html_parser.h"
#include "html/html_selector.h"
#include "html/trim_useless_tag_and_attr.h"
#include "support/test_env.h"
#include "tree_check.h"
#include "html/html_utils.h"
#include "util/search_text.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTest>

#include <array>

namespace {

// Mixes names that switch the parser into different modes, such as tables, raw text, SVG, MathML
// and framesets, with odd case and a control character. The entries decay to const char *, which
// pick() relies on.
constexpr std::array kTagNames{
    "html", "head", "body", "p", "div", "span", "a", "b", "i", "em", "strong", "table", "tbody", "thead", "tfoot",
    "tr", "td", "th", "caption", "colgroup", "col", "select", "option", "optgroup", "li", "ul", "ol", "dl", "dt",
    "dd", "form", "input", "textarea", "button", "script", "style", "title", "noscript", "template", "svg", "math",
    "foreignObject", "desc", "mi", "mo", "mtext", "annotation-xml", "plaintext", "xmp", "iframe", "noembed",
    "noframes", "frameset", "frame", "pre", "listing", "plmark", "custom-x", "h1", "h2", "nobr", "font", "center",
    "marquee", "object", "applet", "image", "isindex", "keygen", "ruby", "rt", "rp", "br", "hr", "img", "meta",
    "link", "base", "BODY", "TaBlE", "svG", "path", "clippath", "a:b", "x\x01y"};

// The entries start with a blank so that they can be appended straight after a tag name. Those
// with an open quote swallow the mark-up that follows until another quote turns up.
constexpr std::array kAttributes{
    " id=a", " class=\"x y\"", " href='/p?a=1&b=2'", " plm-id=\"u-1\"", " style=color:red", " data-x", " a=\"unterminated",
    " b='", " c=", " =d", " xlink:href=#s", " xmlns=\"http://www.w3.org/2000/svg\"", " xmlns:xlink=x",
    " definitionurl=u", " viewbox=\"0 0 1 1\"", " encoding=\"text/html\"", " type=hidden", " color=red", " size=3",
    " face=x", " id=a id=b", " src=\"&#xD800;\"", " alt=&amp", " /", " \"q\"=1", " \t\n\f"};

constexpr std::array kTextFragments{
    "text", " ", "\n", "\r\n", "\t", "&amp;", "&amp", "&#x1F600;", "&#xD800;", "&#0;", "&#1114112;", "&#x;",
    "&notin", "&notit;", "&", "<", ">", "<!--", "-->", "--!>", "<!-->", "<!DOCTYPE html>",
    "<!DOCTYPE x PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\">", "<![CDATA[", "]]>", "<?php ?>", "</", "</>",
    "<a<b", "\"", "'", "=", "中文", "😀", "\xc2\xa0", "·", "\xef\xbb\xbf", "<plmark plm-id=\"x\">", "</plmark>"};

const QStringList kSelectors{u"p"_qs, u"div > span"_qs, u"[href]"_qs, u"plmark[plm-id]"_qs, u"table td, svg > *"_qs,
                             u"body > *"_qs};

// Starts as a success, so exercise() can end with an empty initialiser; a failure carries its
// reason.
struct Outcome
{
    bool ok = true;
    QString why;
};

// Parse, walk, query, mutate and serialise one input; every helper built on the toolkit too.
Outcome exercise(const QByteArray &bytes)
{
    const std::unique_ptr<Html::Document> document = Html::parseUtf8(bytes);
    if (!document->documentElement() || document->documentElement()->tagName() != u"html")
        return {false, u"no html element"_qs};
    if (!linksAreConsistent(*document))
        return {false, u"broken links after parse"_qs};
    // The counts are random and prove nothing; the sum just gives the matching work a use.
    qsizetype found = 0;
    for (const QString &selector : kSelectors)
        found += Html::Selector::parse(selector)->selectAll(*document).size();
    Q_UNUSED(found);

    // Asks just that the output parses to a document with a root. Equal trees are not demanded,
    // because arbitrary soup need not survive a round trip unchanged.
    const QString serialized = document->innerHtml();
    if (!Html::parse(serialized)->documentElement())
        return {false, u"serialisation does not parse"_qs};

    // The matches are collected before the first unwrap, so the tree is not searched while it
    // changes. Matches can be nested, such as a span in a b, so unwrapNode() must leave
    // descendants alive for later rounds.
    for (Html::Element *element : Html::Selector::parse(u"b, span, plmark, td"_qs)->selectAll(*document))
        unwrapNode(*element);
    if (!linksAreConsistent(*document))
        return {false, u"broken links after unwrap"_qs};
    // The result is dropped; the call checks that the altered tree can still be written out.
    document->innerHtml();

    // The helpers take text and their results are ignored: they pass by returning.
    const QString text = QString::fromUtf8(bytes);
    extracTextForTTS(text);
    trimUselessTagAndAttr(text);
    // The id "x" is the one in the plmark text fragment, so random soup can contain real matches.
    unwrapNodesWithAttribute(u"plmark"_qs, u"plm-id"_qs, u"x"_qs, text);
    Search::getInnerTextFromHTMLCode(text);
    return {};
}

class Soup
{
public:
    explicit Soup(quint32 seed) : m_random(seed) {}

    QByteArray next()
    {
        // The upper bound is exclusive, so an input has 1 to 299 fragments.
        QByteArray out;
        const int fragments = int(m_random.bounded(1, 300));
        for (int i = 0; i < fragments; ++i)
            appendFragment(out);
        return out;
    }

    // A few random edits: insertions of mark-up characters, deletions and raw bytes.
    QByteArray mutate(QByteArray bytes)
    {
        const int edits = int(m_random.bounded(1, 12));
        // Deletions can empty the array, and then there is no valid position left to draw.
        for (int i = 0; i < edits && !bytes.isEmpty(); ++i) {
            const qsizetype at = m_random.bounded(bytes.size());
            switch (m_random.bounded(4)) {
            case 0:
                // The literal holds nine characters, so the index 0 to 8 does not reach its
                // terminating NUL.
                bytes.insert(at, "<>\"'=&/!-"[m_random.bounded(9)]);
                break;
            case 1:
                // Asks for 1 to 39 bytes; near the end, remove() takes what is there.
                bytes.remove(at, m_random.bounded(1, 40));
                break;
            case 2:
                bytes[at] = char(m_random.bounded(256));
                break;
            default:
                bytes.insert(at, pick(kTagNames));
                break;
            }
        }
        return bytes;
    }

    // The extra one makes the full size possible, so a cut can give anything from an empty page to
    // the whole page.
    qsizetype cut(qsizetype size) { return m_random.bounded(size + 1); }

private:
    // A template because the three tables differ in length and so in type.
    template<typename Array>
    const char *pick(const Array &array)
    {
        return array[m_random.bounded(quint32(array.size()))];
    }

    void appendFragment(QByteArray &out)
    {
        // Of six equal draws, two give a start tag, and one each gives an end tag, a text
        // fragment, raw bytes and plain words.
        switch (m_random.bounded(6)) {
        case 0:
        case 1:
            out += '<';
            out += pick(kTagNames);
            // The count is drawn once, in the initialiser, and gives 0 to 3 attributes.
            for (int n = int(m_random.bounded(4)); n > 0; --n)
                out += pick(kAttributes);
            out += m_random.bounded(5) == 0 ? "/>" : ">";
            break;
        case 2:
            out += "</";
            out += pick(kTagNames);
            out += '>';
            break;
        case 3:
            out += pick(kTextFragments);
            break;
        case 4:
            for (int n = int(m_random.bounded(1, 8)); n > 0; --n)
                out += char(m_random.bounded(256));
            break;
        default:
            out += "words and more words ";
            break;
        }
    }

    QRandomGenerator m_random;
};

// An unset or empty variable gives the fixed default, so ordinary runs repeat. Text that is not a
// number turns into seed 0.
quint32 seed()
{
    const QByteArray fromEnv = qgetenv("LQ_FUZZ_SEED");
    return fromEnv.isEmpty() ? 20240311u : fromEnv.toUInt();
}

// Files that cannot be opened are left out, so the caller has to check how many pages came back.
QList<QByteArray> fixturePages()
{
    QList<QByteArray> pages;
    const QDir dir(fixturePath(u"html"_qs));
    for (const QString &name : dir.entryList({u"*.html"_qs}, QDir::Files)) {
        QFile file(dir.filePath(name));
        if (file.open(QIODevice::ReadOnly))
            pages.append(file.readAll());
    }
    return pages;
}

// The fragment is read as a C string and ends at its first NUL, which is why the NUL row below
// builds its array directly.
QByteArray repeated(const char *fragment, int times, const char *tail = "")
{
    return QByteArray(fragment).repeated(times) + tail;
}

} // namespace

class TestHtmlFuzz : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void testRandomSoupSurvives()
    {
        Soup soup(seed());
        for (int i = 0; i < 3000; ++i) {
            const QByteArray input = soup.next();
            const Outcome outcome = exercise(input);
            // The input is printed as base64 because it can hold NUL and invalid UTF-8. Seed and
            // index also allow the run to be repeated.
            QVERIFY2(outcome.ok, qPrintable(QStringLiteral("soup %1 (seed %2): %3\n%4")
                                                 .arg(i).arg(seed()).arg(outcome.why, QString::fromLatin1(input.toBase64()))));
        }
    }

    void testTruncatedAndMutatedPagesSurvive()
    {
        const QList<QByteArray> pages = fixturePages();
        // Without this, a missing fixture directory would let the loop pass without testing
        // anything.
        QVERIFY(pages.size() >= 3);
        // A different seed keeps this sequence apart from that of the soup test.
        Soup soup(seed() + 1);
        for (const QByteArray &page : pages) {
            for (int i = 0; i < 300; ++i) {
                // Cuts fall anywhere, inside UTF-8 sequences and tags included.
                const QByteArray truncated = page.left(soup.cut(page.size()));
                QVERIFY2(exercise(truncated).ok, truncated.right(80).constData());
                // mutate() takes its argument by value, so edits do not pile up from round to
                // round.
                const QByteArray mutated = soup.mutate(page);
                QVERIFY2(exercise(mutated).ok, qPrintable(QString::fromLatin1(mutated.toBase64())));
            }
        }
    }

    void testHostileShapesSurvive_data()
    {
        QTest::addColumn<QByteArray>("input");
        QTest::newRow("deep div nesting") << repeated("<div>", 20000, "x");
        QTest::newRow("deep span nesting") << repeated("<span>", 30000, "x");
        QTest::newRow("deep svg nesting") << (QByteArray("<svg>") + repeated("<g>", 20000, "x"));
        QTest::newRow("nested tables") << repeated("<table><tr><td>", 3000, "x");
        QTest::newRow("formatting soup") << repeated("<a><b><i><p>", 3000);
        QTest::newRow("adoption agency") << repeated("<b><p>x</b>y", 3000);
        // The same name 5000 times, which tests the handling of duplicates as well as the number.
        QTest::newRow("many attributes") << (QByteArray("<p") + repeated(" a=1", 5000) + ">x");
        QTest::newRow("huge text") << QByteArray(2'000'000, 'x');
        QTest::newRow("huge attribute value") << (QByteArray("<p title=\"") + QByteArray(1'000'000, 'y') + "\">");
        QTest::newRow("huge tag name") << (QByteArray("<") + QByteArray(500'000, 'q') + ">");
        QTest::newRow("only less-than signs") << QByteArray(200'000, '<');
        QTest::newRow("unclosed comment") << (QByteArray("<!--") + QByteArray(100'000, '-'));
        QTest::newRow("NUL bytes") << QByteArray(10'000, '\0');
        QTest::newRow("invalid UTF-8") << repeated("\xff\xfe\xc0\x80\xed\xa0\x80", 10000);
        // After plaintext no end tag is recognised, so the rest, its own end tag included, is
        // text.
        QTest::newRow("plaintext swallows the rest") << QByteArray("<plaintext></plaintext><p>x</p>");
    }
    void testHostileShapesSurvive()
    {
        QFETCH(QByteArray, input);
        const Outcome outcome = exercise(input);
        QVERIFY2(outcome.ok, qPrintable(outcome.why));
    }
};

QTEST_GUILESS_MAIN(TestHtmlFuzz)
#include "test_html_fuzz.moc"
