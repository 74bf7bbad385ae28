/*
 * Turns an article store into a flat list of rows and keeps it in step with the store. setStore
 * moves the change subscriptions to the new store and calls rebuild, which refills m_rows between
 * the two reset calls; store and bulk mode notifications lead to the same rebuild. The header,
 * sort label and date queries read the stores at the time of asking and keep nothing in the rows.
 */
#include "main/article_list_model.h"

#include "store/lists/bulk_mode_provider.h"
#include "store/lists/read_history_stores.h"
#include "store/ops/article_operator_groups.h"
#include "ui/theme/icon_font.h"

ArticleListModel::ArticleListModel(QObject *parent) : QAbstractListModel(parent)
{
    // Kept out of m_connections, so a change of store leaves it in place. headerActions depends on
    // bulk mode, and the reset makes views ask for it again.
    connect(BulkModeProvider::instance(), &ChangeNotifier::changed, this, &ArticleListModel::rebuild);
}

void ArticleListModel::setStore(std::shared_ptr<ArticleStore> store)
{
    // Without this the replaced store, if something else still holds it, would go on triggering
    // rebuilds here.
    for (const QMetaObject::Connection &connection : std::as_const(m_connections))
        disconnect(connection);
    m_connections.clear();
    m_store = std::move(store);
    if (m_store) {
        m_connections.append(connect(m_store.get(), &ChangeNotifier::changed, this, &ArticleListModel::rebuild));
        if (UnreadStore *unread = m_store->unreadStore())
            m_connections.append(connect(unread, &ChangeNotifier::changed, this, &ArticleListModel::rebuild));
    }
    rebuild();
}

ArticleStore *ArticleListModel::sectionStore(Section section) const
{
    if (!m_store)
        return nullptr;
    return section == Section::Unread ? m_store->unreadStore() : m_store.get();
}

int ArticleListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant ArticleListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size())
        return {};
    const Row &row = m_rows.at(index.row());
    if (role == Qt::DisplayRole && row.article)
        return row.article->effectiveTitle();
    if (role == Qt::DisplayRole && row.kind == RowKind::Header)
        return headerTitle(row.section);
    return {};
}

QString ArticleListModel::headerTitle(Section section) const
{
    if (section == Section::Unread)
        return QStringLiteral("待读");
    return m_store && m_store->unreadStore() ? QStringLiteral("已读") : QString();
}

char16_t ArticleListModel::headerIcon(Section section) const
{
    if (section == Section::Unread)
        return Icons::kPlaylistAdd;
    return m_store && m_store->unreadStore() ? Icons::kPlaylistAddCheck : char16_t(0);
}

QList<ArticleListModel::HeaderAction> ArticleListModel::headerActions(Section section) const
{
    if (!m_store || BulkModeProvider::instance()->isBulkMode())
        return {};
    if (section == Section::Unread)
        return {HeaderAction::MarkAllRead, HeaderAction::Sort};
    // Whether a list can be emptied is told by the store's type: the cast gives null for a store
    // without that operator, which leaves sorting alone.
    if (dynamic_cast<ArticleOperatorErasing *>(m_store.get()))
        return {HeaderAction::ClearBin, HeaderAction::Sort};
    return {HeaderAction::Sort};
}

QString ArticleListModel::sortLabel(Section section) const
{
    const ArticleStore *store = sectionStore(section);
    if (!store)
        return {};
    return QStringLiteral("按") + store->sortIndicator().label() + (store->descending() ? QStringLiteral("降序") : QStringLiteral("升序"));
}

qint64 ArticleListModel::shownDate(const Row &row) const
{
    const ArticleStore *store = sectionStore(row.section);
    return store && row.article ? store->sortIndicator().date(*row.article) : 0;
}

int ArticleListModel::headerRowOf(int row) const
{
    // The clamp lets a row past the end count as the last one, while a negative row or an empty
    // list skips the loop. A leading hairline or tip has no header above it and gives -1.
    for (int i = qMin(row, int(m_rows.size()) - 1); i >= 0; --i) {
        if (m_rows.at(i).kind == RowKind::Header)
            return i;
    }
    return -1;
}

void ArticleListModel::rebuild()
{
    beginResetModel();
    m_rows.clear();
    // With two unread and three main articles the rows are 0 Hairline, 1 Header, 2-3 Article, 4
    // Band, 5 Header, 6-8 Article, 9 Bottom; headerRowOf(4) then gives 1 and headerRowOf(9) gives
    // 5. With no unread articles the first section and its band drop out but the hairline stays.
    if (m_store) {
        if (const UnreadStore *unread = m_store->unreadStore()) {
            m_rows.append({RowKind::Hairline, Section::Main, nullptr});
            if (unread->length() > 0) {
                appendSection(Section::Unread, *unread);
                m_rows.append({RowKind::Band, Section::Unread, nullptr});
            }
        } else if (dynamic_cast<ArticleOperatorRestoring *>(m_store.get())) {
            m_rows.append({RowKind::Tip, Section::Main, nullptr});
        }
        appendSection(Section::Main, *m_store);
        m_rows.append({RowKind::Bottom, Section::Main, nullptr});
    }
    endResetModel();
}

void ArticleListModel::appendSection(Section section, const ArticleStore &store)
{
    m_rows.append({RowKind::Header, section, nullptr});
    for (const ArticlePtr &article : store.list())
        m_rows.append({RowKind::Article, section, article});
}
