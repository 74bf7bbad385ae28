/*
 * Tests the HTML helpers that turn markup into text for speech, unwrap elements, trim tags and
 * attributes, and hand links to an opener. The markup tests are mostly table-driven: a slot ending
 * in _data adds rows, and Qt Test runs the slot of the same name once per row, which fetches the
 * columns by name. The link tests put a fake xdg-open at the front of PATH and catch toasts
 * through a presenter. PATH, the presenter and the opener outlive a single test, so a test that
 * changes one has to put it back.
 */
#include "html/html_parser.h"
#include "html/trim_useless_tag_and_attr.h"
#include "support/test_env.h"
#include "html/html_utils.h"

#include "notices/toast.h"
#include "notices/ui_ready.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include <memory>

namespace {

// Stands in for the desktop's xdg-open: it writes down each link and exits with the given code,
// 3 being what xdg-open answers when no program can open the link.
class FakeXdgOpen
{
public:
    // The old PATH is read in the initialiser list, before the body puts the fake folder in front
    // of it.
    explicit FakeXdgOpen(int exitCode) : m_oldPath(qgetenv("PATH"))
    {
        const QString script = m_dir.filePath(u"xdg-open"_qs);
        // With exit code 3 the script ends in "exit 3". It appends its first argument as one line,
        // so several launches add up in the log instead of overwriting each other.
        writeFileBytes(script, "#!/bin/sh\nprintf '%s\\n' \"$1\" >> \"" + log().toLocal8Bit() + "\"\nexit " + QByteArray::number(exitCode) + "\n");
        // Without the execute bit the script could not be started as a program found through PATH.
        QFile::setPermissions(script, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        // Standing first, the folder wins over a real xdg-open; the old entries stay behind it so
        // that other programs are still found.
        qputenv("PATH", m_dir.path().toLocal8Bit() + ':' + m_oldPath);
    }
    // The destructor body runs before m_dir is destroyed, so PATH stops naming the folder before
    // the folder is removed.
    ~FakeXdgOpen() { qputenv("PATH", m_oldPath); }

    // Reads the log afresh on every call, so a waiting test can poll it. The script ends each link
    // with a newline, and SkipEmptyParts drops the empty piece that splitting leaves after the
    // last one.
    QStringList opened() const
    {
        return QString::fromUtf8(readFileBytes(log())).split(u'\n', Qt::SkipEmptyParts);
    }

private:
    QString log() const { return m_dir.filePath(u"opened.txt"_qs); }

    // Owns the folder with the script and the log and deletes both at the end, so a new object
    // starts with no links recorded.
    QTemporaryDir m_dir;
    QByteArray m_oldPath;
};

} // namespace

class TestHtmlUtils : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Qt Test calls this once before the first test and cleanupTestCase() once after the last, so
    // the tests share one TestEnv.
    void initTestCase() { m_env = std::make_unique<TestEnv>(); }
    void cleanupTestCase() { m_env.reset(); }

