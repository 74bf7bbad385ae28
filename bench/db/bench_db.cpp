// Timings of the article table on a large session database: 100,000 articles of about 5 KB
// of content each, with categories, tags and mark notes; and the upgrade ladder from
// version 1 on 10,000 such articles.
// Run by hand: bench_db [work folder] (a temporary folder by default; about 1 GB is written)

#include "db/article_db.h"
#include "sql/database.h"
#include "db/schema.h"
#include "db/session_database.h"
#include "sql/sql_write.h"
#include "model/uuid_generator.h"
#include "prefs/preference.h"
#include "util/app_paths.h"
#include "util/search_text.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// Article numbers run from 0 to kArticles - 1 and double as list indexes: the lookups and the mark
// notes draw a number below kArticles and use it directly.
constexpr int kArticles = 100'000;
constexpr int kLadderArticles = 10'000;
constexpr int kCategories = 40;
constexpr int kTags = 300;
constexpr int kMarkNotes = 40'000;
// Base of the generated timestamps, fixed so that they do not depend on the clock. Article i is
// created at kEpoch + i * 60'000, so creation times rise strictly with i and no two are equal.
constexpr qint64 kEpoch = 1'600'000'000'000;

// One generator with a fixed seed serves the whole run, so the same sequence of draws comes back
// on the next run. Adding, removing or moving a draw shifts the data generated after it, and
// timings then compare different libraries.
QRandomGenerator &random()
{
    static QRandomGenerator generator(20240601);
    return generator;
}

// Gives 0 to n - 1, so n must be positive; below(3) == 0 holds for about one draw in three.
int below(int n)
{
    return int(random().bounded(n));
}

// Paragraphs of mixed Chinese and Latin text with the mark-up extracted pages carry:
// attributes for the clean-up to strip, links, images, a script and a style element.
QString articleHtml(int n)
{
    static const QStringList sentences{
        QStringLiteral("岚栖把网页文章保存在本地，离线也能阅读。"),
        QStringLiteral("The quick brown fox jumps over the lazy dog near the riverbank. "),
        QStringLiteral("数据库的升级必须在一个事务里完成，失败时文件保持原样。"),
        QStringLiteral("Readers highlight sentences and attach notes to them for later. "),
        QStringLiteral("分类和标签帮助用户整理收藏的文章，搜索则按关键词查找。"),
        QStringLiteral("Images are fetched on demand into a size-limited file cache. "),
    };
    QString html;
    // Room for the heading, the paragraphs up to the loop's limit, the overshoot of the last one
    // and the closing elements, so that appending need not reallocate.
    html.reserve(7000);
    html += QStringLiteral("<h1 class=\"title\" style=\"font-size:2em\">第 %1 篇文章</h1>").arg(n);
    // The limit counts UTF-16 units, not bytes. A Chinese character is one unit here but three
    // bytes in UTF-8, which is how 3,400 units grow to the size in bytes that main prints. The
    // test runs between paragraphs, so the last one is complete.
    for (int p = 0; html.size() < 3400; ++p) {
        html += QStringLiteral("<p data-pid=\"%1\" style=\"margin:0\" class=\"para\">").arg(p);
        for (int s = 0; s < 4; ++s)
            html += sentences.at(below(int(sentences.size())));
        // Paragraphs 0, 3, 6 and so on get a link, and further down 1, 5, 9 and so on an image, so
        // paragraph 9 carries both.
        if (p % 3 == 0)
            html += QStringLiteral("<a href=\"https://example.com/%1/%2\" target=\"_blank\" rel=\"noopener\">链接</a>").arg(n).arg(p);
        html += QStringLiteral("</p>");
        if (p % 4 == 1)
            html += QStringLiteral("<img src=\"https://img.example.com/%1/%2.jpg\" width=\"640\" loading=\"lazy\" alt=\"图\">").arg(n).arg(p);
    }
    // Added after the loop, so a page has exactly one script and one style element however many
    // paragraphs it took.
    html += QStringLiteral("<script>window.tracker && tracker.send('view', %1);</script><style>.para{line-height:1.6}</style>").arg(n);
    return html;
}

QStringList uuids(int n)
{
    QStringList out;
    for (int i = 0; i < n; ++i)
        out.append(uuidGenerator());
    return out;
}

