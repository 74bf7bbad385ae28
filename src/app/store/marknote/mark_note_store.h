#pragma once

#include "db/mark_note_db.h"
#include "store/marknote/mark_note_store_interface.h"
#include "store/ops/article_views.h"

#include <QVariantList>

// Every live mark note, optionally of one style, in the order of the "marknote_all" sort
// option, loaded page by page: the all-marks list of the article column.
//
// Loads carry a generation: a reset, a reload, a first-page load or a clear supersedes a
// load still running, which then drops its rows, so two loads never both fill the list and
// any number of resets over one running load all complete.
class MarkNoteStore : public MarkNoteStoreInterface
{
public:
    static constexpr int kPageSize = 20;

    // Created on first use with the saved order, registered with the manager.
    static MarkNoteStore *instance();

    QString name() const override { return QStringLiteral("Main"); }
    bool own(const MarkNote &note) const override { return !note.deletedAt; }
    // New marks go on top whatever the filter and order, until the next reset or reload.
    void insert(MarkNotePtr note) override;
    bool containsMarkNote(const QString &uuid) const override;
    bool update(const QString &uuid, const MarkNoteUpdater &updater) override;
    bool remove(const QString &uuid, bool notify = true) override;
    void removeArticle(const QString &articleUUID) override;
    // As many rows as are shown, at least a page, from the start.
    Task<> reload(Database *txn = nullptr) override;
    // The next page; with init the first page again, whatever runs.
    Task<> loadMore(bool init = false) override;
    // Sets the style filter ("" for all) and loads its first page.
    Task<> reset(QString styleName = {});
    void clear() override;
    QList<qint64> getAllID() override;
    QList<MarkNotePtr> list() const override { return m_list; }
    SupportedSortOptions<MarkNote> &supportedSortOptions() const override;

    const QString &styleName() const { return m_styleName; }
    bool isLoading() const { return m_loading; }
    bool noMore() const { return m_noMore; }

protected:
    struct RowsQuery {
        QString where;
        QVariantList whereArgs;
        MarkNoteDB::ListOptions options;
        Database *txn = nullptr;
    };
    MarkNoteStore();
    // The one read of the store's rows; a test store delays it so that loads overlap.
    virtual Task<QList<MarkNote>> readRows(RowsQuery query);

private:
    RowsQuery query(int limit, int offset, Database *txn) const;
    int indexOf(const QString &uuid) const;

    QList<MarkNotePtr> m_list;
    QString m_styleName;
    bool m_loading = false;
    bool m_noMore = false;
    quint64 m_generation = 0;
};

// The all-marks store as the article column shows it.
class MarkNoteStoreContent : public MarkNoteListContent
{
public:
    explicit MarkNoteStoreContent(MarkNoteStore *store);
    MarkNoteStore *allMarks() const override { return m_store; }
    int count() const override { return m_store->length(); }
    QString titleAt(int row) const override { return m_store->list().at(row)->text; }

private:
    MarkNoteStore *m_store;
};

// What the list "标注" of the list menu shows in the article column: every mark note.
std::shared_ptr<MarkNoteListContent> allMarkNotesContent();