    // In the expected strings a block element adds two newlines where it opens and nothing where
    // it closes. A null and an empty QString compare equal, so the rows do not tell those two
    // apart.
    void testExtracTextForTTS_data()
    {
        QTest::addColumn<QString>("html");
        QTest::addColumn<QString>("speech");
        QTest::newRow("empty") << QString() << QString();
        QTest::newRow("inline markup joins words") << u"<p>A<b>B</b></p>"_qs << u"\n\nAB"_qs;
        QTest::newRow("text trimmed, inner blanks kept") << u"<p>  hello   world \n</p>"_qs << u"\n\nhello   world"_qs;
        // The empty second paragraph still adds its two newlines, and they stay at the end of the
        // result.
        QTest::newRow("not trimmed at the end") << u"<p>x</p><p></p>"_qs << u"\n\nx\n\n"_qs;
        // The alt text is trimmed, prefixed and set on a line of its own, which splits the
        // paragraph's text into x and y.
        QTest::newRow("image with caption")
            << u"<p>x<img src=a.jpg alt=\" 一只猫 \">y</p>"_qs << u"\n\nx\n图片：一只猫\ny"_qs;
        QTest::newRow("alt keeps its case") << u"<img alt=\"Cat ON mat\">"_qs << u"\n图片：Cat ON mat\n"_qs;
        // An alt that only says "image" adds neither words nor newlines, so x and y close up.
        QTest::newRow("alt Image in any case") << u"<p>x<img alt=\"IMAGE\"><img alt=\"Image\">y</p>"_qs << u"\n\nxy"_qs;
        QTest::newRow("alt of blanks, 图片, title, alt")
            << u"<img alt=\"   \"><img alt=\"图片\"><img alt=\" Title \"><img alt=\"ALT\"><img alt=\"\">"_qs << QString();
        QTest::newRow("image without alt") << u"a<img src=x>b"_qs << u"ab"_qs;
        // The first paragraph is left with only its newlines once the dot is gone. In the second,
        // dots vanish without a blank in their place, so "a·b ·c" becomes "ab c".
        QTest::newRow("middle dots removed") << u"<p> · </p><p>a·b ·c</p>"_qs << u"\n\n\n\nab c"_qs;
        QTest::newRow("svg is silent") << u"<p>a<svg><text>no</text><title>t</title></svg>b</p>"_qs << u"\n\nab"_qs;
        QTest::newRow("br and hr") << u"a<br>b<hr>c"_qs << u"a\n\nb\n\nc"_qs;
        // The list and its first item both open a block, which makes four newlines before the
        // first text and two before the second.
        QTest::newRow("list items") << u"<ul><li>一</li><li>二</li></ul>"_qs << u"\n\n\n\n一\n\n二"_qs;
        QTest::newRow("table cells are inline")
            << u"<table><tr><td>a</td><td>b</td></tr></table>"_qs << u"\n\nab"_qs;
        // Nested blocks add up: 7 follows dl and dt, 10 follows figure and figcaption, and 19
        // follows ol and li, so these have four newlines in front and the others two.
        QTest::newRow("every block element")
            << u"<address>1</address><article>2</article><aside>3</aside><blockquote>4</blockquote><details>5</details>"
               "<dialog>6</dialog><dl><dt>7</dt><dd>8</dd></dl><fieldset>9</fieldset><figure><figcaption>10</figcaption></figure>"
               "<footer>11</footer><form>12</form><h1>13</h1><h6>14</h6><header>15</header><hgroup>16</hgroup>"
               "<main>17</main><nav>18</nav><ol><li>19</li></ol><pre>20</pre><section>21</section>"_qs
            << u"\n\n1\n\n2\n\n3\n\n4\n\n5\n\n6\n\n\n\n7\n\n8\n\n9\n\n\n\n10\n\n11\n\n12\n\n13\n\n14\n\n15\n\n16\n\n17\n\n18\n\n\n\n19\n\n20\n\n21"_qs;
        QTest::newRow("comments ignored") << u"a<!-- b -->c"_qs << u"ac"_qs;
        // Trimming works on the ends of a text, so the no-break space inside this one survives.
        QTest::newRow("entities decoded") << u"<p>&lt;a&gt; &amp; &nbsp;b</p>"_qs << u"\n\n<a> & \u00a0b"_qs;
        QTest::newRow("program text is silent")
            << u"<p>a<script>var x = 1;</script><style>p{}</style><noscript>请开启脚本</noscript><template><p>t</p></template>b</p>"_qs
            << u"\n\nab"_qs;
        QTest::newRow("head is not spoken") << u"<head><title>T</title><style>x</style><script>y</script></head><body>z</body>"_qs
                                            << u"z"_qs;
        // A frameset takes the place of the body in the parsed page, which leaves nothing to
        // speak.
        QTest::newRow("frameset has no body") << u"<frameset><frame src=a></frameset>"_qs << QString();
    }
    void testExtracTextForTTS()
    {
        QFETCH(QString, html);
        QFETCH(QString, speech);
        QCOMPARE(extracTextForTTS(html), speech);
    }

