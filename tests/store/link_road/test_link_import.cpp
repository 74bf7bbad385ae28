/*
 * Runs LinkImport::Importer on pasted texts against the fixture's database and checks the outcome,
 * its message and the links left in the article table. One saved link is put there before each
 * test, so an import can meet both new and existing ones. runImport waits for a run that must be
 * accepted, and storedLinks reads the table back for comparison. The last test slows down the
 * saving step to keep a run open, showing that a running import blocks other importers too.
 */
#include "support/await_task.h"
#include "store/link_road/link_import.h"
#include "store/ops_fixture.h"

#include <QCoroTimer>
#include <QTest>

namespace {

const QString kSaved = QStringLiteral("https://saved.example/a");

using Kind = LinkImport::Outcome::Kind;

// Reads the table with plain SQL, so the check doesn't lean on the store. Ordering by id gives the
// order of insertion, and articles marked as deleted are left out.
QStringList storedLinks()
{
    QStringList links;
    for (const Row &row : SessionDb::handle().select(QStringLiteral("SELECT link FROM article WHERE deletedAt IS NULL ORDER BY id")))
        links.append(row.value(QStringLiteral("link")).toString());
    return links;
}

// For runs that must be accepted. An empty result means the import was refused, and the program
// then aborts: QVERIFY returns without a value, so it can't be used in a function that returns an
// outcome.
LinkImport::Outcome runImport(LinkImport::Importer &importer, const QString &text)
{
    std::optional<LinkImport::Outcome> outcome = awaitTask(importer.run(text));
    if (!outcome)
        qFatal("the import was refused");
    return *outcome;
}

} // namespace

// Lets Kind be a column type of the test tables, for addColumn and QFETCH.
Q_DECLARE_METATYPE(Kind)

class TestLinkImport : public QObject
{
    Q_OBJECT
private:
    std::unique_ptr<OpsFixture> m_ops;

private Q_SLOTS:
    void init()
    {
        m_ops = std::make_unique<OpsFixture>();
        const qint64 id = m_ops->insert({});
        // The fixture's article gets its link by a direct update, so there is exactly one known
        // link before the import starts.
        SessionDb::handle().execute(QStringLiteral("UPDATE article SET link = ? WHERE id = ?"), {kSaved, id});
    }
    void cleanup() { m_ops.reset(); }

    void testImportText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<Kind>("kind");
        QTest::addColumn<int>("created");
        QTest::addColumn<int>("existing");
        QTest::addColumn<QStringList>("added");
        QTest::addColumn<QString>("toast");