// Draws until it holds count different entries, throwing repeats away. The source must have at
// least that many distinct entries or the loop does not end; here at most 3 are taken from 40
// categories or 300 tags. A count of 0 gives an empty list.
QStringList pick(const QStringList &from, int count)
{
    QStringList out;
    while (out.size() < count) {
        const QString &u = from.at(below(int(from.size())));
        if (!out.contains(u))
            out.append(u);
    }
    return out;
}

// Both lists are in generation order: links.at(i) belongs to article i, which lets main turn a
// random number into a link to look up.
struct Generated {
    QStringList links;
    QStringList categories;
};

// Categories and tags are written before the articles that name them, and the mark notes last,
// because they need the uuids collected from the articles.
Generated fillCurrentDatabase(Database &db)
{
    Generated g;
    g.categories = uuids(kCategories);
    const QStringList tags = uuids(kTags);
    // A single transaction around all the inserts: committing more than 140,000 rows one by one
    // would make the run far longer.
    db.transaction([&](Database &tx) {
        // The colour keeps a full top byte: the largest step, 39 * 4099 = 159,861, does not reach
        // it. The sum is unsigned and then widened to 64 bits, since 0xFF000000 would be negative
        // as a signed 32-bit value.
        for (int i = 0; i < kCategories; ++i)
            tx.execute(QStringLiteral("INSERT INTO category (uuid, name, count, sortIndex, color, createdAt) VALUES (?, ?, 0, ?, ?, ?)"),
                       {g.categories.at(i), QStringLiteral("分类%1").arg(i), i, qint64(0xFF000000u + quint32(i) * 4099u), kEpoch});
        for (int i = 0; i < kTags; ++i)
            tx.execute(QStringLiteral("INSERT INTO tag (uuid, name, createdAt) VALUES (?, ?, ?)"), {tags.at(i), QStringLiteral("标签%1").arg(i), kEpoch});

        QStringList articleUUIDs;
        for (int i = 0; i < kArticles; ++i) {
            Article a;
            a.uuid = uuidGenerator();
            // The number in the path makes the link unique, while the host repeats after 500
            // articles: article 1234 gets site234 and posts/1234.
            a.link = QStringLiteral("https://site%1.example.com/posts/%2").arg(i % 500).arg(i);
            a.title = QStringLiteral("第 %1 篇文章：本地数据库的读写").arg(i);
            a.titlePinYin = QStringLiteral("di %1 pian wenzhang").arg(i);
            a.parsedContent = articleHtml(i);
            // Taken from the content set just above, so the order of the two lines matters: the
            // optional must hold a value before it is dereferenced.
            a.contextText = Search::getInnerTextFromHTMLCode(*a.parsedContent);
            a.createdAt = kEpoch + qint64(i) * 60'000;
            // Up to 999,999 after creation, while articles are 60,000 apart. An article can thus
            // be read later than any of the 16 created after it, and the order by last reading
            // differs from the order by creation.
            a.lastReadAt = *a.createdAt + below(1'000'000);
            a.read = below(100) / 100.0;
            a.kind = below(3) == 0 ? ArticleKind::Unread : ArticleKind::Read;
            // Drawn once and tested twice. Rolls 0 to 5 give -1, 6 to 8 give 0 and 9 gives 1, that
            // is 60, 30 and 10 percent; a second draw in the inner test would change these shares.
            const int roll = below(10);
            a.favouriteType = roll < 6 ? -1 : (roll < 9 ? 0 : 1);
            // The 40 percent with a type of 0 or more get a favourite time, one to three
            // categories and up to three tags. The other articles stay without them, so a category
            // search has rows to pass over.
            if (a.favouriteType >= 0) {
                a.favouriteAt = *a.createdAt;
                a.categories = pick(g.categories, 1 + below(3));
                a.tags = pick(tags, below(4));
            }
            // About 2 percent are recycled and, by a separate draw, about 1 percent soft-deleted,
            // so a few articles are both.
            a.recycleState = below(50) == 0 ? 1 : 0;
            a.deletedAt = below(100) == 0 ? std::optional<qint64>(*a.createdAt + 1) : std::nullopt;
            SqlWrite::insert(tx, QStringLiteral("article"), a.toMap());
            // Appended for deleted articles too; skipping one would shift the indexes away from
            // the article numbers.
            g.links.append(a.link);
            articleUUIDs.append(a.uuid);
        }
        // The article is drawn at random, so some get several notes and many none. One mark in
        // three carries a note text besides the marked passage.
        for (int i = 0; i < kMarkNotes; ++i)
            tx.execute(QStringLiteral("INSERT INTO mark_note (uuid, articleUUID, note, text, style, createdAt) VALUES (?, ?, ?, ?, 'underline', ?)"),
                       {uuidGenerator(), articleUUIDs.at(below(kArticles)), i % 3 == 0 ? QStringLiteral("想法 %1").arg(i) : QString(),
                        QStringLiteral("被标注的一段文字"), kEpoch});
    });
    return g;
}