    // Unwrapping removes the matched element and leaves its children in its place. The result is
    // the body's content written out again from the parsed tree, not the input text with pieces
    // cut out.
    void testUnwrapNodes_data()
    {
        QTest::addColumn<QString>("selector");
        QTest::addColumn<QString>("html");
        QTest::addColumn<QString>("expected");
        QTest::newRow("children keep their order")
            << u"plmark[plm-id=\"a\"]"_qs << u"<p>1<plmark plm-id=\"a\">x<b>y</b>z<!--c--></plmark>2</p>"_qs
            << u"<p>1x<b>y</b>z<!--c-->2</p>"_qs;
        QTest::newRow("empty element removed")
            << u"plmark[plm-id=\"a\"]"_qs << u"<p>1<plmark plm-id=\"a\"></plmark>2</p>"_qs << u"<p>12</p>"_qs;
        QTest::newRow("highlight across three elements, others stay")
            << u"plmark[plm-id=\"a\"]"_qs
            << u"<p><plmark plm-id=\"a\">x</plmark></p><p><plmark plm-id=\"a\">y</plmark><plmark plm-id=\"b\" class=\"plm-red\">z</plmark></p><h2><plmark plm-id=\"a\">w</plmark></h2>"_qs
            << u"<p>x</p><p>y<plmark plm-id=\"b\" class=\"plm-red\">z</plmark></p><h2>w</h2>"_qs;
        // Both the outer and the inner element match, so the inner one must still be handled after
        // its parent has gone.
        QTest::newRow("nested matches") << u"plmark"_qs << u"<plmark>1<plmark>2</plmark>3</plmark>"_qs << u"123"_qs;
        // Even without a match the markup is normalised: attribute values gain quotes, tag names
        // become lower case, and the missing end tags are written.
        QTest::newRow("nothing matched re-serialises the body")
            << u"plmark[plm-id=\"zz\"]"_qs << u"<p class=a>a<br/>b<img src=x><PLMARK plm-id=a>c"_qs
            << u"<p class=\"a\">a<br>b<img src=\"x\"><plmark plm-id=\"a\">c</plmark></p>"_qs;
        QTest::newRow("head dropped") << u"plmark"_qs << u"<title>T</title><p>x</p>"_qs << u"<p>x</p>"_qs;
        // A selector that cannot be parsed leaves the content alone instead of failing the call.
        QTest::newRow("invalid selector matches nothing") << u"plmark["_qs << u"<plmark>x</plmark>"_qs
                                                          << u"<plmark>x</plmark>"_qs;
    }
    void testUnwrapNodes()
    {
        QFETCH(QString, selector);
        QFETCH(QString, html);
        QFETCH(QString, expected);
        QCOMPARE(unwrapNodes(selector, html), expected);
    }

    void testUnwrapWithAttributeCannotBeSteered()
    {
        // An id that would widen the selector if it were pasted into selector text.
        const QString crafted = u"x\"], plmark, [plm-id=\""_qs;
        // The second element really carries the odd id. Single quotes around the attribute let the
        // value hold double quotes. Pasted into a quoted attribute selector, that id would give
        // plmark[plm-id="x"], plmark, [plm-id=""], whose middle part matches both elements.
        const QString html = u"<p><plmark plm-id=\"keep\">A</plmark><plmark plm-id='x\"], plmark, [plm-id=\"'>B</plmark></p>"_qs;
        QCOMPARE(unwrapNodesWithAttribute(u"plmark"_qs, u"plm-id"_qs, crafted, html),
                 u"<p><plmark plm-id=\"keep\">A</plmark>B</p>"_qs);
        // The element that stays shows how its id is serialised: inside the quoted attribute the
        // double quotes become &quot;.
        QCOMPARE(unwrapNodesWithAttribute(u"plmark"_qs, u"plm-id"_qs, u"keep"_qs, html),
                 u"<p>A<plmark plm-id=\"x&quot;], plmark, [plm-id=&quot;\">B</plmark></p>"_qs);
        QCOMPARE(unwrapNodesWithAttribute(u"plmark"_qs, u"plm-id"_qs, u"absent"_qs, html),
                 u"<p><plmark plm-id=\"keep\">A</plmark><plmark plm-id=\"x&quot;], plmark, [plm-id=&quot;\">B</plmark></p>"_qs);
    }

    void testUnwrapNodeOnDetachedNodeDoesNothing()
    {
        // The element has no parent, so there is no place its child could move up to, and
        // unwrapNode() must leave both as they are.
        Html::Element lonely(u"plmark"_qs);
        lonely.appendChild(std::make_unique<Html::Text>(u"x"_qs));
        unwrapNode(lonely);
        QCOMPARE(lonely.outerHtml(), u"<plmark>x</plmark>"_qs);
    }

