#pragma once

#include "model/mark_note.h"
#include "store/lists/bulk_mode_provider.h"
#include "store/lists/resortable_list.h"
#include "util/task.h"

#include <QList>
#include <QString>

#include <functional>
#include <memory>

class Database;

// A loaded mark note is one object shared by every store that holds it: an update changes it
// in place, so every screen showing it sees the change once its store notifies.
using MarkNotePtr = std::shared_ptr<MarkNote>;
using MarkNoteUpdater = std::function<void(MarkNote &)>;

// A live list of mark notes that MarkNoteStoreManager keeps in step with the database. The
// stores differ in which marks they hold, their order and how they load.
class MarkNoteStoreInterface : public ResortableList<MarkNote>, public BulkModeStore
{
public:
    // Log lines only.
    virtual QString name() const = 0;
    // Whether a newly created mark belongs here.
    virtual bool own(const MarkNote &note) const = 0;
    virtual void insert(MarkNotePtr note) = 0;
    virtual bool containsMarkNote(const QString &uuid) const = 0;
    // Applies the updater to the first mark with that uuid and notifies; false when none.
    virtual bool update(const QString &uuid, const MarkNoteUpdater &updater) = 0;
    // Drops the first mark with that uuid; false when it held none.
    virtual bool remove(const QString &uuid, bool notify = true) = 0;
    // Drops every mark of the article (its content was extracted anew) and notifies when
    // it held any.
    virtual void removeArticle(const QString &articleUUID) = 0;
    virtual Task<> reload(Database *txn = nullptr) = 0;
    virtual Task<> loadMore(bool init = false) = 0;
    // The session ends: every mark goes, nothing loads until the next first load.
    virtual void clear() = 0;
    virtual QList<qint64> getAllID() = 0;
    virtual QList<MarkNotePtr> list() const = 0;
    int length() const { return int(list().size()); }

    Task<QList<qint64>> getAllIDForBulk() override { co_return getAllID(); }
    void notifyListeners() { Q_EMIT changed(); }

protected:
    using ResortableList<MarkNote>::ResortableList;
};

// The placeholder order of the stores the user never sorts.
SupportedSortOptions<MarkNote> &unsortedMarkNoteOptions();
