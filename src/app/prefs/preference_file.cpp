#include "prefs/preference_file.h"

#include "util/logger.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>

namespace {
const QString kBool = QStringLiteral("bool");
const QString kInt = QStringLiteral("int");
const QString kDouble = QStringLiteral("double");
const QString kString = QStringLiteral("string");
const QString kList = QStringLiteral("list");

// Integers travel as decimal text: JSON numbers lose precision beyond 2^53.
QJsonObject encode(const PrefValue &value)
{
    return std::visit([](const auto &v) -> QJsonObject {
        using T = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<T, bool>)
            return {{kBool, v}};
        else if constexpr (std::is_same_v<T, qint64>)
            return {{kInt, QString::number(v)}};
        else if constexpr (std::is_same_v<T, double>)
            return {{kDouble, v}};
        else if constexpr (std::is_same_v<T, QString>)
            return {{kString, v}};
        else
            return {{kList, QJsonArray::fromStringList(v)}};
    }, value);
}

std::optional<PrefValue> decode(const QJsonObject &o)
{
    if (o.size() != 1)
        return std::nullopt;
    const QString type = o.begin().key();
    const QJsonValue v = o.begin().value();
    if (type == kBool && v.isBool())
        return PrefValue(v.toBool());
    if (type == kInt && v.isString()) {
        bool ok = false;
        const qint64 n = v.toString().toLongLong(&ok);
        return ok ? std::optional<PrefValue>(PrefValue(n)) : std::nullopt;
    }
    if (type == kDouble && v.isDouble())
        return PrefValue(v.toDouble());
    if (type == kString && v.isString())
        return PrefValue(v.toString());
    if (type == kList && v.isArray()) {
        QStringList list;
        for (const QJsonValue &item : v.toArray()) {
            if (!item.isString())
                return std::nullopt;
            list.append(item.toString());
        }
        return PrefValue(list);
    }
    return std::nullopt;
}
} // namespace

QVariant prefValueToVariant(const PrefValue &value)
{
    return std::visit([](const auto &v) { return QVariant::fromValue(v); }, value);
}

PreferenceFile::PreferenceFile(QString path) : m_path(std::move(path))
{
    load();
}

void PreferenceFile::load()
{
    QFile file(m_path);
    if (!file.exists())
        return;
    if (!file.open(QIODevice::ReadOnly)) {
        Logger::d(QStringLiteral("Preferences unreadable: ") + file.errorString());
        return;
    }
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(file.readAll(), &error);
    file.close();
    if (error.error != QJsonParseError::NoError || !doc.isObject()) {
        const QString aside = m_path + QStringLiteral(".broken");
        QFile::remove(aside);
        QFile::rename(m_path, aside);
        Logger::d(QStringLiteral("Preferences file damaged, kept as ") + aside);
        return;
    }
    const QJsonObject entries = doc.object().value(QStringLiteral("entries")).toObject();
    for (auto it = entries.begin(); it != entries.end(); ++it) {
        if (auto value = decode(it.value().toObject()))
            m_entries.insert(it.key(), *value);
        else
            Logger::d(QStringLiteral("Preference entry of unknown form skipped: ") + it.key());
    }
}

bool PreferenceFile::save()
{
    if (m_batchDepth > 0) {
        m_dirty = true;
        return true;
    }
    QJsonObject entries;
    for (auto it = m_entries.cbegin(); it != m_entries.cend(); ++it)
        entries.insert(it.key(), encode(it.value()));
    const QJsonObject root{{QStringLiteral("format"), 1}, {QStringLiteral("entries"), entries}};

    QSaveFile file(m_path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(QJsonDocument(root).toJson(QJsonDocument::Compact));
    const bool ok = file.commit();
    m_dirty = !ok;
    return ok;
}

const PrefValue *PreferenceFile::find(const QString &key) const
{
    auto it = m_entries.constFind(key);
    return it == m_entries.cend() ? nullptr : &it.value();
}

bool PreferenceFile::set(const QString &key, PrefValue value)
{
    m_entries.insert(key, std::move(value));
    return save();
}

bool PreferenceFile::remove(const QString &key)
{
    if (m_entries.remove(key) == 0)
        return true;
    return save();
}

bool PreferenceFile::endBatch()
{
    if (m_batchDepth > 0)
        --m_batchDepth;
    if (m_batchDepth == 0 && m_dirty)
        return save();
    return true;
}
