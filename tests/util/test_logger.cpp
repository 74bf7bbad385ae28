/*
 * Checks the exact bytes the logger writes, first to standard error before initialisation and then
 * to the log file. The file tests create a TestEnv first, write through Logger or NamedLogger, and
 * compare the whole file, so a stray or missing line fails them.
 */
#include "support/test_env.h"
#include "util/logger.h"

#include <QDir>
#include <QFile>
#include <QTemporaryFile>
#include <QTest>

#include <cstdio>
#include <unistd.h>

#include <functional>

namespace {
// Returns the raw bytes, with line endings untouched because the file is not opened in text mode.
// A file that cannot be opened reads as empty.
QByteArray readLog()
{
    QFile file(Logger::logFilePath());
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}
} // namespace

class TestLogger : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Has to stay the first slot: Qt Test runs slots in declaration order, and this one needs a
    // logger that nothing has initialised yet.
    void testLoggingBeforeInitGoesToStandardError()
    {
        QVERIFY(!Logger::isInitialized());
        QTemporaryFile captured;
        QVERIFY(captured.open());
        // Sends bytes already buffered to the real standard error, so they do not land in the
        // captured file. The second flush does the reverse for the logged line before the stream
        // is restored.
        std::fflush(stderr);
        const int saved = ::dup(STDERR_FILENO);
        ::dup2(captured.handle(), STDERR_FILENO);
        const bool written = Logger::d(QStringLiteral("early line 早"));
        std::fflush(stderr);
        ::dup2(saved, STDERR_FILENO);
        ::close(saved);
        // Checked after the restore, because a failing QVERIFY returns at once and would leave
        // standard error redirected.
        QVERIFY(written);
        // The duplicated descriptor shares its file offset with this file, so the position is at
        // the end after the write.
        captured.seek(0);
        QCOMPARE(captured.readAll(), QByteArray("[DEBUG] early line 早\r\n"));
    }

    void testLineForms_data()
    {
        QTest::addColumn<std::function<void()>>("write");
        QTest::addColumn<QByteArray>("expected");
        // The rows capture this by value, since it is gone by the time they run.
        const NamedLogger named(QStringLiteral("FixUUIDDuplicates"));
        QTest::newRow("Logger.d") << std::function<void()>([] { Logger::d(QStringLiteral("hello 世界")); })
                                  << QByteArray("[DEBUG] hello 世界\r\n");
        QTest::newRow("Logger.df") << std::function<void()>([] { Logger::df([] { return QStringLiteral("lazy"); }); })
                                   << QByteArray("[DEBUG] lazy\r\n");
        QTest::newRow("NamedLogger.d") << std::function<void()>([named] { named.d(QStringLiteral("fixed")); })
                                       << QByteArray("[DEBUG] [FixUUIDDuplicates] fixed\r\n");
        // The trace starts on its own line and gets a newline of its own, before the \r\n that
        // ends the entry.
        QTest::newRow("NamedLogger.d with trace")
            << std::function<void()>([named] { named.d(QStringLiteral("boom"), QStringLiteral("#0 main\n#1 start")); })
            << QByteArray("[DEBUG] [FixUUIDDuplicates] boom\n#0 main\n#1 start\n\r\n");
        // Unlike the d form, this one puts no space between the two tags.
        QTest::newRow("NamedLogger.df") << std::function<void()>([named] { named.df([] { return QStringLiteral("x"); }); })
                                        << QByteArray("[DEBUG][FixUUIDDuplicates] x\r\n");
        QTest::newRow("multi-line message is one entry")
            << std::function<void()>([] { Logger::d(QStringLiteral("a\nb")); }) << QByteArray("[DEBUG] a\nb\r\n");
    }

    void testLineForms()
    {
        QFETCH(std::function<void()>, write);
        QFETCH(QByteArray, expected);
        TestEnv env;
        write();
        QCOMPARE(readLog(), expected);
    }

    void testLinesAppearInCallOrderAndRestartAppends()
    {
        TestEnv env;
        Logger::d(QStringLiteral("one"));
        Logger::d(QStringLiteral("two"));
        // Initialising again must neither truncate the file nor lose the earlier lines.
        Logger::init(); // a new run of the program
        Logger::d(QStringLiteral("three"));
        QCOMPARE(readLog(), QByteArray("[DEBUG] one\r\n[DEBUG] two\r\n[DEBUG] three\r\n"));
    }

    void testFirstWriteCreatesTheFile()
    {
        TestEnv env;
        QVERIFY(!QFile::exists(env.filePath(QStringLiteral("pelto.log"))));
        Logger::d(QStringLiteral("x"));
        QVERIFY(QFile::exists(env.filePath(QStringLiteral("pelto.log"))));
    }

    void testFailedAppendIsReportedAndLaterWritesProceed()
    {
        TestEnv env;
        // A folder in the log file's place makes every append fail.
        QVERIFY(QDir(env.dataDir()).mkdir(QStringLiteral("pelto.log")));
        // The failure is reported through the return value.
        QVERIFY(!Logger::d(QStringLiteral("lost")));
        QVERIFY(QDir(env.dataDir()).rmdir(QStringLiteral("pelto.log")));
        QVERIFY(Logger::d(QStringLiteral("kept")));
        // The failed line is dropped, not kept for a later attempt.
        QCOMPARE(readLog(), QByteArray("[DEBUG] kept\r\n"));
    }
};

QTEST_GUILESS_MAIN(TestLogger)
#include "test_logger.moc"