// Builds the old file by hand through a raw connection, with the version-1 tables and user_version
// 1, the number SQLite stores in the file for the application. The later open with the session
// options finds it there and has the whole ladder to climb.
void writeVersion1(const QString &path)
{
    auto db = Database::openRaw(path);
    db->executeScript(QStringLiteral(
        "CREATE TABLE article (id INTEGER PRIMARY KEY, uuid TEXT NOT NULL, title TEXT NOT NULL, link TEXT NOT NULL,"
        " topic TEXT NOT NULL, parsedContent TEXT, author TEXT, read DOUBLE NOT NULL, favouriteType INTEGER NOT NULL,"
        " favouriteAt INTEGER, lastFetchedAt INTEGER, lastReadAt INTEGER, createdAt INTEGER NOT NULL);"
        "CREATE INDEX article_favouriteAt ON article (favouriteAt);"
        "CREATE INDEX article_link ON article (link);"
        "PRAGMA user_version = 1;"));
    db->transaction([&](Database &tx) {
        for (int i = 0; i < kLadderArticles; ++i) {
            // Marks about a third as favourites by favouriteAt alone; favouriteType is 0 in every
            // row.
            const bool favourited = below(3) == 0;
            // One row in ten has no uuid and one in seven no lastReadAt, so rows 0, 70 and 140
            // lack both and the upgrade meets old data with gaps.
            tx.execute(QStringLiteral("INSERT INTO article (uuid, title, link, topic, parsedContent, read, favouriteType, favouriteAt,"
                                      " lastFetchedAt, lastReadAt, createdAt) VALUES (?, ?, ?, '', ?, 0, 0, ?, ?, ?, ?)"),
                       {i % 10 == 0 ? QString() : uuidGenerator(), QStringLiteral("旧文章 %1").arg(i),
                        QStringLiteral("https://old.example.com/%1").arg(i), articleHtml(i),
                        favourited ? QVariant(kEpoch + i) : QVariant(), kEpoch + i, i % 7 == 0 ? QVariant() : QVariant(kEpoch + i),
                        kEpoch + i});
        }
    });
}

// Encodes 200 sample pages, because QString::size counts UTF-16 units. The pages are built from
// the shared generator, so this call also advances its sequence before any data is written.
double averageContentBytes()
{
    constexpr int kSample = 200;
    qint64 bytes = 0;
    for (int i = 0; i < kSample; ++i)
        bytes += articleHtml(i).toUtf8().size();
    return double(bytes) / kSample;
}

double msSince(const QElapsedTimer &timer)
{
    return timer.nsecsElapsed() / 1e6;
}