    // Elements that are not wanted disappear with their content, while kept elements lose the
    // attributes that are not listed. As with unwrapping, the expected text is the serialised
    // body.
    void testTrimUselessTagAndAttr_data()
    {
        QTest::addColumn<QString>("html");
        QTest::addColumn<QString>("expected");
        QTest::newRow("paragraph with style, data and script")
            << u"<p style=\"color:red\" data-x=\"1\" class=\"c\">text<script>alert(1)</script></p><style>p{}</style>"_qs
            << u"<p class=\"c\">text</p>"_qs;
        QTest::newRow("link and noscript go with their content")
            << u"<link rel=stylesheet href=a.css><p>a<noscript><img src=p.gif></noscript>b</p>"_qs << u"<p>ab</p>"_qs;
        // Dropped here are target, onclick, data-src, width, type, autoplay and lang. The tbody in
        // the expected text comes from the parser, which adds it around a bare table row.
        QTest::newRow("listed attributes stay")
            << u"<a href=\"u\" title=\"t\" target=\"_blank\" onclick=\"x()\" id=\"i\">l</a>"
               "<img src=\"s\" srcset=\"s 2x\" alt=\"a\" data-src=\"d\" width=\"3\">"
               "<table><tr><td colspan=\"2\" rowspan=\"3\" headers=\"h\" scope=\"row\" width=\"9\">c</td></tr>"
               "<colgroup span=\"2\"></colgroup></table>"
               "<ol reversed=\"\" start=\"3\" type=\"a\"><li>x</li></ol>"
               "<video controls=\"\" preload=\"none\" poster=\"p\" crossorigin=\"anonymous\" autoplay=\"\"></video>"
               "<object data=\"o\" type=\"t\"></object><blockquote cite=\"c\" lang=\"en\">q</blockquote>"_qs
            << u"<a href=\"u\" title=\"t\" id=\"i\">l</a><img src=\"s\" srcset=\"s 2x\" alt=\"a\">"
               "<table><tbody><tr><td colspan=\"2\" rowspan=\"3\" headers=\"h\" scope=\"row\">c</td></tr></tbody>"
               "<colgroup span=\"2\"></colgroup></table>"
               "<ol reversed=\"\" start=\"3\"><li>x</li></ol>"
               "<video controls=\"\" preload=\"none\" poster=\"p\" crossorigin=\"anonymous\"></video>"
               "<object data=\"o\"></object><blockquote cite=\"c\">q</blockquote>"_qs;
        // The parser lowers DATA to data, which is a listed name and stays. Data-y only begins
        // with that name, so it goes, and so does viewBox.
        QTest::newRow("names compared exactly") << u"<svg viewBox=\"0 0 1 1\" class=\"k\"></svg><p DATA=\"x\" Data-y=\"1\">p</p>"_qs
                                                << u"<svg class=\"k\"></svg><p data=\"x\">p</p>"_qs;
        QTest::newRow("head dropped") << u"<title>t</title><meta charset=utf-8>body"_qs << u"body"_qs;
        QTest::newRow("highlight keeps class, loses plm-id") << u"<plmark plm-id=\"1\" class=\"plm-red\">x</plmark>"_qs
                                                             << u"<plmark class=\"plm-red\">x</plmark>"_qs;
    }
    void testTrimUselessTagAndAttr()
    {
        QFETCH(QString, html);
        QFETCH(QString, expected);
        QCOMPARE(trimUselessTagAndAttr(html), expected);
    }

