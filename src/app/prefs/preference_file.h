#pragma once

#include "util/user_facing_error.h"

#include <QHash>
#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <stdexcept>
#include <variant>

// The persistent key-value store under Preference: one JSON file that keeps each value's type,
// read once into memory and rewritten atomically on every change.
using PrefValue = std::variant<bool, qint64, double, QString, QStringList>;

// The file is there but cannot be read: starting afresh would overwrite it.
class PreferenceFileError : public std::runtime_error, public UserFacingError
{
public:
    PreferenceFileError(const QString &path, const QString &reason)
        : std::runtime_error(QString(path + QStringLiteral(": ") + reason).toStdString()), m_path(path), m_reason(reason) {}
    const QString &path() const { return m_path; }
    QString userText() const override { return m_reason; }

private:
    QString m_path;
    QString m_reason;
};

class PreferenceFile
{
public:
    // Reads the file. A missing file is an empty store; one that is damaged or of another
    // format is set aside under a name of its own (logged) and the store starts empty. Throws
    // PreferenceFileError when the file exists but cannot be read.
    explicit PreferenceFile(QString path);

    const QString &path() const { return m_path; }
    bool contains(const QString &key) const { return m_entries.contains(key); }
    const PrefValue *find(const QString &key) const;
    QStringList keys() const { return m_entries.keys(); }

    // False when the change could not be written; it stays in memory and goes to disk with
    // the next write that succeeds.
    bool set(const QString &key, PrefValue value);
    bool remove(const QString &key);
    // Why the last write failed; empty after one that succeeded.
    const QString &lastError() const { return m_lastError; }

    // While a batch is open, changes stay in memory; closing it writes them once.
    void beginBatch() { ++m_batchDepth; }
    bool endBatch();

private:
    void load();
    void setAside(const QString &why);
    bool save();

    QString m_path;
    QHash<QString, PrefValue> m_entries;
    // Entries of a type this build cannot read, written back as they were.
    QJsonObject m_undecoded;
    QString m_lastError;
    int m_batchDepth = 0;
    bool m_dirty = false;
};

QVariant prefValueToVariant(const PrefValue &value);
