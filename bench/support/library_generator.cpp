/*
 * Fills a database with made-up articles, categories, tags and mark notes, and keeps the finished
 * data folder on disk for later runs. ensureDataFolder() hands back a kept folder if its marker
 * file is there; otherwise it clears the folder, opens the session database in it, has a Generator
 * write the rows, and sets the marker last. The generator draws everything from one seeded random
 * source, categories and tags first because articles pick from them, mark notes last because they
 * refer to articles. Generating works on the process-wide session database and leaves it closed.
 */
#include "library_generator.h"

#include "db/session_database.h"
#include "sql/sql_write.h"
#include "model/article.h"
#include "model/uuid_generator.h"
#include "prefs/preference.h"
#include "util/app_paths.h"
#include "util/clock.h"
#include "util/pinyin.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>

#include <cstdio>

namespace {

// Bumped whenever the rows change, so that a kept library of an older shape is made again.
constexpr int kShapeVersion = 1;
constexpr int kCategories = 12;
constexpr int kTags = 30;
constexpr qint64 kDayMs = 86'400'000;
// A threshold rather than an exact size: paragraphs are added until the estimate reaches it, so an
// article ends somewhat above.
constexpr int kContentBytes = 5'000;

// Text and pinyin travel together, so that one draw extends a title and its pinyin alike.
struct Word {
    QString text;
    QString pinyin;
};

const QList<Word> &words()
{
    static const QList<Word> list = [] {
        QList<Word> out;
        for (const char *w : {"阅读", "数据库", "Qt", "设计", "notes", "城市", "历史", "engine", "写作", "音乐", "science", "旅行",
                              "花园", "季节", "river", "程序"}) {
            const QString text = QString::fromUtf8(w);
            // Title pinyin is the pinyin of each character in turn, so per word is the same.
            out.append({text, tryGetPinYin(text)});
        }
        return out;
    }();
    return list;
}

// The UTF-8 size is worked out once here, so content() can add up sizes without encoding the text
// again.
struct Sentence {
    QString text;
    int utf8Bytes;
};

const QList<Sentence> &sentences()
{
    static const QList<Sentence> list = [] {
        QList<Sentence> out;
        for (const char *s : {"岚栖把网页文章保存在本地，离线也能阅读。", "The quick brown fox jumps over the lazy dog near the riverbank. ",
                              "数据库的升级必须在一个事务里完成，失败时文件保持原样。", "Readers highlight sentences and attach notes to them for later. ",
                              "分类和标签帮助用户整理收藏的文章，搜索则按关键词查找。", "Images are fetched on demand into a size-limited file cache. "}) {
            const QString text = QString::fromUtf8(s);
            out.append({text, int(text.toUtf8().size())});
        }
        return out;
    }();
    return list;
}

// Meant for one run() per object, since the lists of uuids only grow. The draws come from a single
// sequence: adding, dropping or moving one changes the values of all that follow for the same
// seed.
class Generator
{
public:
    explicit Generator(quint32 seed) : m_random(seed), m_now(Clock::nowMs()) {}

    BenchLibrary::Facts run(int count)
    {
        BenchLibrary::Facts facts;
        facts.articles = count;
        // One transaction for all rows spares a commit per article. m_lastContentBytes must be
        // read right after article(), as the next call overwrites it.
        SessionDb::transaction([&](Database &tx) {
            makeCategoriesAndTags(tx);
            for (int i = 0; i < count; ++i) {
                const Article a = article(i);
                facts.contentBytes += m_lastContentBytes;
                SqlWrite::insert(tx, QStringLiteral("article"), a.toMap());
            }
            for (const QString &uuid : std::as_const(m_annotated))
                addMarkNotes(tx, uuid);
        });
        return facts;
    }

private:
    // Draws run from 0 to n - 1. The 64-bit overload below is needed for times: 30 days are
    // 2,592,000,000 ms, more than an int holds.
    int below(int n) { return int(m_random.bounded(n)); }
    qint64 below(qint64 n) { return m_random.bounded(n); }

