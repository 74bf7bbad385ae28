/*
 * Drives ArticleLinkRoad from a request to its end and checks which services it calls, in what
 * order, and which toasts it shows. A Fakes object supplies the services; they record themselves
 * in its calls list and answer from its fields, so a test sets the fields, runs a request and
 * compares the list. Toasts arrive through a presenter installed once for the whole run and gather
 * in m_toasts, which is emptied before each test. The links being extracted are read through a
 * static function, so that state is not tied to one road, and two tests check that it is empty
 * again afterwards.
 */
#include "store/link_road/article_link_road.h"
#include "sql/db_error.h"
#include "support/test_env.h"
#include "notices/toast.h"
#include "notices/ui_ready.h"
#include "store/web_server/local_web_server.h"

#include <QCoroSignal>
#include <QTest>

#include <iterator>
#include <stdexcept>

namespace {
// Holds an extraction until the test opens it.
class Gate : public QObject
{
    Q_OBJECT
public:
    // While true, extract suspends until opened() is emitted. With the default false it runs
    // straight through, so tests that don't care about timing can ignore the gate.
    bool closed = false;
    // Emits the signal and leaves closed as it is. A signal is not remembered, so a test must set
    // closed to false as well, or the next extraction would wait for another emit.
    void open() { Q_EMIT opened(); }
Q_SIGNALS:
    void opened();
};

// The lambdas made by services() capture this, so a Fakes must outlive the road and any task still
// suspended in it. The Gate member is a QObject, which also rules out copying the struct.
struct Fakes {
    // One entry per service call, in call order, with the argument that matters. Tests that
    // compare the whole list therefore fail on an extra or misplaced call as well as on a missing
    // one.
    QStringList calls;
    QList<Article> saved; // what fromLink knows
    // Passed along with a full set of content, so the fake never hands back an empty result on
    // failure. Whether that content is then dropped is up to the road, and the create entry shows
    // it.
    std::optional<QString> extractError;
    bool confirmAnswer = true;
    Gate gate;
    // Starts well above the ids 3 and 7 that tests give to saved articles, so a created article
    // can't be mistaken for one of them.
    qint64 nextId = 100;

