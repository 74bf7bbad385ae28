#pragma once

#include "support/test_http_server.h"

// Real saved web pages that nobody here wrote (the extraction library's own test pages, in the
// archive that lies beside the clone), served on 127.0.0.1 and handed one by one to the built
// program as a user's links arrive; what it stored is scored against the hand-checked article.

#include <QHash>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>
#include <optional>


namespace RealPages {

struct Page {
    QString name;
    QByteArray source;
    QString expectedText;
    // The extraction rule refuses an article under 80 characters with fewer than 3 pictures.
    bool refusedByRule = false;
};

// The archive unpacked into a folder of its own, gone with the object.
class Set
{
public:
    // False (with the reason in error()) when the archive is missing or does not unpack.
    bool unpack();
    const QString &error() const { return m_error; }
    QStringList names() const;
    Page page(const QString &name) const;

private:
    QString pagesDir() const;
    QTemporaryDir m_dir;
    QString m_error;
};

// The pages' links name a host of their own, which the program's browser asks the test's server
// for as its proxy: a link naming this machine would stop the unattended program at its question.
inline const QString kPageHost = QStringLiteral("pages.test");
// Serves the route at "http://pages.test<path>" and returns that link.
QString pageLink(TestHttpServer &server, const QByteArray &path, const TestHttpServer::Route &route);
// Serves each page's source at "/<name>/"; the files it refers to are not there, as behind a
// firewall.
QString serve(TestHttpServer &server, const Page &page);

// Token overlap as article-extraction benchmarks count it: words of letters and digits, and
// every CJK character on its own.
struct Score {
    qint64 overlap = 0;
    qint64 extracted = 0;
    qint64 expected = 0;
    double precision() const { return extracted ? double(overlap) / double(extracted) : 0; }
    double recall() const { return expected ? double(overlap) / double(expected) : 0; }
    double f1() const;
    Score &operator+=(const Score &other);
};
Score score(const QString &extracted, const QString &expected);
// A refused page that the rule refuses is right: it counts as its own expected text.
Score perfect(const QString &expected);

} // namespace RealPages

// The built program on a fresh home under the X server the test runs in: the font in place,
// the terms agreed; started once, then handed links by second launches.
class BuiltProgram
{
public:
    BuiltProgram();
    ~BuiltProgram();
    BuiltProgram(const BuiltProgram &) = delete;
    BuiltProgram &operator=(const BuiltProgram &) = delete;

    // Starts it, its browser going through the proxy on 127.0.0.1:<proxyPort>, and waits until
    // its window holds the single-instance mark.
    bool start(int proxyPort);
    // A second launch with "pelto://open/<link>"; true when it handed the link over (exit 1).
    bool handOver(const QString &link);
    bool isRunning() const { return m_process && m_process->state() == QProcess::Running; }

    QString dataDir() const;
    QString databaseFile() const;
    // The screen as a PNG file; false when it could not be taken.
    static bool screenshot(const QString &file);

private:
    QProcessEnvironment environment() const;
    bool handOverOnce(const QString &link);
    QTemporaryDir m_home;
    std::unique_ptr<QProcess> m_process;
    int m_proxyPort = 0;
};

// What the program stored for a link, read from its database.
struct StoredArticle {
    bool found = false;
    QString title;
    QString contentText;
    qint64 lastFetchedAt = 0;
};
StoredArticle storedArticle(const QString &databaseFile, const QString &link);