    void makeCategoriesAndTags(Database &tx)
    {
        for (int i = 0; i < kCategories; ++i) {
            m_categories.append(uuidGenerator());
            tx.execute(QStringLiteral("INSERT INTO category (uuid, name, count, sortIndex, color, createdAt) VALUES (?, ?, 0, ?, ?, ?)"),
                       {m_categories.last(), QStringLiteral("分类%1").arg(i), i, qint64(0xFF00838Fu), m_now});
        }
        for (int i = 0; i < kTags; ++i) {
            m_tags.append(uuidGenerator());
            tx.execute(QStringLiteral("INSERT INTO tag (uuid, name, createdAt) VALUES (?, ?, ?)"),
                       {m_tags.last(), QStringLiteral("标签%1").arg(i), m_now});
        }
    }

    // Draws 0 to most entries with repetition, then drops duplicates, so two equal picks leave one
    // entry. The list must not be empty once a pick is made.
    QStringList some(const QStringList &from, int most)
    {
        QStringList out;
        for (int n = below(most + 1); n > 0; --n)
            out.append(from.at(below(int(from.size()))));
        out.removeDuplicates();
        return out;
    }

    // About 5 KB of UTF-8 in paragraphs with the mark-up extracted pages carry; the plain
    // text beside it is what the paragraphs say.
    void content(Article &a, int index, bool annotated)
    {
        QString html = QStringLiteral("<h1 class=\"title\">") + a.title + QStringLiteral("</h1>");
        QString text = a.title;
        // A running estimate: heading and sentences count with their real UTF-8 size, the mark-up
        // of each paragraph with a flat 60.
        int bytes = int(html.toUtf8().size());
        for (int p = 0; bytes < kContentBytes; ++p) {
            QString paragraph = QStringLiteral("<p data-pid=\"%1\" class=\"para\">").arg(p);
            for (int s = 0; s < 4; ++s) {
                const Sentence &sentence = sentences().at(below(int(sentences().size())));
                paragraph += sentence.text;
                text += sentence.text;
                bytes += sentence.utf8Bytes;
            }
            // Paragraph 1 is always reached, because the heading and paragraph 0 stay far below
            // kContentBytes; a much smaller limit could leave annotated articles without their
            // mark.
            if (p == 1 && annotated)
                paragraph += QStringLiteral("<plmark plm-id=\"%1\" class=\"yellow\">标注的文字</plmark>").arg(index);
            if (p % 3 == 0)
                paragraph += QStringLiteral("<a href=\"https://example.com/%1/%2\" target=\"_blank\">链接</a>").arg(index).arg(p);
            paragraph += QStringLiteral("</p>");
            if (p % 4 == 1)
                paragraph += QStringLiteral("<img src=\"https://img.example.com/%1/%2.jpg\" width=\"640\" alt=\"图\">").arg(index).arg(p);
            bytes += 60;
            html += paragraph;
        }
        m_lastContentBytes = bytes;
        a.parsedContent = html;
        a.contextText = text;
    }

    Article article(int index)
    {
        Article a;
        a.uuid = uuidGenerator();
        // Links spread over 500 hosts and stay unique through the index: 1234 gives site234 and
        // posts/1234.
        a.link = QStringLiteral("https://site%1.example.com/posts/%2").arg(index % 500).arg(index);
        // Four draws from 16 words, repeats allowed and no space between them, so a given word is
        // in about 23% of the titles (1 - (15/16)^4).
        for (int i = 0; i < 4; ++i) {
            const Word &w = words().at(below(int(words().size())));
            a.title += w.text;
            a.titlePinYin += w.pinyin;
        }
        // Creation times in an order unrelated to the row ids.
        a.createdAt = m_now - below(qint64(3 * 365) * kDayMs);
        a.kind = below(10) < 3 ? ArticleKind::Unread : ArticleKind::Read;
        a.kindUpdatedAt = *a.createdAt + below(kDayMs);
        a.lastReadAt = *a.createdAt + below(30 * kDayMs);
        a.lastFetchedAt = *a.createdAt;
        a.read = m_random.generateDouble();
        const int favourite = below(100);
        // Of 100 values, 0 to 19 give type 0, 20 to 24 type 1 and the other 75 give -1; only the
        // first two groups get categories and tags.
        a.favouriteType = favourite < 20 ? 0 : favourite < 25 ? 1 : -1;
        if (a.favouriteType >= 0) {
            a.favouriteAt = *a.createdAt + below(kDayMs);
            a.categories = some(m_categories, 2);
            a.tags = some(m_tags, 2);
        }
        // Values 0 to 5 put 6% of the articles in the recycle bin; 0 also marks the article
        // deleted, so each deleted one is recycled too.
        const int bin = below(100);
        if (bin < 6) {
            a.recycleState = 1;
            // Well inside the 30 days after which the start erases them.
            a.recycleStateUpdatedAt = m_now - below(20 * kDayMs);
        }
        // Erased from the recycle bin: soft-deleted, each at its own time.
        if (bin == 0)
            a.deletedAt = m_now - below(60 * kDayMs) - index;
        if (below(5) == 0)
            a.summary = a.title + QStringLiteral("：读后的几句话。");
        // Decided after the recycle and deletion state, as only articles with neither qualify:
        // 1.5% of them, roughly 1,400 in 100,000. The last draw is skipped for the others.
        const bool annotated = !a.deletedAt && a.recycleState == 0 && below(1000) < 15;
        if (annotated)
            m_annotated.append(a.uuid);
        content(a, index, annotated);
        a.syncStateChangedAt = *a.createdAt;
        return a;
    }

