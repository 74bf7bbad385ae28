/*
 * Feeds saved web pages to a separately running program and measures how much of the expected
 * article text it stored. A Set unpacks the archive and reads pages from it, serve() registers a
 * page on the test server, and BuiltProgram hands its link to the running program, whose browser
 * fetches it through that server as a proxy. storedArticle() then reads the result from the
 * program's database and score() compares it token by token. unpack() must succeed before pages
 * are read, and start() before any link is handed over.
 */
#include "real_pages.h"

#include "journey.h"
#include "support/test_http_server.h"

#include "db/session_database.h"
#include "html/article_text.h"
#include "prefs/preference_file.h"
#include "sql/database.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTest>

namespace RealPages {

namespace {

// A file that cannot be opened reads as empty. For a missing expected.html, page() therefore gets
// no text and no pictures and marks the page as refused.
QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Counts tokens without regard to order or case: "Qt6 山路, qt6" gives qt6 twice and 山 and 路 once
// each.
QHash<QString, qint64> tokens(const QString &text)
{
    QHash<QString, qint64> bag;
    QString word;
    const auto flush = [&] {
        // Without this test, neighbouring separators would count empty words.
        if (!word.isEmpty())
            ++bag[word.toLower()];
        word.clear();
    };
    for (const QChar c : text) {
        // Han and kana characters are letters too, so this test has to come before the letter
        // test, or a whole run of them would become one word.
        if (c.script() == QChar::Script_Han || c.script() == QChar::Script_Hiragana || c.script() == QChar::Script_Katakana) {
            flush();
            ++bag[QString(c)];
        } else if (c.isLetterOrNumber() || c.isMark()) {
            // Combining marks stay in the word, so an accent stored as a character of its own does
            // not split it.
            word += c;
        } else {
            flush();
        }
    }
    // A text that ends in a word has no separator after it to count that word.
    flush();
    return bag;
}

// Repeats count: a bag with one word three times totals 3.
qint64 total(const QHash<QString, qint64> &bag)
{
    qint64 n = 0;
    for (const qint64 count : bag)
        n += count;
    return n;
}

int pictureCount(const QString &html)
{
    return int(html.count(QStringLiteral("<img"), Qt::CaseInsensitive));
}

} // namespace

bool Set::unpack()
{
    const QString archive = QStringLiteral(LQ_REAL_PAGES_ARCHIVE);
    if (!QFile::exists(archive)) {
        m_error = QStringLiteral("no archive at ") + archive;
        return false;
    }
    QProcess tar;
    tar.start(QStringLiteral("tar"), {QStringLiteral("-xJf"), archive, QStringLiteral("-C"), m_dir.path()});
    // waitForFinished() also returns false when tar could not be started at all.
    if (!tar.waitForFinished(60000) || tar.exitCode() != 0) {
        m_error = QStringLiteral("tar failed: ") + QString::fromUtf8(tar.readAllStandardError());
        return false;
    }
    return true;
}

QString Set::pagesDir() const
{
    return m_dir.filePath(QStringLiteral("test/test-pages"));
}

QStringList Set::names() const
{
    // Sorted by name, so that runs take the pages in the same order.
    return QDir(pagesDir()).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
}

Page Set::page(const QString &name) const
{
    const QDir dir(QDir(pagesDir()).filePath(name));
    const QString expected = QString::fromUtf8(readFile(dir.filePath(QStringLiteral("expected.html"))));
    // Trimmed so that blank space at the ends does not count towards the 80 characters.
    const QString text = articleTextFromHtml(expected).trimmed();
    // Both limits must be missed: 79 characters with 2 pictures is refused, while 79 with 3
    // pictures, or 80 with none, is not. Pictures are counted in the HTML because the plain text
    // has lost them.
    return {.name = name,
            .source = readFile(dir.filePath(QStringLiteral("source.html"))),
            .expectedText = text,
            .refusedByRule = text.size() < 80 && pictureCount(expected) < 3};
}

QString pageLink(TestHttpServer &server, const QByteArray &path, const TestHttpServer::Route &route)
{
    // The whole link is the route's key, since a browser sends an HTTP proxy the full address and
    // not just the path.
    const QString link = QStringLiteral("http://") + kPageHost + QString::fromUtf8(path);
    server.setRoute(link.toUtf8(), route);
    return link;
}

// The slash at the end of the path makes the page's relative references resolve beneath its own
// folder.
QString serve(TestHttpServer &server, const Page &page)
{
    // The saved files are UTF-8 whatever their own meta tags still say.
    return pageLink(server, '/' + page.name.toUtf8() + '/', {.status = 200, .contentType = "text/html; charset=utf-8", .body = page.source});
}

// Precision 0.8 and recall 0.5 give 0.8 / 1.3, about 0.62. With no overlap both are 0, and the
// test avoids dividing by zero.
double Score::f1() const
{
    const double p = precision();
    const double r = recall();
    return p + r > 0 ? 2 * p * r / (p + r) : 0;
}

// Adds raw counts, not ratios, so in a sum over several pages a long page weighs more than a short
// one.
Score &Score::operator+=(const Score &other)
{
    overlap += other.overlap;
    extracted += other.extracted;
    expected += other.expected;
    return *this;
}

Score score(const QString &extracted, const QString &expected)
{
    const QHash<QString, qint64> got = tokens(extracted);
    const QHash<QString, qint64> want = tokens(expected);
    Score s;
    // A token counts as often as both sides have it: "a a b" against "a b c" overlaps by 2 of 3.
    // value() gives 0 for a token the expected text lacks.
    for (auto it = got.begin(); it != got.end(); ++it)
        s.overlap += qMin(it.value(), want.value(it.key()));
    s.extracted = total(got);
    s.expected = total(want);
    return s;
}

Score perfect(const QString &expected)
{
    // Precision and recall come out as 1, unless the expected text has no tokens; then the score
    // is zero and adds nothing to a sum.
    const qint64 n = total(tokens(expected));
    return {.overlap = n, .extracted = n, .expected = n};
}

} // namespace RealPages

