/*
 * Keeps the session's categories as a list in memory and mirrors changes between it and the
 * database. Session hooks fill the list at open and login and empty it at logout, and lookups by
 * uuid are linear searches through indexOf. Count changes share a floor at 0 in memory, and the
 * transactional form delays the memory part until the commit. Listeners get one plain signal that
 * names no category, so they read the list again.
 */
#include "store/providers/category_provider.h"

#include "db/article_db.h"
#include "db/category_db.h"
#include "db/category_recount.h"
#include "db/session_database.h"
#include "session/session_participants.h"
#include "model/uuid_generator.h"
#include "store/ops/after_commit.h"
#include "store/lists/app_state_controller.h"
#include "store/providers/label_removal.h"
#include "util/color_utils.h"

CategoryProvider *CategoryProvider::instance()
{
    static CategoryProvider *provider = new CategoryProvider();
    return provider;
}

CategoryProvider::CategoryProvider()
    : m_recentlyUsed(QStringLiteral("recentlyUsed.categories"), kRecentlyUsedCapacity,
                     [this](const QString &uuid) { return get(uuid); })
{
}

void CategoryProvider::registerSessionParticipant()
{
    const SessionHook load = SessionHooks::sync([](const SessionContext &) { instance()->load(true); });
    SessionParticipants::set(SessionSlot::Categories,
                             {.open = load, .login = load, .logout = SessionHooks::sync([](const SessionContext &) { instance()->reset(); })});
}

void CategoryProvider::load(bool recount)
{
    // Runs before the list is read, so that the rows loaded below carry the recomputed counts.
    if (recount)
        reCalcCategoriesCount();
    // Rows with equal sortIndex are ordered by uuid, which keeps their order the same from one
    // load to the next.
    m_categories = CategoryDB::list(QStringLiteral("deletedAt is NULL"), {}, QStringLiteral("sortIndex ASC, uuid ASC"));
    // This list looks its entries up through get(), which searches m_categories, so the categories
    // are filled first.
    m_recentlyUsed.load();
    Q_EMIT changed();
}

void CategoryProvider::reset()
{
    m_categories.clear();
    m_recentlyUsed.reset();
    Q_EMIT changed();
}

qsizetype CategoryProvider::indexOf(const QString &uuid) const
{
    for (qsizetype i = 0; i < m_categories.size(); ++i) {
        if (m_categories.at(i).uuid == uuid)
            return i;
    }
    return -1;
}

std::optional<Category> CategoryProvider::get(const QString &uuid) const
{
    const qsizetype i = indexOf(uuid);
    if (i < 0)
        return std::nullopt;
    return m_categories.at(i);
}

bool CategoryProvider::hasSameNameItem(const QString &name) const
{
    return std::any_of(m_categories.cbegin(), m_categories.cend(), [&](const Category &c) { return c.name == name; });
}

Category CategoryProvider::create(const QString &name, const QColor &color)
{
    Category category;
    category.uuid = uuidGenerator();
    category.sortIndex = CategoryDB::count() + 1;
    category.name = name;
    category.color = ColorExt::argbValue(color);
    category.id = CategoryDB::create(category);
    m_categories.append(category);
    Q_EMIT changed();
    return category;
}

void CategoryProvider::update(const QString &uuid, const QString &name, const QColor &color)
{
    const qint64 argb = ColorExt::argbValue(color);
    CategoryDB::update(uuid, name, argb);
    const qsizetype i = indexOf(uuid);
    if (i >= 0) {
        m_categories[i].name = name;
        m_categories[i].color = argb;
    }
    Q_EMIT changed();
    AppStateController::instance()->notifyCurrentStoreUI();
}

void CategoryProvider::remove(const QString &uuid)
{
    // Hands over the two database steps, for the category itself and for the articles, plus the
    // memory step. That step finds the index itself and leaves list and listeners alone when the
    // uuid is not loaded.
    removeLabel(uuid, {&CategoryDB::remove, &ArticleDB::deleteCategory}, [this, &uuid] {
        const qsizetype i = indexOf(uuid);
        if (i < 0)
            return;
        m_categories.removeAt(i);
        Q_EMIT changed();
    });
}

void CategoryProvider::reorder(int oldIndex, int newIndex)
{
    const Category moved = m_categories.takeAt(oldIndex);
    // Taking the item out shifts everything behind it one place left, hence the minus 1 when
    // moving towards the end. With A B C D, moving 0 to before 3 inserts at 2 and gives B C A D;
    // moving 3 to before 1 inserts at 1 and gives A D B C.
    m_categories.insert(oldIndex < newIndex ? newIndex - 1 : newIndex, moved);
    // Listeners see the new order before the row writes start; the second signal follows once the
    // sort indexes match it.
    Q_EMIT changed();
    for (qsizetype i = 0; i < m_categories.size(); ++i) {
        m_categories[i].sortIndex = i + 1;
        // Every category is renumbered from 1 without gaps, and name and colour are passed as
        // absent.
        CategoryDB::update(m_categories.at(i).uuid, std::nullopt, std::nullopt, i + 1);
    }
    Q_EMIT changed();
}

void CategoryProvider::applyCountChange(const QString &uuid, qint64 delta)
{
    const qsizetype i = indexOf(uuid);
    if (i < 0)
        return;
    // A count of 2 with a delta of -3 becomes 0, not -1.
    m_categories[i].count = qMax<qint64>(m_categories.at(i).count + delta, 0);
    Q_EMIT changed();
}

bool CategoryProvider::increaseCount(const QString &uuid, qint64 delta)
{
    if (!exist(uuid))
        return false;
    CategoryDB::increaseCount({uuid}, delta);
    applyCountChange(uuid, delta);
    return true;
}

bool CategoryProvider::increaseCount(const QString &uuid, qint64 delta, Database &txn, AfterCommit &after)
{
    if (!exist(uuid))
        return false;
    CategoryDB::increaseCount({uuid}, delta, &txn);
    // The uuid is captured by value because the callback outlives this call. The category is
    // looked up again when it runs, so one removed in the meantime is skipped.
    after.addSync([this, uuid, delta] { applyCountChange(uuid, delta); });
    return true;
}

void CategoryProvider::increaseCountBatch(const QStringList &uuids, qint64 delta)
{
    QStringList known;
    for (const QString &uuid : uuids) {
        const qsizetype i = indexOf(uuid);
        if (i < 0)
            continue;
        m_categories[i].count = qMax<qint64>(m_categories.at(i).count + delta, 0);
        known.append(uuid);
    }
    if (!known.isEmpty())
        CategoryDB::increaseCount(known, delta);
    // One signal covers the whole batch, and it is sent even when no uuid was known.
    Q_EMIT changed();
}
