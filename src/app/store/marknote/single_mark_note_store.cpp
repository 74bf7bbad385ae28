/*
 * Holds at most one shared mark in m_mark and answers the store interface from it, with a null
 * pointer standing for an empty store.
 */
#include "store/marknote/single_mark_note_store.h"

SingleMarkNoteStore::SingleMarkNoteStore() : MarkNoteStoreInterface(unsortedMarkNoteOptions().defaultSortOption(), true) {}

void SingleMarkNoteStore::setMarkNote(MarkNotePtr mark)
{
    m_mark = std::move(mark);
    notifyListeners();
}

bool SingleMarkNoteStore::update(const QString &uuid, const MarkNoteUpdater &updater)
{
    if (!containsMarkNote(uuid))
        return false;
    updater(*m_mark);
    notifyListeners();
    return true;
}

bool SingleMarkNoteStore::remove(const QString &uuid, bool notify)
{
    if (!containsMarkNote(uuid))
        return false;
    // Gives up only this store's reference; the object lives on while another holder shares it.
    m_mark.reset();
    if (notify)
        notifyListeners();
    return true;
}

void SingleMarkNoteStore::removeArticle(const QString &articleUUID)
{
    if (m_mark && m_mark->articleUUID == articleUUID)
        setMarkNote(nullptr);
}

QList<qint64> SingleMarkNoteStore::getAllID()
{
    // A mark that has no database id yet counts as none here, although list() still returns it.
    if (m_mark && m_mark->id)
        return {*m_mark->id};
    return {};
}

QList<MarkNotePtr> SingleMarkNoteStore::list() const
{
    if (m_mark)
        return {m_mark};
    return {};
}