    ArticleLinkRoadServices::Members services()
    {
        ArticleLinkRoadServices::Members s;
        // An unknown link still yields an article, with the link filled in and no id. The missing
        // id is what tells a new link from a saved one.
        s.fromLink = [this](const QString &link) {
            calls << QStringLiteral("fromLink ") + link;
            for (const Article &a : std::as_const(saved)) {
                if (a.link == link)
                    return a;
            }
            Article fresh;
            fresh.link = link;
            return fresh;
        };
        // The address is taken by value because the coroutine may suspend after the caller's
        // argument is gone. The captured this lives in the closure, not in the coroutine frame, so
        // the stored function must stay alive until the extraction ends.
        s.extract = [this](QUrl uri) -> QCoro::Task<ExtractedArticle> {
            calls << QStringLiteral("extract ") + uri.toString();
            // The call is recorded before this wait, so a held extraction already shows in the
            // list.
            if (gate.closed)
                co_await qCoro(&gate, &Gate::opened);
            co_return ExtractedArticle{uri.toString() + QStringLiteral("#final"), QStringLiteral("标题"), QStringLiteral("<p>c</p>"),
                                       QStringLiteral("c"), extractError};
        };
        s.createArticle = [this](Article a) -> QCoro::Task<Article> {
            a.id = nextId++;
            // Records whether content came along, which separates a full save from one that keeps
            // just the link.
            calls << QStringLiteral("create ") + a.link + (a.hasContent() ? QStringLiteral(" with content") : QStringLiteral(" empty"));
            co_return a;
        };
        s.updateContent = [this](Article a) -> QCoro::Task<> {
            // Reads the id without a check, so this service may be reached only with an article
            // that has one. The pinyin is not computed here: "biaoti" in an entry means the road
            // derived it from the extracted title 标题 before saving.
            calls << QStringLiteral("update %1 %2").arg(*a.id).arg(a.titlePinYin);
            co_return;
        };
        s.notifyOnlyUpdateUI = [this] { calls << QStringLiteral("notifyOnlyUpdateUI"); };
        s.deleteMarkNotesByArticleUUID = [this](QString uuid) -> QCoro::Task<> {
            calls << QStringLiteral("deleteMarkNotes ") + uuid;
            co_return;
        };
        s.openArticle = [this](const Article &a) { calls << QStringLiteral("open ") + a.link; };
        // The two unnamed strings are left out of the record. Title and content are joined by a
        // bar, so a test can match the title as a prefix and search the content after it.
        s.confirm = [this](QString title, QString content, QString, QString) -> QCoro::Task<bool> {
            calls << QStringLiteral("ask ") + title + QLatin1Char('|') + content;
            co_return confirmAnswer;
        };
        return s;
    }
};

// Pairs a member's name with a function that empties it. The name serves as the row label and as
// the end of the expected exception text, so it must be spelled as the constructor reports it.
struct MemberClearer {
    const char *name;
    void (*clear)(ArticleLinkRoadServices::Members &members);
};
// Holds the same eight members that services() fills. A member added there needs a row here too,
// or nothing checks that leaving it out is refused.
const MemberClearer kMemberClearers[] = {
    {"fromLink", [](ArticleLinkRoadServices::Members &m) { m.fromLink = {}; }},
    {"extract", [](ArticleLinkRoadServices::Members &m) { m.extract = {}; }},
    {"createArticle", [](ArticleLinkRoadServices::Members &m) { m.createArticle = {}; }},
    {"updateContent", [](ArticleLinkRoadServices::Members &m) { m.updateContent = {}; }},
    {"notifyOnlyUpdateUI", [](ArticleLinkRoadServices::Members &m) { m.notifyOnlyUpdateUI = {}; }},
    {"deleteMarkNotesByArticleUUID", [](ArticleLinkRoadServices::Members &m) { m.deleteMarkNotesByArticleUUID = {}; }},
    {"openArticle", [](ArticleLinkRoadServices::Members &m) { m.openArticle = {}; }},
    {"confirm", [](ArticleLinkRoadServices::Members &m) { m.confirm = {}; }},
};

// Makes an article that counts as stored because it has an id. The uuid follows from it, so id 7
// gives uuid-7, the value seen in the deleteMarkNotes entry. Without content, parsedContent stays
// unset, which sends a request down the path that extracts again.
Article savedArticle(qint64 id, const QString &link, bool withContent)
{
    Article a;
    a.id = id;
    a.link = link;
    a.uuid = QStringLiteral("uuid-%1").arg(id);
    a.title = QStringLiteral("旧标题");
    if (withContent)
        a.parsedContent = QStringLiteral("<p>old</p>");
    return a;
}
} // namespace

class TestArticleLinkRoad : public QObject
{
    Q_OBJECT
private:
    // Held by pointer so that init can build a new one for each test and cleanup can destroy it,
    // instead of one living as long as the test object.
    std::unique_ptr<TestEnv> m_env;
    QStringList m_toasts;

    // Waits with an event loop until the request is finished, so the road on the stack outlives
    // its task. With a closed gate this would not return, since nothing could open it; such a test
    // builds its own road.
    void run(Fakes &fakes, ArticleLinkRoad::Request request)
    {
        ArticleLinkRoad road(fakes.services());
        QCoro::waitFor(road.handleNewArticleLink(std::move(request)));
    }
    // The default source, CustomScheme, counts as coming from outside, so a local address in the
    // text leads to a question unless the test sets another source.
    static ArticleLinkRoad::Request fromText(const QString &text, IfLinkExistThen mode = IfLinkExistThen::Open)
    {
        ArticleLinkRoad::Request r;
        r.text = text;
        r.from = ArticleCreateFrom::CustomScheme;
        r.ifLinkExistThen = mode;
        return r;
    }

private Q_SLOTS:
    void initTestCase()
    {
        // Both objects are singletons, so setting them up once serves every test. The presenter
        // keeps just the message text, which lets tests compare plain strings.
        UiReady::instance().markReady();
        ToastCenter::instance().setPresenter([this](const ToastRequest &t) { m_toasts << t.message; });
    }
    // Runs before each data row as well as each plain test, so toasts from one row can't leak into
    // the next.
    void init()
    {
        m_env = std::make_unique<TestEnv>();
        m_toasts.clear();
    }
    void cleanup() { m_env.reset(); }

