#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <variant>

// The persistent key-value store under Preference: one JSON file that keeps each value's type,
// read once into memory and rewritten atomically on every change.
using PrefValue = std::variant<bool, qint64, double, QString, QStringList>;

class PreferenceFile
{
public:
    // Reads the file; a missing file is an empty store, an unreadable one is set aside and
    // logged so that it is not overwritten silently.
    explicit PreferenceFile(QString path);

    const QString &path() const { return m_path; }
    bool contains(const QString &key) const { return m_entries.contains(key); }
    const PrefValue *find(const QString &key) const;
    QStringList keys() const { return m_entries.keys(); }

    bool set(const QString &key, PrefValue value);
    bool remove(const QString &key);

    // While a batch is open, changes stay in memory; closing it writes them once.
    void beginBatch() { ++m_batchDepth; }
    bool endBatch();

private:
    void load();
    bool save();

    QString m_path;
    QHash<QString, PrefValue> m_entries;
    int m_batchDepth = 0;
    bool m_dirty = false;
};

QVariant prefValueToVariant(const PrefValue &value);
