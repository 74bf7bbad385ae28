/*
 * Fits a single, externally chosen mark into the store interface: setMarkNote() decides what is
 * held, update() and remove() act only when the uuid matches, and the loading calls do nothing.
 */
#pragma once

#include "store/marknote/mark_note_store_interface.h"

// The one mark under the reader's marker menu, set by the reader after it read the row.
class SingleMarkNoteStore : public MarkNoteStoreInterface
{
public:
    SingleMarkNoteStore();

    // A reference to the member itself, so it follows later changes; copy the pointer to keep the
    // mark beyond the next setMarkNote() or remove().
    const MarkNotePtr &markNote() const { return m_mark; }
    // None clears it; notifies either way.
    void setMarkNote(MarkNotePtr mark);

    QString name() const override { return QStringLiteral("SingleMarkNote[MarkerContextMenu]"); }
    bool own(const MarkNote &note) const override { return m_mark && m_mark->uuid == note.uuid; }
    // A newly created mark must not replace the chosen one.
    void insert(MarkNotePtr) override {}
    bool containsMarkNote(const QString &uuid) const override { return m_mark && m_mark->uuid == uuid; }
    bool update(const QString &uuid, const MarkNoteUpdater &updater) override;
    bool remove(const QString &uuid, bool notify = true) override;
    void removeArticle(const QString &articleUUID) override;
    Task<> reload(Database *) override { co_return; }
    Task<> loadMore(bool) override { co_return; }
    void clear() override { setMarkNote(nullptr); }
    QList<qint64> getAllID() override;
    QList<MarkNotePtr> list() const override;
    SupportedSortOptions<MarkNote> &supportedSortOptions() const override { return unsortedMarkNoteOptions(); }

private:
    MarkNotePtr m_mark;
};