        const QString b = QStringLiteral("https://new.example/b");
        // Three lines: the saved link counts as existing, b as created, and the words count as
        // neither.
        QTest::newRow("saved, new and words") << kSaved + QStringLiteral("\n") + b + QStringLiteral("\n一些文字") << Kind::Imported << 1 << 1
                                              << QStringList{b} << QStringLiteral("新导入 1 条，已存在 1 条");
        // The first line creates the article and the second then finds it, so a repeat within one
        // text counts as existing and adds no second row.
        QTest::newRow("same new link twice") << b + QStringLiteral("\r\n") + b << Kind::Imported << 1 << 1 << QStringList{b}
                                             << QStringLiteral("新导入 1 条，已存在 1 条");
        // Blanks around a link are dropped, and a lone carriage return ends a line just as a line
        // feed does. The digit in 1.example shows that a host may start with a number.
        QTest::newRow("leading blanks and every line break")
            << QStringLiteral("   http://1.example/x  \rhttps://c.example\nhttps://d.example") << Kind::Imported << 3 << 0
            << QStringList{QStringLiteral("http://1.example/x"), QStringLiteral("https://c.example"), QStringLiteral("https://d.example")}
            << QStringLiteral("新导入 3 条，已存在 0 条");
        // The scheme is matched in lower case only, so this line counts as words.
        QTest::newRow("scheme in capitals") << QStringLiteral("HTTPS://caps.example") << Kind::NoLinks << 0 << 0 << QStringList{}
                                            << QStringLiteral("没有有效的链接");
        QTest::newRow("dash or dot after the scheme") << QStringLiteral("https://-x.example\nhttps://.y") << Kind::NoLinks << 0 << 0
                                                      << QStringList{} << QStringLiteral("没有有效的链接");
        // A link has to open its line; one that follows other words is not picked out.
        QTest::newRow("link inside a line") << QStringLiteral("see https://in.example") << Kind::NoLinks << 0 << 0 << QStringList{}
                                            << QStringLiteral("没有有效的链接");
        // Text made of blanks alone has its own kind and asks for input, while words without a
        // link are reported as having no valid one.
        QTest::newRow("blank lines only") << QStringLiteral("  \n\t\r\n ") << Kind::EmptyText << 0 << 0 << QStringList{}
                                          << QStringLiteral("请输入页面链接。一行一条链接");
        QTest::newRow("words only") << QStringLiteral("没有链接\n只有文字") << Kind::NoLinks << 0 << 0 << QStringList{}
                                    << QStringLiteral("没有有效的链接");
    }
    void testImportText()
    {
        QFETCH(QString, text);
        QFETCH(Kind, kind);
        QFETCH(int, created);
        QFETCH(int, existing);
        QFETCH(QStringList, added);
        QFETCH(QString, toast);

        LinkImport::Importer importer;
        const LinkImport::Outcome outcome = runImport(importer, text);
        QCOMPARE(outcome.kind, kind);
        QCOMPARE(outcome.created, created);
        QCOMPARE(outcome.existing, existing);
        QCOMPARE(outcome.message(), toast);
        // Checks the order too: new links follow the saved one in the order of their lines.
        QCOMPARE(storedLinks(), QStringList{kSaved} + added);
    }

    void testImportedArticleWaitsForExtraction()
    {
        // Fixes the clock, so that lastFetchedAt can be compared with an exact value.
        m_ops->env.setNow(1'234'567);
        LinkImport::Importer importer;
        runImport(importer, QStringLiteral("https://new.example/b"));
        const Article article = ArticleStore::fromLink(QStringLiteral("https://new.example/b"));
        QVERIFY(article.id);
        QCOMPARE(article.title, QStringLiteral("[链接导入，待离线]"));
        QCOMPARE(article.kind, ArticleKind::Read);
        QCOMPARE(article.lastFetchedAt, qint64(1'234'567));
        // Unset and empty both mean that no content has been stored yet.
        QVERIFY(!article.parsedContent || article.parsedContent->isEmpty());
        QCOMPARE(m_ops->column(*article.id, QStringLiteral("syncState")).toInt(), 2);
    }

    void testDatabaseErrorStopsWithTheCountsSoFar()
    {
        // Refuses the insertion of this one link, so the error strikes in the middle of a run: the
        // first line is created, the second exists, the third fails and the fourth is not tried.
        SessionDb::handle().execute(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON article WHEN NEW.link = 'https://bad.example/' "
                                                   "BEGIN SELECT RAISE(ABORT, 'refused'); END"));
        LinkImport::Importer importer;
        const LinkImport::Outcome outcome =
            runImport(importer, QStringLiteral("https://ok.example/\n%1\nhttps://bad.example/\nhttps://after.example/").arg(kSaved));
        QCOMPARE(outcome.kind, Kind::Failed);
        QCOMPARE(outcome.created, 1);
        QCOMPARE(outcome.existing, 1);
        // Uses contains because a failure message holds more than the counts.
        QVERIFY(outcome.message().contains(QStringLiteral("新导入 1 条，已存在 1 条")));
        // The link created before the error stays. The outer parentheses keep the macro from
        // splitting the list at its comma.
        QCOMPARE(storedLinks(), (QStringList{kSaved, QStringLiteral("https://ok.example/")}));
        QVERIFY(!importer.isRunning());
    }

    void testSecondPressDuringARunIsIgnored()
    {
        LinkImport::Steps steps = LinkImport::Steps::live();
        // Copied before the member is replaced; calling steps.createReadArticle from inside the
        // wrapper would make it call itself.
        const auto create = steps.createReadArticle;
        // Each save waits a moment, as a slow disk would, so the second press lands mid-run.
        steps.createReadArticle = [create](Article article) -> QCoro::Task<Article> {
            co_await QCoro::sleepFor(std::chrono::milliseconds(20));
            co_return co_await create(std::move(article));
        };
        LinkImport::Importer importer(steps);
        const QString text = QStringLiteral("https://x.example/1\nhttps://x.example/2");
        auto first = importer.run(text);
        // True right after the call, without a turn of the event loop, so there is no gap in which
        // a second press could slip in.
        QVERIFY(importer.isRunning());
        QVERIFY(!awaitTask(importer.run(text)));
        // Nor does the import page opened again, with an importer of its own.
        LinkImport::Importer another(steps);
        QVERIFY(!awaitTask(another.run(text)));
        // The refused importer must not report a run of its own, even though another one is going
        // on.
        QVERIFY(!another.isRunning());
        const std::optional<LinkImport::Outcome> outcome = awaitTask(std::move(first));
        QVERIFY(outcome);
        QCOMPARE(outcome->created, 2);
        QCOMPARE(storedLinks(), (QStringList{kSaved, QStringLiteral("https://x.example/1"), QStringLiteral("https://x.example/2")}));
        QVERIFY(!importer.isRunning());
        QVERIFY(!LinkImport::Importer::isAnyRunning());
        // Both links are stored by now, so a new run is accepted and finds two existing ones.
        QCOMPARE(runImport(importer, text).existing, 2); // free again afterwards
    }
};

QTEST_GUILESS_MAIN(TestLinkImport)
#include "test_link_import.moc"
