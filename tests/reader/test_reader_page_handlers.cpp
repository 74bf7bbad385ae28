/*
 * Tests the handlers that the reader page calls by name: how they check their arguments, what they
 * answer and which effects they have. The Handlers helper builds the real handler table from a
 * context whose callbacks write into lists, so a test calls a handler as the page would and
 * compares the lists. A handler can answer null, answer a value, or throw, which leaves the page's
 * call unanswered. The page controller that keeps the page numbers is tested through its handler
 * and also directly.
 */
#include "recording_page.h"
#include "support/await_task.h"
#include "support/test_env.h"

#include "prefs/preference.h"

#include "reader/reader_article_provider.h"
#include "reader/reader_page_controller.h"
#include "reader/reader_page_handlers.h"
#include "store/file_cache/file_cache_store.h"

#include <QTemporaryDir>
#include <QTest>

namespace {

// The callbacks in the table capture this, so an object must stay where it was built and not be
// copied or moved. The services, pages and provider are declared before the table and so outlive
// it.
struct Handlers {
    RecordingServices services;
    ReaderPageController pages;
    // Built by a lambda that is called at once, as the provider needs a finished article. The link
    // has a port, a path and a query so that the image test can check what remains of it.
    ReaderArticleProvider provider{[] {
        Article a;
        a.id = 9;
        a.uuid = QStringLiteral("u9");
        a.link = QStringLiteral("https://example.com:8080/a/b?c");
        return a;
    }()};
    QStringList toasts, opened, dialogs;
    QList<ReaderImageViewerRequest> images;
    // While it is empty, fetching an image finds no file. A test sets a path here to play a cached
    // image.
    std::optional<QString> cachedFile;
    QHash<QString, WebViewAdpaterController::Handler> table;

    Handlers()
    {
        ReaderPageHandlers::Context context;
        context.article = [this]() -> ReaderArticleProvider * { return &provider; };
        context.services = &services;
        context.pages = &pages;
        context.showToolbar = [](bool, bool) {};
        context.hideToolbar = [] {};
        // This getter and the next return null, so no handler here reaches a marker menu or stored
        // mark notes.
        context.markerMenu = []() -> ReaderMarkerMenu * { return nullptr; };
        context.markNotes = []() -> ReaderMarkNotes * { return nullptr; };
        context.openImage = [this](ReaderImageViewerRequest r) { images.append(r); };
        context.fetchImage = [this](QString, QString) -> Task<std::optional<QString>> { return answerFile(cachedFile); };
        context.openExternal = [this](QString url) { opened.append(url); };
        context.toast = [this](QString m) { toasts.append(m); };
        context.noteDialog = [this](QString, QString title) -> Task<> { return noteDialog(&dialogs, title); };
        table = ReaderPageHandlers::make(context);
    }
    // The coroutine is a static function and takes the file by value, so its frame owns what it
    // needs and does not lean on the captures of the calling lambda.
    static Task<std::optional<QString>> answerFile(std::optional<QString> file) { co_return file; }
    static Task<> noteDialog(QStringList *dialogs, QString title)
    {
        dialogs->append(title);
        co_return;
    }
    // Waits for the handler to finish and lets its exception through to the test. The name must be
    // a key of the table.
    QVariant call(const QString &name, QVariantList arguments) { return awaitTask(table.value(name)(std::move(arguments))); }
};

} // namespace

