/*
 * Runs the single, program-wide selection mode for lists. Entering stores the list and the action
 * bar builder, exiting drops both, and changes to the selection are signalled to listeners.
 * Selecting everything waits for the list's ids, so it compares the session number before and
 * after.
 */
#include "store/lists/bulk_mode_provider.h"


BulkModeProvider *BulkModeProvider::instance()
{
    static auto *provider = new BulkModeProvider();
    return provider;
}

void BulkModeProvider::enterBulkMode(std::shared_ptr<BulkModeStore> store, ActionBarBuilder builder)
{
    if (isBulkMode() || !builder)
        return;
    ++m_session;
    m_selected.clear();
    m_store = std::move(store);
    m_actionBarBuilder = std::move(builder);
    Q_EMIT changed();
}

void BulkModeProvider::exitBulkMode()
{
    if (!isBulkMode())
        return;
    ++m_session;
    m_selected.clear();
    m_actionBarBuilder = nullptr;
    m_store.reset();
    Q_EMIT changed();
}

void BulkModeProvider::addSelected(qint64 id)
{
    m_selected.insert(id);
    Q_EMIT changed();
}

void BulkModeProvider::removeSelected(qint64 id)
{
    m_selected.remove(id);
    Q_EMIT changed();
}

void BulkModeProvider::clearSelected()
{
    m_selected.clear();
    Q_EMIT changed();
}

Task<> BulkModeProvider::selectAllIDs()
{
    // This copy keeps the store alive during the wait, even if bulk mode ends and releases the
    // member.
    const std::shared_ptr<BulkModeStore> store = m_store;
    if (!store)
        co_return;
    const quint64 session = m_session;
    const QList<qint64> ids = co_await store->getAllIDForBulk();
    // The store alone is not enough: leaving and re-entering with the same one moves the session
    // from 1 to 3, and the old answer is dropped.
    if (session != m_session || store != m_store)
        co_return;
    m_selected = QSet<qint64>(ids.begin(), ids.end());
    Q_EMIT changed();
}

QString bulkOperatorText(BulkOperator op)
{
    switch (op) {
    case BulkOperator::None:
        return QStringLiteral("BulkOperator.None");
    case BulkOperator::Add:
        return QStringLiteral("BulkOperator.Add");
    case BulkOperator::Remove:
        return QStringLiteral("BulkOperator.Remove");
    }
    return {};
}
