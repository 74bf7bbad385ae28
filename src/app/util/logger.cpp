/*
 * Builds tagged lines and appends them to one log file shared by the whole process, or sends them
 * to standard error until init() has set a path. The state sits in a single LogSink behind one
 * mutex. The functions that touch it lock that mutex themselves, so none of them may be called
 * while it is held. NamedLogger only adds its name and hands the line to Logger.
 */
#include "util/logger.h"

#include "util/app_paths.h"

#include <QDir>
#include <QFile>
#include <QMutex>
#include <QMutexLocker>

#include <cstdio>

namespace {
struct LogSink {
    QMutex mutex;
    QString path;
    QFile file;
    bool initialized = false;
};

LogSink &sink()
{
    static LogSink s;
    return s;
}

// The caller holds the mutex. The file is opened lazily, so the first line after init() creates it
// and later lines reuse the open handle.
bool appendLine(LogSink &s, const QByteArray &line)
{
    if (!s.file.isOpen()) {
        s.file.setFileName(s.path);
        if (!s.file.open(QIODevice::WriteOnly | QIODevice::Append))
            return false;
        // It holds the links the user read: theirs alone.
        s.file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    }
    const bool ok = s.file.write(line) == line.size() && s.file.flush();
    if (!ok)
        s.file.close(); // reopen on the next write: the disk may have room again
    return ok;
}
} // namespace

void Logger::ensureInitialized()
{
    if (!isInitialized())
        init();
}

void Logger::init()
{
    const QString path = QDir(getWindowsAppDataPath()).filePath(QStringLiteral("pelto.log"));
    LogSink &s = sink();
    QMutexLocker lock(&s.mutex);
    // Closing makes appendLine() open the new path on the next write; a file left open would go on
    // receiving the lines.
    s.file.close();
    s.path = path;
    s.initialized = true;
}

bool Logger::isInitialized()
{
    LogSink &s = sink();
    QMutexLocker lock(&s.mutex);
    return s.initialized;
}

QString Logger::logFilePath()
{
    LogSink &s = sink();
    QMutexLocker lock(&s.mutex);
    return s.path;
}

bool Logger::d(const QString &message)
{
    return log(QStringLiteral("[DEBUG]"), message);
}

bool Logger::df(const std::function<QString()> &producer)
{
    return d(producer());
}

bool Logger::log(const QString &levelTag, const QString &message)
{
    const QByteArray line = (levelTag + QLatin1Char(' ') + message + QStringLiteral("\r\n")).toUtf8();
    LogSink &s = sink();
    QMutexLocker lock(&s.mutex);
    if (!s.initialized) {
        std::fwrite(line.constData(), 1, size_t(line.size()), stderr);
        return true;
    }
    return appendLine(s, line);
}

QString Logger::mayAppendStackTrace(const QString &text, const QString &stackTrace)
{
    if (stackTrace.isEmpty())
        return text;
    return text + QLatin1Char('\n') + stackTrace + QLatin1Char('\n');
}

void NamedLogger::d(const QString &message, const QString &stackTrace) const
{
    Logger::d(Logger::mayAppendStackTrace(QLatin1Char('[') + m_loggerName + QStringLiteral("] ") + message, stackTrace));
}

void NamedLogger::df(const std::function<QString()> &producer) const
{
    // The producer runs before log() takes the mutex, so it may log something itself.
    Logger::log(QStringLiteral("[DEBUG][") + m_loggerName + QLatin1Char(']'), producer());
}
