/*
 * Feeds the link importer, the link finder, the HTML parser and the list filters text that is easy
 * to mishandle, and checks that no link, element or row is lost or confused. Imports run through a
 * real Importer and are compared by the links that reach its steps. HTML is parsed, written and
 * parsed again, so that a difference between reading and writing shows. The filter test stores
 * articles and queries them with the condition that buildCondition returns.
 */
#include "html/html_parser.h"
#include "html/tree_check.h"
#include "store/link_road/article_link_road.h"
#include "store/lists/favourite_history_stores.h"
#include "store/link_road/link_import.h"
#include "store/ops_fixture.h"
#include "util/url_utils.h"

#include <QTest>

#include <QCoroTask>

namespace {
const QString kHalfEmoji = QString(QChar(0xD83D)); // the first half of 😀, alone
// The two halves are surrogates that form U+1F600 only side by side. A QString can hold one alone,
// but UTF-8 has no encoding for it.
const QString kOtherHalf = QString(QChar(0xDE00));

// A free function and not a coroutine lambda, because its parameters are copied into the coroutine
// frame while a lambda's captures live in the lambda object. The list behind the pointer must
// outlive the task.
QCoro::Task<Article> record(QStringList *created, Article article)
{
    created->append(article.link);
    co_return article;
}

// An importer whose steps only record the links they are given.
struct RecordingImport {
    QStringList created;
    // The second step captures this, so a RecordingImport must stay where it was built: in a copy,
    // the importer would still append to the first one's list.
    LinkImport::Importer importer{LinkImport::Steps{
        [](const QString &link) {
            Article article;
            article.link = link;
            return article;
        },
        [this](Article article) { return record(&created, std::move(article)); },
    }};
};
} // namespace