// The time passed in is the total over the calls; the division happens here. The flush makes a
// line appear as soon as its step ends, even when the output goes to a pipe or a file.
void report(const char *what, double ms, int calls = 1, const QString &extra = {})
{
    if (calls > 1)
        std::printf("%-46s %10.3f ms total, %9.4f ms per call over %d calls %s\n", what, ms, ms / calls, calls, qPrintable(extra));
    else
        std::printf("%-46s %10.3f ms %s\n", what, ms, qPrintable(extra));
    std::fflush(stdout);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir temporary;
    // The temporary folder is removed with its databases when main returns; a folder named on the
    // command line keeps them.
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : temporary.path();
    QDir().mkpath(folder);
    // The log and the preferences the ladder writes stay in the work folder.
    AppPaths::setDataRootOverride(folder);
    Preference::init();

    std::printf("average article content: %.0f bytes of UTF-8\n", averageContentBytes());

    // The ladder from version 1, on a fresh file each run.
    constexpr int kLadderRuns = 3;
    std::vector<double> ladderMs;
    const QString oldPath = QDir(folder).filePath(QStringLiteral("version1.db"));
    qint64 oldFileBytes = 0;
    for (int run = 0; run < kLadderRuns; ++run) {
        // The -wal and -shm files belong to the database beside them. A log left from an earlier
        // run must not meet a new file of the same name.
        for (const char *suffix : {"", "-wal", "-shm"})
            QFile::remove(oldPath + QLatin1String(suffix));
        writeVersion1(oldPath);
        // Read before the upgrade, which rewrites the file.
        oldFileBytes = QFileInfo(oldPath).size();
        QElapsedTimer timer;
        timer.start();
        Database::open(oldPath, SessionSchema::options());
        ladderMs.push_back(msSince(timer));
    }
    // Sorting puts the median at index 1 of 3. The three runs in the report are therefore listed
    // from fastest to slowest, not in the order they ran.
    std::sort(ladderMs.begin(), ladderMs.end());
    report("ladder 1 -> 19, 10,000 articles (median of 3)", ladderMs[ladderMs.size() / 2], 1,
           QStringLiteral("(version-1 file %1 MB; runs %2 / %3 / %4 ms)")
               .arg(oldFileBytes / 1e6, 0, 'f', 1)
               .arg(ladderMs[0], 0, 'f', 0)
               .arg(ladderMs[1], 0, 'f', 0)
               .arg(ladderMs[2], 0, 'f', 0));

    // The large current database.
    const QString path = QDir(folder).filePath(QStringLiteral("current.db"));
    for (const char *suffix : {"", "-wal", "-shm"})
        QFile::remove(path + QLatin1String(suffix));
    SessionDb::initDatabase(path);
    QElapsedTimer timer;
    timer.start();
    const Generated g = fillCurrentDatabase(SessionDb::handle());
    // Moves the write-ahead log into the database file and empties it, so that the file size
    // reported next covers the generated data. This work is part of the time reported.
    SessionDb::handle().scalar(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
    report("generate 100,000 articles", msSince(timer), 1,
           QStringLiteral("(%1 MB file)").arg(QFileInfo(path).size() / 1e6, 0, 'f', 1));

    constexpr int kLookups = 2000;
    // The article numbers are drawn before the timer restarts, so the random draws are not part of
    // the lookup time.
    std::vector<int> order(kLookups);
    for (int &i : order)
        i = below(kArticles);
    int found = 0;
    timer.restart();
    for (int i : order)
        found += ArticleDB::getOneBy({.link = g.links.at(i)}) ? 1 : 0;
    report("getOneBy link", msSince(timer), kLookups, QStringLiteral("(%1 found; the rest are soft-deleted)").arg(found));

    // The three searches use separate categories: number 0 to 2 in the first two, 3 and 4 in the
    // last, as mid(3, 2) takes two entries from index 3.
    const struct {
        const char *name;
        ArticleDB::SearchFilter filter;
    } searches[] = {
        {"getListForSearch, one category", {.categories = QStringList{g.categories.at(0)}}},
        {"getListForSearch, three categories Any",
         {.categories = g.categories.mid(0, 3), .categoryMatch = ArrayMatch::Any, .includeUncategorized = true}},
        {"getListForSearch, two categories All", {.categories = g.categories.mid(3, 2), .categoryMatch = ArrayMatch::All}},
    };
    for (const auto &search : searches) {
        constexpr int kRuns = 10;
        qsizetype rows = 0;
        timer.restart();
        for (int run = 0; run < kRuns; ++run)
            rows = ArticleDB::getListForSearch(search.filter, 0).size();
        report(search.name, msSince(timer), kRuns, QStringLiteral("(%1 candidates)").arg(rows));
    }
    // Closed before the data root is reset and the temporary folder goes away.
    SessionDb::close();
    AppPaths::setDataRootOverride(QString());
    return 0;
}
