#pragma once

#include "sql/row.h"
#include "sql/row_map.h"
#include "model/sync_record.h"

#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <initializer_list>
#include <stdexcept>
#include <type_traits>

// How a member of type T is kept in its column: read from a stored row, and the value a row
// map writes.
template<typename T>
struct ColumnCodec {
    void (*read)(const Row &row, const QString &column, T &into);
    QVariant (*store)(const T &value);
};

// How a member of type T travels under its short key in a pulled or pushed record. The
// optional codecs read a missing or null key as absent; the required ones fail on it.
template<typename T>
struct WireCodec {
    void (*read)(const QJsonObject &r, const QString &key, const T &absent, T &into);
    QJsonValue (*write)(const T &value);
};

template<typename T>
struct WireField {
    QString key;
    WireCodec<T> codec;
    T absent = {};
};

// One column of a record's table: its name, the member behind it and how it is stored,
// read and carried. A column of constant value has no member: it is written, never read.
template<typename R>
struct RecordColumn {
    QString name;
    QString wireKey; // empty when a pulled record does not carry it
    std::function<void(R &, const Row &)> read;
    std::function<QVariant(const R &)> value;
    std::function<void(R &, const QJsonObject &)> pull;
    std::function<QJsonValue(const R &)> push;
    std::function<void(R &to, const R &from)> take;

    bool hasMember() const { return bool(take); }
};

template<typename R, typename T, typename Owner>
RecordColumn<R> column(const QString &name, T Owner::*member, ColumnCodec<T> codec)
{
    static_assert(std::is_base_of_v<Owner, R>);
    return {
        name,
        QString(),
        [member, codec, name](R &r, const Row &row) { codec.read(row, name, r.*member); },
        [member, codec](const R &r) { return codec.store(r.*member); },
        {},
        {},
        [member](R &to, const R &from) { to.*member = from.*member; },
    };
}

template<typename R, typename T, typename Owner>
RecordColumn<R> column(const QString &name, T Owner::*member, ColumnCodec<T> codec, WireField<T> wire)
{
    RecordColumn<R> c = column<R>(name, member, codec);
    c.wireKey = wire.key;
    c.pull = [member, wire](R &r, const QJsonObject &json) { wire.codec.read(json, wire.key, wire.absent, r.*member); };
    c.push = [member, wire](const R &r) { return wire.codec.write(r.*member); };
    return c;
}

template<typename R>
RecordColumn<R> constantColumn(const QString &name, const QVariant &value)
{
    return {name, QString(), {}, [value](const R &) { return value; }, {}, {}, {}};
}

// A record's columns in the table's write order: the row decode, the row map and the pulled
// record's decode all run over it.
template<typename R>
class ColumnTable
{
public:
    ColumnTable(std::initializer_list<RecordColumn<R>> columns) : m_columns(columns) {}

    const QList<RecordColumn<R>> &columns() const { return m_columns; }

    // A name outside the table is a fault of the program, not of the data.
    const RecordColumn<R> &operator[](const QString &name) const
    {
        for (const RecordColumn<R> &c : m_columns) {
            if (c.name == name)
                return c;
        }
        throw std::logic_error("no column " + name.toStdString());
    }

    QStringList names() const
    {
        QStringList out;
        for (const RecordColumn<R> &c : m_columns)
            out.append(c.name);
        return out;
    }

    // Every column with a member; fails on the first that does not decode.
    void readRow(R &record, const Row &row) const
    {
        for (const RecordColumn<R> &c : m_columns) {
            if (c.read)
                c.read(record, row);
        }
    }

    void readRow(R &record, const Row &row, const QStringList &only) const
    {
        for (const QString &name : only) {
            const RecordColumn<R> &c = (*this)[name];
            if (c.read)
                c.read(record, row);
        }
    }