// Text that is not quite what it seems: half a character, a byte-order mark, mark-up the
// tokenizer reads in a mode of its own, a pattern character in a uuid.
class TestBrokenText : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void testImportSurvivesHalfACharacter_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("created");
        const QStringList three{u"https://a.example/1"_qs, u"https://a.example/2"_qs, u"https://a.example/3"_qs};
        QTest::newRow("a line of words ending in half an emoji")
            << three.join(u'\n') + u"\n看这个" + kHalfEmoji << three;
        QTest::newRow("half an emoji in the middle of the text")
            << three.at(0) + u"\n" + kOtherHalf + u"\n" + three.at(1) + u"\r\n" + three.at(2) << three;
        // The lone half is expected to be replaced by U+FFFD, and the link is still created.
        QTest::newRow("a link ending in half an emoji")
            << u"https://a.example/x"_qs + kHalfEmoji << QStringList{u"https://a.example/x\uFFFD"_qs};
        QTest::newRow("a byte-order mark before the first link")
            << u"\uFEFFhttps://a.example/1\nhttps://a.example/2"_qs << three.mid(0, 2);
    }
    void testImportSurvivesHalfACharacter()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, created);
        RecordingImport run;
        const std::optional<LinkImport::Outcome> outcome = QCoro::waitFor(run.importer.run(text));
        QVERIFY(outcome);
        QCOMPARE(run.created, created);
        QCOMPARE(outcome->created, int(created.size()));
    }

    void testLinkIsFoundInTextWithHalfACharacter_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("link");
        QTest::newRow("clipboard ending in half an emoji") << u"看看 https://a.example/p?q=1 "_qs + kHalfEmoji << u"https://a.example/p?q=1"_qs;
        QTest::newRow("half an emoji before the link") << kOtherHalf + u"https://a.example/p"_qs << u"https://a.example/p"_qs;
        QTest::newRow("whole emoji stays whole") << u"😀https://a.example/😀"_qs << u"https://a.example/😀"_qs;
    }
    void testLinkIsFoundInTextWithHalfACharacter()
    {
        QFETCH(QString, text);
        QFETCH(QString, link);
        QCOMPARE(parseURLFromString(text), std::optional<QString>(link));
        QVERIFY(ArticleLinkRoad::matchesPeltoScheme(u"pelto://open/"_qs + text));
    }

    // Parse, write, parse again: the same tree and the same text every time.
    void testMarkupSurvivesSavingAgainAndAgain_data()
    {
        QTest::addColumn<QString>("html");
        QTest::addColumn<QStringList>("elements");
        // Nothing closes plaintext: the end tag and the later p are text inside it, so only the
        // first p is expected.
        QTest::newRow("plaintext") << u"<p>a</p><plaintext>b</plaintext><p>c"_qs << QStringList{u"p"_qs, u"plaintext"_qs};
        QTest::newRow("script double-escaped") << u"<script><!--<script "_qs << QStringList{u"script"_qs};
        // Within an opened HTML comment a second script tag starts the double-escaped state, in
        // which the first closing tag only ends that state. Here the script therefore swallows the
        // x and the closing div; in the next row a second closing tag does end it, and the p after
        // it is an element.
        QTest::newRow("script double-escaped, end tag inside") << u"<div><script><!--<script></script>x</div>"_qs
                                                                << QStringList{u"script"_qs};
        QTest::newRow("script escaped and closed") << u"<script><!--<script></script>--></script><p>after</p>"_qs
                                                   << QStringList{u"script"_qs, u"p"_qs};
        QTest::newRow("ignored end tag before an unknown tag") << u"<f></><f>"_qs << QStringList{u"f"_qs, u"f"_qs};
        QTest::newRow("unknown tag with a < in an attribute") << u"<plmark title=\"<b>\">x</plmark>"_qs << QStringList{u"plmark"_qs};
    }
    void testMarkupSurvivesSavingAgainAndAgain()
    {
        QFETCH(QString, html);
        QFETCH(QStringList, elements);
        const std::unique_ptr<Html::Document> first = Html::parse(html);
        const QString once = first->innerHtml();
        const std::unique_ptr<Html::Document> second = Html::parse(once);
        QCOMPARE(dumpTree(*second), dumpTree(*first));
        QCOMPARE(second->innerHtml(), once);
        QStringList found;
        for (const Html::Node *node = first->firstChild(); node; node = node->nextInTree(first.get())) {
            const Html::Element *element = node->asElement();
            // html, head and body are left out because the parser supplies them even where the
            // input has none, and div because one row uses it only as a wrapper.
            if (element && !QStringList{u"html"_qs, u"head"_qs, u"body"_qs, u"div"_qs}.contains(element->tagName()))
                found.append(element->tagName());
        }
        QCOMPARE(found, elements);
    }

    // "_" and "%" in a uuid are not patterns: a category "a_c" is not the category "abc".
    void testListFiltersMatchUuidsLiterally_data()
    {
        QTest::addColumn<bool>("byTag");
        QTest::newRow("category") << false;
        QTest::newRow("tag") << true;
    }
    void testListFiltersMatchUuidsLiterally()
    {
        QFETCH(bool, byTag);
        OpsFixture fixture;
        // Read as LIKE patterns, a_c would match both abc and a_c, and a% would match all three.
        // Each filter must return just its own article.
        const QStringList uuids{u"abc"_qs, u"a_c"_qs, u"a%"_qs};
        QMap<QString, qint64> ids;
        for (const QString &uuid : uuids) {
            ArticleSpec given{.favouriteType = 0};
            (byTag ? given.tags : given.categories) = QStringList{uuid};
            ids.insert(uuid, fixture.insert(given));
        }
        for (const QString &uuid : uuids) {
            FavouriteHistoryList::Filter filter;
            if (byTag)
                filter.tags = QStringList{uuid};
            else
                filter.category = uuid;
            const FavouriteHistoryList::Condition c = FavouriteHistoryList::buildCondition(filter);
            QList<qint64> matched;
            for (const Article &a : ArticleDB::list(c.where, c.whereArgs))
                matched.append(*a.id);
            QCOMPARE(matched, QList<qint64>{ids.value(uuid)});
        }
    }
};

QTEST_GUILESS_MAIN(TestBrokenText)
#include "test_broken_text.moc"