    void testLinksFromOutsideToLocalAddressesAskFirst_data()
    {
        QTest::addColumn<QString>("link");
        QTest::addColumn<int>("from");
        QTest::addColumn<QString>("named"); // the address the question names; empty: no question
        const int launch = int(ArticleCreateFrom::CustomScheme);
        // The port belongs to the named address when the link has one; the next row has none and
        // names the bare host.
        QTest::newRow("loopback, launch") << "http://127.0.0.1:8080/admin" << launch << "127.0.0.1:8080";
        QTest::newRow("loopback elsewhere in 127/8") << "http://127.1.2.3/x" << launch << "127.1.2.3";
        // 2130706433 is 127 × 16777216 + 1, the four bytes 127, 0, 0, 1 read as one number. The
        // question must name the dotted form so that the user can recognise it.
        QTest::newRow("loopback as one number") << "http://2130706433/x" << launch << "127.0.0.1";
        // With two parts, the first is the top byte and the last fills the other three: 0x7f is
        // 127 and 1 becomes 0.0.1.
        QTest::newRow("loopback in hex") << "http://0x7f.1/x" << launch << "127.0.0.1";
        // The name is compared and shown in lower case, and the closing dot of a fully qualified
        // name doesn't hide it.
        QTest::newRow("localhost") << "http://LocalHost./x" << launch << "localhost.";
        QTest::newRow("a name under localhost") << "http://api.localhost:3000/" << launch << "api.localhost:3000";
        QTest::newRow("IPv6 loopback") << "http://[::1]:631/" << launch << "[::1]:631";
        QTest::newRow("IPv4 in IPv6") << "http://[::ffff:192.168.1.1]/" << launch << "[::ffff:192.168.1.1]";
        QTest::newRow("unspecified") << "http://0.0.0.0:9000/" << launch << "0.0.0.0:9000";
        QTest::newRow("private 10/8, clipboard") << "https://10.1.2.3/x" << int(ArticleCreateFrom::Clipboard) << "10.1.2.3";
        QTest::newRow("private 172.16/12, auto clipboard") << "http://172.31.0.1/x" << int(ArticleCreateFrom::ClipboardAuto) << "172.31.0.1";
        QTest::newRow("private 192.168/16, share") << "http://192.168.0.1/" << int(ArticleCreateFrom::Share) << "192.168.0.1";
        QTest::newRow("link-local") << "http://169.254.169.254/latest/" << launch << "169.254.169.254";
        QTest::newRow("IPv6 link-local") << "http://[fe80::1]/" << launch << "[fe80::1]";
        QTest::newRow("IPv6 unique local") << "http://[fd00::5]/" << launch << "[fd00::5]";
        QTest::newRow("public address") << "http://8.8.8.8/x" << launch << "";
        QTest::newRow("outside 172.16/12") << "http://172.32.0.1/x" << launch << "";
        QTest::newRow("a name") << "https://a.b/c" << launch << "";
        // The same link as in the first row; only the source differs, which shows that the
        // question depends on where the link came from.
        QTest::newRow("typed in the app") << "http://127.0.0.1:8080/admin" << int(ArticleCreateFrom::ArticleList) << "";
    }
    void testLinksFromOutsideToLocalAddressesAskFirst()
    {
        QFETCH(QString, link);
        QFETCH(int, from);
        QFETCH(QString, named);
        // Both answers are tried for each row, so the outcome is tied to the answer and not merely
        // to the question having been put.
        for (const bool confirmed : {false, true}) {
            Fakes fakes;
            fakes.confirmAnswer = confirmed;
            ArticleLinkRoad::Request request = fromText(link);
            request.from = ArticleCreateFrom(from);
            run(fakes, request);
            const QStringList asked = fakes.calls.filter(QStringLiteral("ask "));
            const bool extracted = !fakes.calls.filter(QStringLiteral("extract ")).isEmpty();
            // Without a question the prepared answer must not matter: extraction runs even in the
            // round where confirm would say no.
            if (named.isEmpty()) {
                QVERIFY(asked.isEmpty());
                QVERIFY(extracted);
                continue;
            }
            QCOMPARE(asked.size(), 1);
            QVERIFY2(asked.first().startsWith(QStringLiteral("ask 访问本机或局域网地址|")), qPrintable(asked.first()));
            QVERIFY2(asked.first().contains(QStringLiteral("地址 ") + named + QStringLiteral("，")), qPrintable(asked.first()));
            QCOMPARE(extracted, confirmed);
        }
    }

