/*
 * Shows on whole fixture pages that writing a parsed tree and parsing the output again loses
 * nothing. One test compares full tree dumps for the pages found in the directory; the other
 * counts chosen parts of named pages in both trees.
 */
#include "html/html_parser.h"
#include "html/html_selector.h"
#include "support/test_env.h"
#include "tree_check.h"

#include <QDir>
#include <QFile>
#include <QTest>

namespace {

// A missing file ends the whole program through qFatal(), since an empty string would parse to a
// bare skeleton and hide the mistake.
QString readFixture(const QString &name)
{
    QFile file(fixturePath(QStringLiteral("html/") + name));
    if (!file.open(QIODevice::ReadOnly))
        qFatal("missing fixture %s", qPrintable(name));
    return QString::fromUtf8(file.readAll());
}

} // namespace

class TestHtmlRoundtrip : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void testSerializedPageParsesToTheSameTree_data()
    {
        QTest::addColumn<QString>("name");
        // Rows come from the directory, so a new page is covered without a change here. The
        // minimum below catches a wrong or empty path.
        const QStringList names = QDir(fixturePath(QStringLiteral("html"))).entryList({QStringLiteral("*.html")}, QDir::Files);
        QVERIFY(names.size() >= 3);
        for (const QString &name : names)
            QTest::newRow(qPrintable(name)) << name;
    }
    void testSerializedPageParsesToTheSameTree()
    {
        QFETCH(QString, name);
        const std::unique_ptr<Html::Document> first = Html::parse(readFixture(name));
        const QString serialized = first->innerHtml();
        const std::unique_ptr<Html::Document> second = Html::parse(serialized);
        // Compares structure first. The text comparison after it shows that a second pass writes
        // the same output, so repeated saves do not drift.
        QCOMPARE(dumpTree(*second), dumpTree(*first));
        QCOMPARE(second->innerHtml(), serialized);
    }

    // The shapes that made each page worth keeping survive the trip as well.
    void testPagesKeepTheirParticularParts_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("selector");
        QTest::addColumn<int>("count");
        QTest::newRow("news figures") << u"news_article.html"_qs << u"figure > figcaption"_qs << 3;
        QTest::newRow("news table cells") << u"news_article.html"_qs << u"table.data tbody td"_qs << 24;
        QTest::newRow("news highlight") << u"news_article.html"_qs << u"p > plmark[plm-id=\"6f1c2a9e-4b7d-4e1f-9a3c-1d2e3f4a5b6c\"]"_qs << 1;
        // For a selector list the count is the total over its parts, here seven elements.
        QTest::newRow("news scripts") << u"news_article.html"_qs << u"script, noscript, style, link"_qs << 7;
        QTest::newRow("blog code blocks") << u"blog_post_code.html"_qs << u"pre > code"_qs << 2;
        QTest::newRow("blog svg parts") << u"blog_post_code.html"_qs << u"svg linearGradient, svg clipPath, svg foreignObject > div"_qs << 3;
        // The match shows that template contents are reached as children of the template element.
        QTest::newRow("blog template") << u"blog_post_code.html"_qs << u"template > li.comment"_qs << 1;
        QTest::newRow("broken: list items closed") << u"broken_markup.html"_qs << u"ul > li"_qs << 3;
        // Matches cells just where a tbody stands between table and row, so it depends on the
        // parser's repair.
        QTest::newRow("broken: rows repaired") << u"broken_markup.html"_qs << u"table > tbody > tr > td"_qs << 9;
        QTest::newRow("broken: highlight bare value") << u"broken_markup.html"_qs << u"ol > li > plmark[plm-id=abc]"_qs << 1;
        QTest::newRow("broken: unknown tags") << u"broken_markup.html"_qs << u"custom-widget > unknowntag"_qs << 1;
    }
    void testPagesKeepTheirParticularParts()
    {
        QFETCH(QString, name);
        QFETCH(QString, selector);
        QFETCH(int, count);
        const std::unique_ptr<Html::Document> first = Html::parse(readFixture(name));
        const std::unique_ptr<Html::Document> second = Html::parse(first->innerHtml());
        // value() throws if the selector is refused, so a mistyped row cannot pass quietly.
        const Html::Selector parsed = Html::Selector::parse(selector).value();
        // The first tree is checked against the number too; comparing the two trees alone would
        // miss a part that both had lost.
        QCOMPARE(parsed.selectAll(*first).size(), count);
        QCOMPARE(parsed.selectAll(*second).size(), count);
    }
};

QTEST_GUILESS_MAIN(TestHtmlRoundtrip)
#include "test_html_roundtrip.moc"