class TestReaderPageHandlers : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        m_env = std::make_unique<TestEnv>();
        Preference::init();
    }
    void cleanup() { m_env.reset(); }

    // Argument kinds the page must not send: answered as listed, or left unanswered (a throw).
    void testWrongArgumentKinds_data()
    {
        QTest::addColumn<QString>("handler");
        QTest::addColumn<QVariantList>("arguments");
        QTest::addColumn<QString>("outcome"); // "null", "false" or "unanswered"
        const QVariant number(3);
        QTest::newRow("loadImage empty") << "loadImage" << QVariantList{} << "null";
        QTest::newRow("loadImage number") << "loadImage" << QVariantList{number} << "null";
        QTest::newRow("openLink empty") << "openLink" << QVariantList{} << "null";
        QTest::newRow("openImage text") << "openImage" << QVariantList{QStringLiteral("x")} << "null";
        // An object with a field of the wrong kind goes unanswered, whereas an argument that is no
        // object at all, as in the row above, is answered with null. "2" is text and is not
        // converted to a number.
        QTest::newRow("openImage current text") << "openImage" << QVariantList{QVariantMap{{"current", "2"}, {"list", QVariantList{}}}} << "unanswered";
        QTest::newRow("openImage list of numbers") << "openImage" << QVariantList{QVariantMap{{"current", 0}, {"list", QVariantList{1}}}} << "unanswered";
        QTest::newRow("saveEditedContent empty") << "saveEditedContent" << QVariantList{} << "false";
        // Blanks count as empty, so an article cannot be overwritten with nothing.
        QTest::newRow("saveEditedContent blank") << "saveEditedContent" << QVariantList{QStringLiteral("  ")} << "false";
        QTest::newRow("markNote.create text") << "markNote.create" << QVariantList{QStringLiteral("x")} << "null";
        QTest::newRow("markNote.create uuid number") << "markNote.create" << QVariantList{QVariantMap{{"uuid", 1}, {"text", "t"}, {"note", ""}, {"style", "s"}}} << "unanswered";
        QTest::newRow("markNote.update empty") << "markNote.update" << QVariantList{} << "null";
        QTest::newRow("markNote.update style number") << "markNote.update" << QVariantList{QVariantMap{{"uuid", "u"}, {"style", 2}}} << "unanswered";
        QTest::newRow("markNote.remove empty") << "markNote.remove" << QVariantList{} << "false";
        QTest::newRow("markNote.remove number") << "markNote.remove" << QVariantList{number} << "false";
        QTest::newRow("menu not object") << "markNote.updateContextMenuPos" << QVariantList{number} << "null";
        QTest::newRow("menu show text") << "markNote.updateContextMenuPos" << QVariantList{QVariantMap{{"show", "yes"}}} << "unanswered";
        QTest::newRow("menu x text") << "markNote.updateContextMenuPos" << QVariantList{QVariantMap{{"show", true}, {"x", "1"}, {"y", 2}}} << "unanswered";
        QTest::newRow("pages not object") << "resetPageNumbers" << QVariantList{number} << "null";
        QTest::newRow("showToolbar texts") << "showToolbar" << QVariantList{QStringLiteral("a"), QStringLiteral("b")} << "unanswered";
        QTest::newRow("showToolbar one") << "showToolbar" << QVariantList{true} << "unanswered";
    }
    void testWrongArgumentKinds()
    {
        QFETCH(QString, handler);
        QFETCH(QVariantList, arguments);
        QFETCH(QString, outcome);
        Handlers h;
        bool threw = false;
        QVariant answer;
        // The throw is caught here so that it can be compared with the row's outcome, like an
        // ordinary answer.
        try {
            answer = h.call(handler, arguments);
        } catch (const std::exception &) {
            threw = true;
        }
        QCOMPARE(threw, outcome == u"unanswered");
        if (outcome == u"null")
            QVERIFY(answer.isNull());
        if (outcome == u"false")
            QCOMPARE(answer, QVariant(false));
        // Whatever the outcome, a refused call may not have opened an image or saved content on
        // the way.
        QVERIFY(h.images.isEmpty() && h.services.savedContent.isEmpty());
    }

    void testLoadImageAnswersADataUrl()
    {
        Handlers h;
        // No cached file is set yet, so the placeholder image is expected, sent as PNG. The blank
        // after the comma belongs to the expected text.
        QCOMPARE(h.call(QStringLiteral("loadImage"), {QStringLiteral("https://x/y.png")}).toString(),
                 QStringLiteral("data:image/png;charset=utf-8;base64, ") + QString::fromLatin1(FileCacheStore::brokenImage().toBase64()));
        // The link asked for below has no extension, so the type must come from the file, and the
        // upper-case ending must be recognised as TIFF.
        const QString file = m_env->filePath(QStringLiteral("picture.TIF"));
        writeFileBytes(file, QByteArrayLiteral("II*"));
        h.cachedFile = file;
        // The three bytes of II* fill one base64 group exactly and become SUkq without padding.
        QCOMPARE(h.call(QStringLiteral("loadImage"), {QStringLiteral("https://x/y")}).toString(),
                 QStringLiteral("data:image/tiff;charset=utf-8;base64, SUkq"));
        QCOMPARE(ReaderPageHandlers::mediaTypeOf(QStringLiteral(".heic")), QStringLiteral("image/heic"));
        QCOMPARE(ReaderPageHandlers::mediaTypeOf(QStringLiteral(".jfif")), QStringLiteral("image/jpeg"));
        QCOMPARE(ReaderPageHandlers::mediaTypeOf(QStringLiteral(".svg")), QStringLiteral("image/svg+xml"));
    }

    void testOpenLink_data()
    {
        // In each row one of toast and opened is empty: a link is either refused with a message or
        // opened.
        QTest::addColumn<QString>("link");
        QTest::addColumn<QString>("toast");
        QTest::addColumn<QString>("opened");
        QTest::newRow("empty") << "" << "链接地址无效" << "";
        // The blanks are removed before the link is looked at, otherwise this would not be seen as
        // an anchor.
        QTest::newRow("padded anchor") << "  #x  " << "阅读模式目前还不支持锚点跳转" << "";
        // The scheme is compared with its case, so HTTPS in capitals gets the same refusal as an
        // unknown scheme.
        QTest::newRow("upper-case scheme") << "HTTPS://example.com" << "无效的链接地址" << "";
        QTest::newRow("other scheme") << "javascript:alert(1)" << "无效的链接地址" << "";
        QTest::newRow("padded web link") << " https://example.com/a " << "" << "https://example.com/a";
    }
    void testOpenLink()
    {
        QFETCH(QString, link);
        QFETCH(QString, toast);
        QFETCH(QString, opened);
        Handlers h;
        // The page gets null whether the link was opened or refused; the user learns of a refusal
        // from the toast.
        QVERIFY(h.call(QStringLiteral("openLink"), {link}).isNull());
        QCOMPARE(h.toasts, toast.isEmpty() ? QStringList() : QStringList{toast});
        QCOMPARE(h.opened, opened.isEmpty() ? QStringList() : QStringList{opened});
    }

    void testSaveEditedContentLimit()
    {
        Handlers h;
        // The letter a is one byte in UTF-8, so the number of characters equals the number of
        // bytes and the text lies exactly at the limit.
        const QString atLimit(ReaderPageHandlers::kMaxEditedContentBytes, u'a');
        QCOMPARE(h.call(QStringLiteral("saveEditedContent"), {atLimit}), QVariant(true));
        QCOMPARE(h.services.savedContent.size(), 1);
        QCOMPARE(h.call(QStringLiteral("saveEditedContent"), {QVariant(atLimit + u'a')}), QVariant(false));
        // One byte more is refused before the services are asked: the count stays at 1 and a
        // dialog explains why.
        QCOMPARE(h.services.savedContent.size(), 1);
        QCOMPARE(h.dialogs, QStringList{QStringLiteral("暂时不能保存超长文章")});
        // The services now report that nothing changed, and that false must be passed on to the
        // page. The content still reached them, with the blanks around it removed.
        h.services.contentChanges = false;
        QCOMPARE(h.call(QStringLiteral("saveEditedContent"), {QStringLiteral(" <p>x</p> ")}), QVariant(false));
        QCOMPARE(h.services.savedContent.last().at(1), QStringLiteral("<p>x</p>"));
    }

    void testOpenImageAndPages()
    {
        Handlers h;
        // The index is given as a real number, and 2.0 must be accepted and become the integer 2.
        const QVariantMap request{{QStringLiteral("current"), 2.0},
                                  {QStringLiteral("list"), QVariantList{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}}};
        QVERIFY(h.call(QStringLiteral("openImage"), {request}).isNull());
        QCOMPARE(h.images.size(), 1);
        QCOMPARE(h.images.first().current, 2);
        QCOMPARE(h.images.first().origin, QStringLiteral("https://example.com"));
        h.call(QStringLiteral("resetPageNumbers"), {QVariantMap{{QStringLiteral("total"), 9}, {QStringLiteral("current"), 2.2}}});
        QCOMPARE(h.pages.total(), 9.0);
        // 2.2 is rounded up to 3, as in the rows of the next test.
        QCOMPARE(h.pages.current(), 3.0);
    }

    void testResetByWebview_data()
    {
        QTest::addColumn<QVariant>("total");
        QTest::addColumn<QVariant>("current");
        QTest::addColumn<double>("wantTotal");
        QTest::addColumn<double>("wantCurrent");
        QTest::newRow("integers") << QVariant(12) << QVariant(3) << 12.0 << 3.0;
        // Both numbers are rounded up to whole pages: 11.2 becomes 12 and 2.01 becomes 3.
        QTest::newRow("reals round up") << QVariant(11.2) << QVariant(2.01) << 12.0 << 3.0;
        // One bad value discards the pair: the usable total of 5 is dropped as well and both
        // numbers fall back to 1. The same holds for a current of 0 and for a total below the
        // current page.
        QTest::newRow("non-number current") << QVariant(5) << QVariant(QStringLiteral("2")) << 1.0 << 1.0;
        QTest::newRow("current zero") << QVariant(5) << QVariant(0) << 1.0 << 1.0;
        QTest::newRow("total below current") << QVariant(2) << QVariant(3) << 1.0 << 1.0;
    }
    void testResetByWebview()
    {
        QFETCH(QVariant, total);
        QFETCH(QVariant, current);
        QFETCH(double, wantTotal);
        QFETCH(double, wantCurrent);
        ReaderPageController pages;
        pages.resetByWebview({{QStringLiteral("total"), total}, {QStringLiteral("current"), current}});
        QCOMPARE(pages.total(), wantTotal);
        QCOMPARE(pages.current(), wantCurrent);
        QStringList sent;
        // No script runner is set yet, and the call must manage without one.
        pages.setCurrent(7);
        QVERIFY(sent.isEmpty());
        pages.setScriptRunner([&sent](const QString &script) { sent.append(script); });
        // The same page is asked for a second time and must still be sent. 7 goes out unchanged
        // even in the rows where the total is 1.
        pages.setCurrent(7);
        QCOMPARE(sent, QStringList{QStringLiteral("pelto.gotoPage(7)")});
    }

private:
    std::unique_ptr<TestEnv> m_env;
};

QTEST_MAIN(TestReaderPageHandlers)
#include "test_reader_page_handlers.moc"
