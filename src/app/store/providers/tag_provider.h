#pragma once

#include "model/tag.h"
#include "store/providers/recently_used_list.h"
#include "util/change_notifier.h"

#include <QHash>
#include <QList>
#include <QString>

#include <optional>

// The live tags of the open session, kept in the order of the pinyin initials of their names.
class TagProvider : public ChangeNotifier
{
    Q_OBJECT
public:
    static constexpr int kRecentlyUsedCapacity = 8;

    static TagProvider *instance();
    // Loads at start-up and sign-in, clears at sign-out.
    static void registerSessionParticipant();

    void load();
    void reset();

    const QList<Tag> &list() const;
    std::optional<Tag> get(const QString &uuid) const;
    bool exist(const QString &uuid) const { return m_indexByUuid.contains(uuid); }
    bool hasSameNameItem(const QString &name) const;

    Tag create(const QString &name);
    void update(const QString &uuid, const QString &name);
    // Soft-deletes the tag and takes it out of every article, in one transaction; the shown
    // list reloads when any article held it.
    void remove(const QString &uuid);

    RecentlyUsedList<Tag> &recentlyUsed() { return m_recentlyUsed; }

private:
    TagProvider();
    // Sort keys are the short pinyin of the names, compared code unit by code unit.
    void sortAndIndex() const;
    void index() const;

    // Sorted on demand (list() is const): mutable, as the order is a cache of the names.
    mutable QList<Tag> m_tags;
    mutable QHash<QString, qsizetype> m_indexByUuid;
    mutable bool m_sorted = true;
    RecentlyUsedList<Tag> m_recentlyUsed;
};