    // Writes one to three notes, counting down so that only the last one, n == 1, carries a
    // thought; the text repeats the words content() puts inside the mark.
    void addMarkNotes(Database &tx, const QString &articleUUID)
    {
        for (int n = 1 + below(3); n > 0; --n) {
            tx.execute(QStringLiteral("INSERT INTO mark_note (uuid, articleUUID, note, text, style, createdAt) VALUES (?, ?, ?, ?, 'yellow', ?)"),
                       {uuidGenerator(), articleUUID, n == 1 ? QStringLiteral("想法") : QString(), QStringLiteral("标注的文字"), m_now});
        }
    }

    QRandomGenerator m_random;
    qint64 m_now;
    QStringList m_categories;
    QStringList m_tags;
    QStringList m_annotated;
    int m_lastContentBytes = 0;
};

// Count and shape version are both in the name, as in library-100000-v1, so libraries of different
// sizes lie side by side.
QString folderFor(const QString &root, int articles)
{
    return QDir(root).filePath(QStringLiteral("library-%1-v%2").arg(articles).arg(kShapeVersion));
}

} // namespace

// Adds to the session database, which must already be open, and removes nothing from it.
BenchLibrary::Facts BenchLibrary::generate(int articles, quint32 seed)
{
    return Generator(seed).run(articles);
}

QString BenchLibrary::databasePath(const QString &dataFolder)
{
    return QDir(dataFolder).filePath(QStringLiteral("pelto.db.db"));
}

QString BenchLibrary::ensureDataFolder(const QString &root, int articles)
{
    const QString folder = folderFor(root, articles);
    const QString done = QDir(folder).filePath(QStringLiteral("complete"));
    // The marker is written last, so a folder without it comes from an interrupted run and is made
    // afresh. On this early return no database is opened and the data root is not set; the caller
    // does both.
    if (QFile::exists(done))
        return folder;
    QDir(folder).removeRecursively();
    QDir().mkpath(folder);
    AppPaths::setDataRootOverride(folder);
    // A second start: the preference file already holds its distinctID.
    Preference::changeAccount(QString(), false);
    Preference::init();
    std::printf("generating %d articles into %s ...\n", articles, qPrintable(folder));
    std::fflush(stdout);
    SessionDb::initDatabase(databasePath(folder));
    const Facts facts = generate(articles);
    // Moves what is still in the write-ahead log into the database file and cuts the log to zero
    // length.
    SessionDb::handle().scalar(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
    SessionDb::close();
    // The next open refreshes the statistics, as a start after a large import does.
    SessionDb::initDatabase(databasePath(folder));
    SessionDb::close();
    // With no articles the divisor becomes 1, which prints 0 instead of dividing by zero.
    std::printf("  %d articles, %.0f bytes of HTML each on average\n", facts.articles,
                double(facts.contentBytes) / qMax(1, facts.articles));
    // Opening for writing creates the empty file; its existence alone counts. It has to stay
    // behind the final close.
    QFile marker(done);
    marker.open(QIODevice::WriteOnly);
    return folder;
}
