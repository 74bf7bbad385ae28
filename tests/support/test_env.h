#pragma once

#include <QString>
#include <QTemporaryDir>

#include <memory>

// Gives a test case a fresh, empty data folder and a clock that moves only when told.
// Create one in init() (or at the top of a test) and let it go out of scope afterwards.
class TestEnv
{
public:
    explicit TestEnv(qint64 startMs = 1'700'000'000'000);
    ~TestEnv();
    TestEnv(const TestEnv &) = delete;
    TestEnv &operator=(const TestEnv &) = delete;

    QString dataDir() const { return m_dir.path(); }
    QString filePath(const QString &name) const;

    qint64 now() const { return *m_now; }
    void setNow(qint64 ms) { *m_now = ms; }
    void advance(qint64 ms) { *m_now += ms; }

private:
    QTemporaryDir m_dir;
    std::shared_ptr<qint64> m_now;
};

QString fixturePath(const QString &relative);

// The file's bytes; empty when it cannot be read.
QByteArray readFileBytes(const QString &path);
// Writes the bytes, making the folders on the way; a failure to open fails the test.
void writeFileBytes(const QString &path, const QByteArray &bytes);

// Puts a loadable stand-in font under each name of the built-in font into the data folder's
// font folder, so a start skips the first-run font screen.
void installStandInAppFont(const QString &dataDir);
