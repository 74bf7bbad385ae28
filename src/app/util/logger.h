#pragma once

#include <QString>

#include <functional>

// Appends "[DEBUG] message\r\n" lines to pelto.log in the data folder. Every write is flushed
// before the next one starts; calls from any thread are serialised in call order.
class Logger
{
public:
    // Safe to call more than once; start-up calls it first thing.
    static void ensureInitialized();
    // Takes the log file in the current data folder. The file is created by the first write.
    static void init();
    static bool isInitialized();
    static QString logFilePath();

    // Each returns false when the line could not be appended; later writes still proceed.
    // Before init the line goes to standard error instead.
    static bool d(const QString &message);
    static bool df(const std::function<QString()> &producer);
    static bool log(const QString &levelTag, const QString &message);

    // Stack traces are free text (no capture in C++); an empty trace adds nothing.
    static QString mayAppendStackTrace(const QString &text, const QString &stackTrace);
};

// For components that log under their own name: "[DEBUG] [Name] message" or, lazily,
// "[DEBUG][Name] message". Writes are fire-and-forget.
class NamedLogger
{
public:
    explicit NamedLogger(QString name) : m_loggerName(std::move(name)) {}

    void d(const QString &message, const QString &stackTrace = {}) const;
    void df(const std::function<QString()> &producer) const;
    const QString &loggerName() const { return m_loggerName; }

private:
    QString m_loggerName;
};

// The crash reporter's start hook: this build has no crash reporter.
inline void initBugly() {}
