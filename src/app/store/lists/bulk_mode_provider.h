#pragma once

#include "util/change_notifier.h"
#include "util/task.h"

#include <QList>
#include <QSet>

#include <functional>
#include <memory>

class QWidget;

// A list whose items can be selected all at once in bulk mode.
class BulkModeStore
{
public:
    virtual ~BulkModeStore() = default;
    // The ids of every item of the list, loaded or not.
    virtual Task<QList<qint64>> getAllIDForBulk() = 0;
};

// Bulk mode: the selected ids, the list they come from and the builder of the action bar the
// list column shows meanwhile. Bulk mode is on exactly while a builder is set.
class BulkModeProvider : public ChangeNotifier
{
    Q_OBJECT
public:
    using ActionBarBuilder = std::function<QWidget *(QWidget *parent)>;

    static BulkModeProvider *instance();

    bool isBulkMode() const { return bool(m_actionBarBuilder); }
    BulkModeStore *store() const { return m_store.get(); }
    const ActionBarBuilder &actionBarBuilder() const { return m_actionBarBuilder; }

    // Nothing when already on: the first store and builder stay. Starts with nothing selected.
    void enterBulkMode(std::shared_ptr<BulkModeStore> store, ActionBarBuilder builder);
    void exitBulkMode();

    bool isSelected(qint64 id) const { return m_selected.contains(id); }
    void addSelected(qint64 id);
    void removeSelected(qint64 id);
    void clearSelected();
    // The selection becomes every id of the store. Ids that arrive after bulk mode ended, or
    // was entered again for another store, are dropped.
    Task<> selectAllIDs();

    bool emptySelected() const { return m_selected.isEmpty(); }
    int totalSelected() const { return int(m_selected.size()); }
    QList<qint64> allSelected() const { return m_selected.values(); }

private:
    BulkModeProvider() = default;

    QSet<qint64> m_selected;
    std::shared_ptr<BulkModeStore> m_store;
    ActionBarBuilder m_actionBarBuilder;
    // Counts every entry and exit, so that a late answer can tell that its mode is over.
    quint64 m_session = 0;
};

// The choice per category or tag in the bulk categorise sheet.
enum class BulkOperator { None, Add, Remove };
QString bulkOperatorText(BulkOperator op);