    // Whatever the source and the answer: the program's own server is never fetched.
    void testOurOwnServerIsNeverFetched()
    {
        // Starts the actual server, since the link has to carry the port it really listens on. The
        // port is read only after the event loop has turned long enough for it to be serving.
        LocalWebServer::init();
        QTRY_VERIFY(LocalWebServer::instance()->isServing());
        const quint16 port = LocalWebServer::instance()->port();
        for (const ArticleCreateFrom from : {ArticleCreateFrom::CustomScheme, ArticleCreateFrom::ArticleList}) {
            Fakes fakes;
            ArticleLinkRoad::Request request = fromText(QStringLiteral("http://127.0.0.1:%1/font_imports?name=a.ttf").arg(port));
            request.from = from;
            run(fakes, request);
            QVERIFY(fakes.calls.filter(QStringLiteral("extract ")).isEmpty());
            QVERIFY(fakes.calls.filter(QStringLiteral("ask ")).isEmpty());
        }
        // Two sources, one refusal toast for each.
        QCOMPARE(m_toasts.count(QStringLiteral("这个链接指向岚栖自己的本机服务，不能保存")), 2);
    }

    void testLinkTexts_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("calls");
        QTest::addColumn<QStringList>("toasts");
        QTest::addColumn<int>("noLink");
        // What a usable link leads to: a lookup, the extraction, then a save under the final
        // address.
        const QStringList saved{QStringLiteral("fromLink https://a.b/c"), QStringLiteral("extract https://a.b/c"),
                                QStringLiteral("create https://a.b/c#final with content")};
        // Capitals in the scheme are accepted, the blanks in front and the word between open/ and
        // the link are skipped, and the Chinese full stop is not taken into the link.
        QTest::newRow("scheme in capitals, word, link, full stop")
            << QStringLiteral("  PELTO://open/w https://a.b/c。") << saved << QStringList{QStringLiteral("文章已离线保存")} << 0;
        QTest::newRow("plain text with a link") << QStringLiteral("看 https://a.b/c") << saved << QStringList{QStringLiteral("文章已离线保存")} << 0;
        // The text holds a usable link, yet it is refused: once the scheme is there, the word
        // after it decides.
        QTest::newRow("another word after the scheme")
            << QStringLiteral("pelto://share/https://a.b/c") << QStringList{} << QStringList{QStringLiteral("不支持的 Scheme")} << 0;
        QTest::newRow("open in another case is not open/")
            << QStringLiteral("pelto://OPEN/https://a.b/c") << QStringList{} << QStringList{QStringLiteral("不支持的 Scheme")} << 0;
        QTest::newRow("no link") << QStringLiteral("只有文字") << QStringList{} << QStringList{} << 1;
        QTest::newRow("scheme without link") << QStringLiteral("pelto://open/nothing") << QStringList{} << QStringList{} << 1;
        QTest::newRow("empty") << QString() << QStringList{} << QStringList{} << 1;
    }
    void testLinkTexts()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, calls);
        QFETCH(QStringList, toasts);
        QFETCH(int, noLink);
        Fakes fakes;
        int noLinkCalls = 0;
        ArticleLinkRoad::Request request = fromText(text);
        // Counts the calls instead of setting a flag, so a second call for one request would fail
        // the comparison too.
        request.onNoLink = [&] { ++noLinkCalls; };
        run(fakes, request);
        QCOMPARE(fakes.calls, calls);
        QCOMPARE(m_toasts, toasts);
        QCOMPARE(noLinkCalls, noLink);
    }

    void testExistingArticleChoices_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("decision"); // -1 none given, 0 answers none, 1 true, 2 false
        QTest::addColumn<bool>("confirm");
        QTest::addColumn<QStringList>("calls");
        const QString link = QStringLiteral("https://a.b/c");
        const QString look = QStringLiteral("fromLink ") + link;
        const QString ask = QStringLiteral("ask 文章链接已存在|是否直接打开《旧标题》？\n链接：https://a.b/c");
        // The decision would say yes, but no "decide" entry appears: Ignore stops before it is
        // consulted.
        QTest::newRow("ignore ends at once") << int(IfLinkExistThen::Ignore) << 1 << true << QStringList{look};
        QTest::newRow("ask, confirmed") << int(IfLinkExistThen::Ask) << -1 << true << QStringList{look, ask, QStringLiteral("open ") + link};
        QTest::newRow("ask, cancelled") << int(IfLinkExistThen::Ask) << -1 << false << QStringList{look, ask};
        QTest::newRow("open, no decision") << int(IfLinkExistThen::Open) << -1 << true << QStringList{look, QStringLiteral("open ") + link};
        // A decision that answers none counts as no objection, so the article opens just as it
        // does when no decision is given.
        QTest::newRow("open, decision answers none") << int(IfLinkExistThen::Open) << 0 << true
                                                     << QStringList{look, QStringLiteral("decide"), QStringLiteral("open ") + link};
        QTest::newRow("open, decision says no") << int(IfLinkExistThen::Open) << 2 << true << QStringList{look, QStringLiteral("decide")};
        // The order is part of the check: the new content is saved first, then the marks made on
        // the old content are deleted.
        QTest::newRow("re-extract replaces content and marks")
            << int(IfLinkExistThen::ReExctract) << -1 << true
            << QStringList{look, QStringLiteral("extract ") + link, QStringLiteral("update 7 biaoti"), QStringLiteral("deleteMarkNotes uuid-7")};
    }
    void testExistingArticleChoices()
    {
        QFETCH(int, mode);
        QFETCH(int, decision);
        QFETCH(bool, confirm);
        QFETCH(QStringList, calls);
        Fakes fakes;
        fakes.confirmAnswer = confirm;
        Article edited = savedArticle(7, QStringLiteral("https://a.b/c"), true);
        edited.editedAt = 5; // re-extraction replaces even edited content
        fakes.saved << edited;
        ArticleLinkRoad::Request request = fromText(QStringLiteral("https://a.b/c"), IfLinkExistThen(mode));
        // For -1 the function stays empty, which the road must notice before calling it.
        if (decision >= 0) {
            request.shouldOpenArticle = [&fakes, decision](Article) -> QCoro::Task<std::optional<bool>> {
                fakes.calls << QStringLiteral("decide");
                co_return decision == 0 ? std::nullopt : std::optional<bool>(decision == 1);
            };
        }
        run(fakes, request);
        QCOMPARE(fakes.calls, calls);
    }

    void testSavedArticleWithoutContent_data()
    {
        QTest::addColumn<bool>("edited");
        QTest::addColumn<bool>("fails");
        QTest::addColumn<QString>("last");
        QTest::newRow("never edited: content stored") << false << false << QStringLiteral("update 7 biaoti");
        // Extraction still runs, but nothing may be stored after it, since an edited article keeps
        // its stored state even when that is empty.
        QTest::newRow("edited: stored content kept") << true << false << QStringLiteral("extract https://a.b/c");
        QTest::newRow("failed: the list rebuilds") << false << true << QStringLiteral("notifyOnlyUpdateUI");
    }
    void testSavedArticleWithoutContent()
    {
        QFETCH(bool, edited);
        QFETCH(bool, fails);
        QFETCH(QString, last);
        Fakes fakes;
        Article article = savedArticle(7, QStringLiteral("https://a.b/c"), false);
        if (edited)
            article.editedAt = 1;
        if (fails)
            fakes.extractError = QStringLiteral("超时");
        // Hands the article over directly and gives no text. The road must use it as it is, hence
        // the check below that no lookup took place.
        ArticleLinkRoad::Request request;
        request.existArticle = article;
        request.from = ArticleCreateFrom::ArticleList;
        request.ifLinkExistThen = IfLinkExistThen::Open;
        run(fakes, request);
        // Looks at the final entry alone: an update or a notification here means that nothing else
        // was called after it.
        QCOMPARE(fakes.calls.last(), last);
        QVERIFY(!fakes.calls.contains(QStringLiteral("fromLink https://a.b/c")));
    }

    void testFailedExtractionOfNewLinkIsSavedAndSaysSo()
    {
        Fakes fakes;
        fakes.extractError = QStringLiteral("页面加载超时");
        run(fakes, fromText(QStringLiteral("https://a.b/c")));
        // The fake returned content beside the error, so "empty" shows that the road left it out.
        // The link itself is kept, under its final address.
        QCOMPARE(fakes.calls.last(), QStringLiteral("create https://a.b/c#final empty"));
        QCOMPARE(m_toasts, QStringList{QStringLiteral("链接已保存，但提取文章内容失败：页面加载超时")});
    }

    void testSecondRequestWhileExtractingIsRefusedThenAllowed()
    {
        Fakes fakes;
        fakes.gate.closed = true;
        // Built here and not through run, because the first request has to stay suspended while
        // the second goes through the same road.
        ArticleLinkRoad road(fakes.services());
        QCoro::Task<> first = road.handleNewArticleLink(fromText(QStringLiteral("https://a.b/c")));
        // The mark may be set only after the event loop has turned, so this polls. It also makes
        // sure the second request arrives while the first is held.
        QTRY_VERIFY(ArticleLinkRoad::silentExtractingLinks().contains(QStringLiteral("https://a.b/c")));
        // Can be waited for although the gate is closed, as a refused request doesn't reach
        // extract. If it were let in, the wait would hang.
        QCoro::waitFor(road.handleNewArticleLink(fromText(QStringLiteral("https://a.b/c"))));
        QCOMPARE(m_toasts, QStringList{QStringLiteral("此链接正在提取队列当中，请稍等")});

        // Must be cleared before the signal goes out, or the third request below would suspend
        // with nobody left to open the gate.
        fakes.gate.closed = false;
        fakes.gate.open();
        QCoro::waitFor(first);
        // The final address differs from the asked one; the mark still goes.
        QCOMPARE(ArticleLinkRoad::silentExtractingLinks().length(), 0);
        // createArticle doesn't add to saved, so the link looks new again and is extracted once
        // more. Three requests give two extractions, as the refused one left no entry.
        QCoro::waitFor(road.handleNewArticleLink(fromText(QStringLiteral("https://a.b/c"))));
        QCOMPARE(fakes.calls.count(QStringLiteral("extract https://a.b/c")), 2);
    }

    void testMalformedLinkIsRefused()
    {
        Fakes fakes;
        ArticleLinkRoad::Request request;
        // existArticle brings the bad link in directly, past the step that looks for a link in a
        // text.
        request.existArticle = savedArticle(3, QStringLiteral("ht tp://bad link"), false);
        run(fakes, request);
        QCOMPARE(m_toasts, QStringList{QStringLiteral("网页链接格式错误")});
        // The format is checked before any service is used, so neither a question nor an
        // extraction happens.
        QVERIFY(fakes.calls.isEmpty());
    }

    void testFailingSaveReachesTheUserAndFreesTheLink()
    {
        Fakes fakes;
        ArticleLinkRoadServices::Members services = fakes.services();
        services.createArticle = [](Article) -> QCoro::Task<Article> {
            // The co_return below can't be reached, but it makes this lambda a coroutine. The
            // exception is then kept in the task and rethrown where the road awaits it, as with a
            // failing save, instead of leaving the call itself.
            throw DbError(10, QStringLiteral("disk I/O error")); // SQLITE_IOERR
            co_return {};
        };
        ArticleLinkRoad road(services);
        QCoro::waitFor(road.handleNewArticleLink(fromText(QStringLiteral("https://a.b/c"))));
        // The toast has its own wording for error code 10 and doesn't repeat the raw "disk I/O
        // error".
        QCOMPARE(m_toasts, QStringList{QStringLiteral("保存文章失败：读写磁盘出错")});
        // If the mark stayed after the failure, later requests for this link would be turned away
        // as still being extracted.
        QCOMPARE(ArticleLinkRoad::silentExtractingLinks().length(), 0);
    }

    void testServicesRefuseAMissingMember_data()
    {
        QTest::addColumn<int>("member");
        for (int i = 0; i < int(std::size(kMemberClearers)); ++i)
            QTest::newRow(kMemberClearers[i].name) << i;
    }
    void testServicesRefuseAMissingMember()
    {
        QFETCH(int, member);
        Fakes fakes;
        ArticleLinkRoadServices::Members members = fakes.services();
        // Just one member is emptied and the others stay filled, so the exception can be traced to
        // that member by its name.
        kMemberClearers[member].clear(members);
        try {
            ArticleLinkRoadServices services(std::move(members));
            QFAIL("a set without that member was taken");
        } catch (const std::invalid_argument &e) {
            QCOMPARE(QString::fromUtf8(e.what()), QStringLiteral("ArticleLinkRoadServices without ") + QLatin1String(kMemberClearers[member].name));
        }
    }

    void testMakeOpenByPeltoSchemeLink()
    {
        QCOMPARE(ArticleLinkRoad::makeOpenByPeltoSchemeLink(QStringLiteral("https://a.b")), QStringLiteral("pelto://open/https://a.b"));
    }
};

QTEST_GUILESS_MAIN(TestArticleLinkRoad)
#include "test_article_link_road.moc"