BuiltProgram::BuiltProgram()
{
    const QString runtime = m_home.filePath(QStringLiteral("run"));
    QDir().mkpath(runtime);
    // The XDG rules want the runtime folder open to its owner alone, and mkpath() leaves the
    // permissions to the umask.
    QFile::setPermissions(runtime, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

// The process is ended here, before the members go: m_home removes the folder the program is still
// working in.
BuiltProgram::~BuiltProgram()
{
    if (isRunning()) {
        m_process->terminate();
        if (!m_process->waitForFinished(5000))
            m_process->kill();
        m_process->waitForFinished(5000);
    }
}

QString BuiltProgram::dataDir() const
{
    // "data" must match XDG_DATA_HOME in environment(), or the test would prepare and read a
    // folder the program does not use.
    return m_home.filePath(QStringLiteral("data/lanternquill"));
}

QString BuiltProgram::databaseFile() const
{
    return QDir(dataDir()).filePath(QStringLiteral("pelto.db.db"));
}

QProcessEnvironment BuiltProgram::environment() const
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    env.insert(QStringLiteral("XDG_DATA_HOME"), m_home.filePath(QStringLiteral("data")));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), m_home.filePath(QStringLiteral("config")));
    env.insert(QStringLiteral("XDG_CACHE_HOME"), m_home.filePath(QStringLiteral("cache")));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_home.filePath(QStringLiteral("run")));
    const QString proxy = QStringLiteral("--proxy-server=http://127.0.0.1:%1").arg(m_proxyPort);
    // Flags already set for the test run are kept and the proxy is appended; trimmed() drops the
    // leading space when there were none.
    env.insert(QStringLiteral("QTWEBENGINE_CHROMIUM_FLAGS"), QString(env.value(QStringLiteral("QTWEBENGINE_CHROMIUM_FLAGS")) + u' ' + proxy).trimmed());
    return env;
}