    // The system's opener: every valid link goes to xdg-open, and when it cannot open one (no
    // browser, no mail program) an error toast names the link.
    void testSystemOpenerReportsWhatNothingOpened_data()
    {
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("link");
        QTest::addColumn<QString>("toast"); // empty: none
        QTest::addColumn<QString>("secondLine");
        QTest::newRow("opened") << 0 << u"https://help.example/a?x=1"_qs << QString() << QString();
        QTest::newRow("no browser") << 3 << u"https://help.example/a?x=1"_qs << u"未找到可用的浏览器，无法打开链接"_qs
                                    << u"https://help.example/a?x=1"_qs;
        // For a mail link the second line is the bare address, without the scheme in front and the
        // query behind.
        QTest::newRow("no mail program") << 3 << u"mailto:me@example.com?subject="_qs << u"未找到可用的邮件程序，无法撰写邮件"_qs
                                         << u"me@example.com"_qs;
    }
    void testSystemOpenerReportsWhatNothingOpened()
    {
        QFETCH(int, exitCode);
        QFETCH(QString, link);
        QFETCH(QString, toast);
        QFETCH(QString, secondLine);
        // Has to exist before the first launch, as its constructor changes the PATH that the
        // lookup of xdg-open uses.
        const FakeXdgOpen xdg(exitCode);
        QList<ToastRequest> toasts;
        ToastCenter::instance().setPresenter([&toasts](const ToastRequest &request) { toasts.append(request); });
        UiReady::instance().markReady();
        // An empty link, a blank in the host, a broken percent escape, an unclosed bracket and a
        // port above 65535. They go first, so if one got through, the list of opened links or the
        // toasts checked below would show it.
        for (const QString &bad : {u""_qs, u"https://a b"_qs, u"https://h/%zz"_qs, u"https://[zz/"_qs, u"https://h:99999/"_qs})
            launchURL(bad);
        launchURL(link, LaunchMode::ExternalApplication);
        // The script runs as its own process and writes its line some time after launchURL()
        // returns, hence the polling.
        QTRY_COMPARE(xdg.opened(), QStringList{QUrl(link).toString(QUrl::FullyEncoded)});
        if (toast.isEmpty()) {
            // A toast that must not come cannot be polled for, so a late one gets 100 ms to show
            // up.
            QTest::qWait(100);
            QVERIFY(toasts.isEmpty());
        } else {
            QTRY_COMPARE(toasts.size(), 1);
            QCOMPARE(toasts.first().kind, ToastKind::Error);
            QCOMPARE(toasts.first().message, toast);
            QCOMPARE(toasts.first().secondLine, secondLine);
        }
        // The presenter holds a reference to the local list and must be gone before that list is.
        ToastCenter::instance().setPresenter({});
    }

    // A replaced opener gets every valid link with its mode, and the system's handler none;
    // an opener that could not hand one over gets the same toast. Clearing it hands links to
    // the system again.
    void testReplacedOpenerTakesTheLinks()
    {
        const FakeXdgOpen xdg(0);
        QList<ToastRequest> toasts;
        ToastCenter::instance().setPresenter([&toasts](const ToastRequest &request) { toasts.append(request); });
        UiReady::instance().markReady();
        QList<std::pair<QUrl, LaunchMode>> opened;
        bool handedOver = true;
        // The lambda refers to local variables, so the opener has to be cleared before this test
        // returns. Its return value tells launchURL() whether the link was handed over.
        setUrlOpener([&opened, &handedOver](const QUrl &url, LaunchMode mode) {
            opened.append({url, mode});
            return handedOver;
        });
        launchURL(u"https://help.example/#/faq"_qs, LaunchMode::ExternalApplication);
        launchURL(u"https://a b"_qs);
        QVERIFY(toasts.isEmpty());
        handedOver = false;
        launchURL(u"https://help.example/policy"_qs);
        // Compared without polling: the opener answers within the call, so the toast is expected
        // by the time launchURL() returns.
        QCOMPARE(toasts.size(), 1);
        QCOMPARE(toasts.first().secondLine, u"https://help.example/policy"_qs);
        setUrlOpener({});
        launchURL(u"https://policy.example/"_qs);
        // The two valid links sent while the opener was set. The malformed one never reached it,
        // and the link sent after clearing did not either.
        QCOMPARE(opened.size(), 2);
        QCOMPARE(opened.first().first.fragment(), u"/faq"_qs);
        QCOMPARE(opened.first().second, LaunchMode::ExternalApplication);
        // The refused link is absent here too: a failing opener leads to a toast, not to a second
        // try with the system's handler.
        QTRY_COMPARE(xdg.opened(), QStringList{u"https://policy.example/"_qs});
        ToastCenter::instance().setPresenter({});
    }

private:
    std::unique_ptr<TestEnv> m_env;
};

// The class with Q_OBJECT is defined in a .cpp file, so the moc output has to be included at the
// end, after the definition.
QTEST_MAIN(TestHtmlUtils)
#include "test_html_utils.moc"
