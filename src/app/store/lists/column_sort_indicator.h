#pragma once

#include <QList>
#include <QString>

#include <functional>
#include <optional>
#include <stdexcept>
#include <utility>

// One way of ordering records of type T: the sort menu's label, the SQL column it stands
// for ("" for an order that exists only in memory), an ascending comparer that gives exactly
// -1, 0 or 1, and the time a list row shows while this order is chosen. The record type is
// part of the type, so an indicator for other records cannot reach an article list.
template<typename T>
class ColumnSortIndicator
{
public:
    using Comparer = std::function<int(const T &, const T &)>;
    using DateOf = std::function<qint64(const T &)>;

    ColumnSortIndicator(QString label, QString column, Comparer comparer, DateOf date)
        : m_label(std::move(label)), m_column(std::move(column)), m_comparer(std::move(comparer)), m_date(std::move(date))
    {
    }

    const QString &label() const { return m_label; }
    const QString &column() const { return m_column; }
    int compare(const T &a, const T &b) const { return m_comparer(a, b); }
    qint64 date(const T &record) const { return m_date(record); }

    QString orderBy(bool descending) const
    {
        return m_column + (descending ? QStringLiteral(" DESC") : QStringLiteral(" ASC"));
    }

    bool isSame(const ColumnSortIndicator &other) const { return m_label == other.m_label && m_column == other.m_column; }

    // Sorting with this puts records in descending order of the indicator.
    int reversedComparer(const T &a, const T &b) const
    {
        const int result = m_comparer(a, b);
        return result == -1 ? 1 : result == 1 ? -1 : 0;
    }

    QString toString() const { return QStringLiteral("ColumnSortIndicator(") + m_label + QStringLiteral(", ") + m_column + u')'; }

private:
    QString m_label;
    QString m_column;
    Comparer m_comparer;
    DateOf m_date;
};

// -1, 0 or 1 for any two ordered values.
template<typename V>
int threeWay(const V &a, const V &b)
{
    return a < b ? -1 : (b < a ? 1 : 0);
}

// Text in plain code-unit order.
inline int compareCodeUnits(const QString &a, const QString &b)
{
    const int c = a.compare(b, Qt::CaseSensitive);
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

// The chosen order of a list.
template<typename T>
struct ActivedSortOption {
    ColumnSortIndicator<T> indicator;
    bool descending = true;

    // "-" and the column when descending, the column alone otherwise. The in-memory column
    // (relevance) has no name, and the empty text would read back as no choice, that is
    // descending: its ascending order is written "+".
    QString toSettingValue() const
    {
        if (descending)
            return QStringLiteral("-") + indicator.column();
        return indicator.column().isEmpty() ? QStringLiteral("+") : indicator.column();
    }
};

namespace SortOptionSetting {

struct Saved {
    bool descending = true;
    QString column;
};
// The stored choice of a table: none when unset or empty; a leading "-" means descending, a
// leading "+" ascending.
std::optional<Saved> read(const QString &listKey);
void write(const QString &listKey, const QString &value);
// The account whose preferences are read: a cached choice belongs to it alone.
QString account();

} // namespace SortOptionSetting

// The fixed sort columns that one kind of list offers, and the order chosen for it. The
// choice is cached once read or saved, so every store built from the same table later starts
// in the order last chosen in any of them; the cache holds for one account, so another
// account starts with its own saved order.
template<typename T>
class SupportedSortOptions
{
public:
    SupportedSortOptions(QString listKey, QList<ColumnSortIndicator<T>> indicators)
        : m_listKey(std::move(listKey)), m_indicators(std::move(indicators))
    {
        if (m_indicators.isEmpty())
            throw std::logic_error("a sort table needs at least one column");
    }

    const QString &listKey() const { return m_listKey; }
    const QList<ColumnSortIndicator<T>> &list() const { return m_indicators; }
    const ColumnSortIndicator<T> &defaultSortOption() const { return m_indicators.first(); }

    // The first column of that name; the first column of the table when none has it.
    const ColumnSortIndicator<T> &getColumnSortIndicatorByName(const QString &name) const
    {
        for (const ColumnSortIndicator<T> &indicator : m_indicators) {
            if (indicator.column() == name)
                return indicator;
        }
        return defaultSortOption();
    }

    ActivedSortOption<T> currentSortOption()
    {
        if (m_cached && m_cachedAccount != SortOptionSetting::account()) {
            m_cached.reset();
            m_chosenThisRun = false;
        }
        if (!m_cached) {
            m_cachedAccount = SortOptionSetting::account();
            const std::optional<SortOptionSetting::Saved> saved = SortOptionSetting::read(m_listKey);
            m_cached = saved ? ActivedSortOption<T>{getColumnSortIndicatorByName(saved->column), saved->descending}
                             : ActivedSortOption<T>{defaultSortOption(), true};
        }
        return *m_cached;
    }

    void saveSortOption(const ActivedSortOption<T> &option)
    {
        m_cached = option;
        m_cachedAccount = SortOptionSetting::account();
        m_chosenThisRun = true;
        SortOptionSetting::write(m_listKey, option.toSettingValue());
    }

    // The option the current account chose since the program started; none before that.
    std::optional<ActivedSortOption<T>> chosenThisRun() const
    {
        if (!m_chosenThisRun || m_cachedAccount != SortOptionSetting::account())
            return std::nullopt;
        return m_cached;
    }

private:
    QString m_listKey;
    QList<ColumnSortIndicator<T>> m_indicators;
    std::optional<ActivedSortOption<T>> m_cached;
    QString m_cachedAccount;
    bool m_chosenThisRun = false;
};

// The column of the mark-note stores that the user never sorts: every pair compares as 1 and
// every record shows the same placeholder date.
template<typename T>
ColumnSortIndicator<T> fakeColumnSortIndicator(qint64 placeholderDate)
{
    return ColumnSortIndicator<T>(QString(), QString(), [](const T &, const T &) { return 1; },
                                  [placeholderDate](const T &) { return placeholderDate; });
}