bool BuiltProgram::start(int proxyPort)
{
    // Stored before environment() reads it; the later launches in handOverOnce() get the same
    // proxy from it.
    m_proxyPort = proxyPort;
    QDir().mkpath(dataDir());
    installFont(dataDir());
    // Written before the launch, so the program finds the answers when it starts.
    PreferenceFile preferences(QDir(dataDir()).filePath(QStringLiteral("preferences.json")));
    if (!preferences.set(QStringLiteral("hasShowPrivacyDialog"), true) || !preferences.set(QStringLiteral("animationDisabled"), true))
        return false;
    m_process = std::make_unique<QProcess>();
    m_process->setProcessEnvironment(environment());
    m_process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_process->setStandardOutputFile(QProcess::nullDevice());
    m_process->start(QStringLiteral(LQ_PROGRAM_DIR "/lanternquill"), {});
    const QString mark = m_home.filePath(QStringLiteral("run/PELTO_LANTERNQUILL_WIN32_WINDOW"));
    QElapsedTimer waited;
    waited.start();
    // Ends early if the program exits. qWait() keeps events running, which QProcess needs to
    // notice that exit.
    while (!QFile::exists(mark) && isRunning() && waited.elapsed() < 30000)
        QTest::qWait(50);
    // The main window's own start-up duties come to rest.
    QTest::qWait(1500);
    // Asked again because the program may have ended during the pause.
    return isRunning() && QFile::exists(mark);
}

bool BuiltProgram::handOver(const QString &link)
{
    // The window answers a second launch within 3 s; on a machine loaded with other tests it
    // may be busy longer, and a user would hand the link over again.
    return handOverOnce(link) || handOverOnce(link);
}

bool BuiltProgram::handOverOnce(const QString &link)
{
    QProcess second;
    // The same environment leads the second launch to the same runtime folder, and so to the
    // running program's mark.
    second.setProcessEnvironment(environment());
    second.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    second.setStandardOutputFile(QProcess::nullDevice());
    second.start(QStringLiteral(LQ_PROGRAM_DIR "/lanternquill"), {QStringLiteral("pelto://open/") + link});
    QElapsedTimer waited;
    waited.start();
    // Polling keeps the test's own events running meanwhile. A launch still going after 20 s
    // counts as failed.
    while (second.state() != QProcess::NotRunning && waited.elapsed() < 20000)
        QTest::qWait(10);
    return second.state() == QProcess::NotRunning && second.exitStatus() == QProcess::NormalExit && second.exitCode() == 1;
}

bool BuiltProgram::screenshot(const QString &file)
{
    QProcess tool;
    // ImageMagick's capture tool; the root window is the whole screen.
    tool.start(QStringLiteral("import"), {QStringLiteral("-window"), QStringLiteral("root"), file});
    return tool.waitForFinished(15000) && tool.exitCode() == 0;
}

// A missing file, a link without a row and a database error all give found == false, so a caller
// can ask repeatedly while the program is still at work.
StoredArticle storedArticle(const QString &databaseFile, const QString &link)
{
    if (!QFile::exists(databaseFile))
        return {};
    try {
        auto db = Database::openRaw(databaseFile);
        const QList<Row> rows =
            db->select(QStringLiteral("SELECT title, contextText, lastFetchedAt FROM article WHERE link = ?"), {link});
        if (rows.isEmpty())
            return {};
        // The column is spelled contextText, the field contentText; both hold the same text.
        const Row &row = rows.first();
        return {.found = true,
                .title = row.value(QStringLiteral("title")).toString(),
                .contentText = row.value(QStringLiteral("contextText")).toString(),
                .lastFetchedAt = row.value(QStringLiteral("lastFetchedAt")).toLongLong()};
    } catch (const DbError &) {
        return {}; // still being created
    }
}
