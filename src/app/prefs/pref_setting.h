#pragma once

#include "prefs/preference.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <type_traits>

// Tells the listeners of the settings (SettingsProvider::changed) that one of them changed.
void notifySettingsChanged();

// When a setter tells the listeners: after every write, only when the value differs from the
// one read before, or never.
enum class PrefNotify { Always, OnChange, Never };

// One typed setting: its preference key (per account through the preference prefix), the
// value it reads as while nothing of its type is stored, and the rule every value passes on
// its way in and out. Whole numbers and enums are stored as integers.
template<typename T>
class PrefSetting
{
public:
    using Rule = T (*)(T value);

    PrefSetting(QString key, T fallback, PrefNotify notify = PrefNotify::Always, Rule rule = nullptr)
        : m_key(std::move(key)), m_fallback(fallback), m_notify(notify), m_rule(rule)
    {
    }

    const QString &key() const { return m_key; }

    // None while nothing of the setting's type is stored.
    std::optional<T> stored() const
    {
        const std::optional<Stored> value = read();
        if (!value)
            return std::nullopt;
        return pass(T(*value));
    }
    T get() const { return stored().value_or(m_fallback); }

    void set(T value) const
    {
        const T kept = pass(value);
        if (m_notify == PrefNotify::OnChange && kept == get())
            return;
        write(Stored(kept));
        if (m_notify != PrefNotify::Never)
            notifySettingsChanged();
    }

private:
    using Stored = std::conditional_t<std::is_enum_v<T> || std::is_same_v<T, int>, qint64, T>;

    T pass(T value) const { return m_rule ? m_rule(value) : value; }

    std::optional<Stored> read() const
    {
        if constexpr (std::is_same_v<Stored, bool>)
            return Preference::getBool(m_key);
        else if constexpr (std::is_same_v<Stored, qint64>)
            return Preference::getInt(m_key);
        else if constexpr (std::is_same_v<Stored, double>)
            return Preference::getDouble(m_key);
        else if constexpr (std::is_same_v<Stored, QString>)
            return Preference::getString(m_key);
        else
            return Preference::getStringList(m_key);
    }

    void write(const Stored &value) const
    {
        if constexpr (std::is_same_v<Stored, bool>)
            Preference::setBool(m_key, value);
        else if constexpr (std::is_same_v<Stored, qint64>)
            Preference::setInt(m_key, value);
        else if constexpr (std::is_same_v<Stored, double>)
            Preference::setDouble(m_key, value);
        else if constexpr (std::is_same_v<Stored, QString>)
            Preference::setString(m_key, value);
        else
            Preference::setStringList(m_key, value);
    }

    QString m_key;
    T m_fallback;
    PrefNotify m_notify;
    Rule m_rule;
};
