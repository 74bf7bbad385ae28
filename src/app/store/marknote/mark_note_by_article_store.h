#pragma once

#include "store/marknote/mark_note_store_interface.h"

#include <QStringList>

// The live mark notes of one article, in the order their highlights stand in its HTML; marks
// without a highlight there follow by creation time.
class MarkNoteByArticleStore : public MarkNoteStoreInterface
{
public:
    explicit MarkNoteByArticleStore(QString articleUUID);

    const QString &articleUUID() const { return m_articleUUID; }
    const QStringList &orderedIDs() const { return m_orderedIDs; }

    QString name() const override { return QStringLiteral("文章标注"); }
    bool own(const MarkNote &note) const override { return !note.deletedAt && note.articleUUID == m_articleUUID; }
    // Only a mark whose highlight is in the stored HTML is taken, at its document place.
    void insert(MarkNotePtr note) override;
    bool containsMarkNote(const QString &uuid) const override { return m_orderedIDs.contains(uuid); }
    bool update(const QString &uuid, const MarkNoteUpdater &updater) override;
    bool remove(const QString &uuid, bool notify = true) override;
    void removeArticle(const QString &articleUUID) override;
    Task<> reload(Database *txn = nullptr) override;
    // Always a full reload.
    Task<> loadMore(bool init = false) override;
    void clear() override;
    QList<qint64> getAllID() override;
    QList<MarkNotePtr> list() const override { return m_list; }
    SupportedSortOptions<MarkNote> &supportedSortOptions() const override { return unsortedMarkNoteOptions(); }

private:
    void readOrderedIDs();

    QString m_articleUUID;
    QStringList m_orderedIDs;
    QList<MarkNotePtr> m_list;
};
