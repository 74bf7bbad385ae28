#pragma once

#include "model/category.h"
#include "store/providers/recently_used_list.h"
#include "util/change_notifier.h"

#include <QColor>
#include <QList>
#include <QString>

#include <optional>

class AfterCommit;
class Database;

// The live categories of the open session, in the user's order, each with the number of
// favourited, not recycled articles in it. A change goes to the database first, then to
// memory, then listeners hear of it.
class CategoryProvider : public ChangeNotifier
{
    Q_OBJECT
public:
    static constexpr int kRecentlyUsedCapacity = 8;

    static CategoryProvider *instance();
    // Loads with a recount at start-up and sign-in, clears at sign-out.
    static void registerSessionParticipant();

    // With recount, the article count of every category is recomputed first.
    void load(bool recount);
    void reset();

    const QList<Category> &list() const { return m_categories; }
    std::optional<Category> get(const QString &uuid) const;
    bool exist(const QString &uuid) const { return indexOf(uuid) >= 0; }
    // Exact comparison: case and blanks count.
    bool hasSameNameItem(const QString &name) const;

    // Appended last, with sort index (number of live categories) + 1. The name is taken as
    // given: the screens check it before.
    Category create(const QString &name, const QColor &color);
    // uuid must be a loaded category.
    void update(const QString &uuid, const QString &name, const QColor &color);
    // Soft-deletes the category and takes it out of every article, in one transaction; the
    // shown list reloads when any article held it.
    void remove(const QString &uuid);
    // newIndex is the position the category is dropped before, counted before the removal.
    void reorder(int oldIndex, int newIndex);

    // Both floor the count at 0. False, with nothing written, for a category not loaded.
    bool increaseCount(const QString &uuid, qint64 delta);
    // Writes within txn; memory follows once the transaction has committed.
    bool increaseCount(const QString &uuid, qint64 delta, Database &txn, AfterCommit &after);
    // Memory first, then one write of all known uuids outside any transaction.
    void increaseCountBatch(const QStringList &uuids, qint64 delta);

    RecentlyUsedList<Category> &recentlyUsed() { return m_recentlyUsed; }

private:
    CategoryProvider();
    qsizetype indexOf(const QString &uuid) const;
    void applyCountChange(const QString &uuid, qint64 delta);

    QList<Category> m_categories;
    RecentlyUsedList<Category> m_recentlyUsed;
};