    RowMap rowMap(const R &record) const
    {
        RowMap map;
        for (const RecordColumn<R> &c : m_columns)
            map.insert(c.name, c.value(record));
        return map;
    }

    RowMap rowMap(const R &record, const QStringList &only) const
    {
        RowMap map;
        for (const QString &name : only)
            map.insert(name, (*this)[name].value(record));
        return map;
    }

    // Every column a pulled record carries, from its short-key map.
    void readPulled(R &record, const QJsonObject &r) const
    {
        for (const RecordColumn<R> &c : m_columns) {
            if (c.pull)
                c.pull(record, r);
        }
    }

    // The short-key map of the same columns, as a record is pushed.
    QJsonObject shortKeyMap(const R &record) const
    {
        QJsonObject r;
        for (const RecordColumn<R> &c : m_columns) {
            if (c.push)
                r.insert(c.wireKey, c.push(record));
        }
        return r;
    }

private:
    QList<RecordColumn<R>> m_columns;
};

// A column the merged copy recomputes once its group won; it is then written with the rest.
template<typename R>
struct DerivedColumn {
    QString column;
    void (*apply)(R &merged);
};

// One group of a pulled record's merge into the local one. The pulled side wins the group
// when the local stamp is strictly earlier; its taken columns, then its derived ones, are
// written and set on the merged copy.
template<typename R>
struct MergeGroup {
    QString name;
    // The group's stamp: the latest of these columns, NULL counting as 0. None: the pulled
    // side always wins.
    QStringList stamp = {};
    // The local side's stamp when it is another one than the pulled side's.
    QStringList localStamp = {};
    // A column in which the two records must differ for the group to win.
    QString onlyWhenChanged = {};
    // In place of stamps: the group wins when one of these groups did.
    QStringList afterAnyOf = {};
    QStringList taken = {};
    QList<DerivedColumn<R>> derived = {};
};

namespace RecordMerge {

template<typename R>
qint64 latestStamp(const ColumnTable<R> &table, const QStringList &columns, const R &record)
{
    qint64 latest = 0;
    for (int i = 0; i < columns.size(); ++i) {
        const qint64 stamp = table[columns[i]].value(record).toLongLong();
        latest = i == 0 ? stamp : qMax(latest, stamp);
    }
    return latest;
}

template<typename R>
bool wins(const ColumnTable<R> &table, const MergeGroup<R> &group, const R &pulled, const R &local, const QStringList &won)
{
    if (!group.afterAnyOf.isEmpty()) {
        for (const QString &other : group.afterAnyOf) {
            if (won.contains(other))
                return true;
        }
        return false;
    }
    if (!group.onlyWhenChanged.isEmpty()) {
        const RecordColumn<R> &c = table[group.onlyWhenChanged];
        if (c.value(pulled) == c.value(local))
            return false;
    }
    if (group.stamp.isEmpty())
        return true;
    const QStringList &localStamp = group.localStamp.isEmpty() ? group.stamp : group.localStamp;
    return latestStamp(table, localStamp, local) < latestStamp(table, group.stamp, pulled);
}

// Merges pulled into merged, a copy of the local record, group by group in the given order.
template<typename R>
SyncableUpdater<R> merge(const ColumnTable<R> &table, const QList<MergeGroup<R>> &groups, const R &pulled, const R &local,
                         R merged)
{
    SyncableUpdater<R> out{{}, std::move(merged)};
    QStringList won;
    for (const MergeGroup<R> &group : groups) {
        if (!wins(table, group, pulled, local, won))
            continue;
        won.append(group.name);
        for (const QString &name : group.taken) {
            const RecordColumn<R> &c = table[name];
            c.take(out.merged, pulled);
            out.updates.insert(name, c.value(out.merged));
        }
        for (const DerivedColumn<R> &d : group.derived) {
            d.apply(out.merged);
            out.updates.insert(d.column, table[d.column].value(out.merged));
        }
    }
    return out;
}

} // namespace RecordMerge
