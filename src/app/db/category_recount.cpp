/*
 * Recomputes category.count from the category lists stored in the articles. The form picks the
 * queries; after that the steps are shared: read the categories, read the articles, tally the
 * uuids in memory, write the counts back. The tally takes one pass over the articles instead of a
 * query for each category.
 */
#include "db/category_recount.h"

#include "db/category_db.h"
#include "sql/database.h"
#include "db/session_database.h"
#include "model/article.h"
#include "util/logger.h"

#include <QHash>
#include <QList>

namespace {

// The count as read from the table, kept to tell at the end whether it changed.
struct StoredCount {
    QString uuid;
    qint64 count = 0;
};

QList<StoredCount> categoriesToCount(Database &db, CategoryRecount form)
{
    QList<StoredCount> out;
    if (form == CategoryRecount::UpgradeStep7) {
        // Version 6 has no deletedAt; a NULL count reads as 0.
        for (const Row &row : db.select(QStringLiteral("SELECT uuid, count FROM category")))
            out.append({row.toText(QStringLiteral("uuid")), row.toInt(QStringLiteral("count"))});
        return out;
    }
    for (const Category &c : CategoryDB::list(QStringLiteral("deletedAt is NULL"), {}, {}, &db))
        out.append({c.uuid, c.count});
    return out;
}

QList<Row> articlesToCount(Database &db, CategoryRecount form)
{
    switch (form) {
    case CategoryRecount::AtStartup:
        // The favourites lists' own condition, which a covering index serves.
        return db.select(QStringLiteral("SELECT id, categories FROM article WHERE deletedAt IS NULL AND recycleState = 0 AND favouriteType > -1"));
    case CategoryRecount::UpgradeStep16:
        return db.select(QStringLiteral("SELECT id, categories FROM article WHERE favouriteType >= ? AND deletedAt is NULL"), {0});
    case CategoryRecount::UpgradeStep7:
        return db.select(QStringLiteral("SELECT id, categories FROM article WHERE favouriteAt IS NOT NULL"));
    }
    // Each form returns inside the switch; a new form needs its own case there.
    Q_UNREACHABLE();
    return {};
}

} // namespace

void reCalcCategoriesCount()
{
    reCalcCategoriesCount(SessionDb::handle(), CategoryRecount::AtStartup);
}

void reCalcCategoriesCount(Database &db, CategoryRecount form)
{
    const QList<StoredCount> categories = categoriesToCount(db, form);
    if (categories.isEmpty()) {
        Logger::d(QStringLiteral("no categories."));
        return;
    }
    const QList<Row> articles = articlesToCount(db, form);
    if (articles.isEmpty()) {
        Logger::d(QStringLiteral("no articles, reset count to 0"));
        // Without articles there is nothing to tally, so one statement clears every row, deleted
        // categories included, whatever the form.
        db.execute(QStringLiteral("UPDATE category SET count = 0"));
        return;
    }

    // Each category starts at 0, so one that no article lists any more is still written back as 0.
    QHash<QString, qint64> newCount;
    for (const StoredCount &c : categories)
        newCount.insert(c.uuid, 0);
    for (const Row &article : articles) {
        const std::optional<QString> text =
            article.isNull(QStringLiteral("categories")) ? std::nullopt : std::optional(article.toText(QStringLiteral("categories")));
        // A uuid listed twice counts twice; unknown and deleted categories are not counted.
        for (const QString &uuid : ArticleListText::arrayStringFromString(text)) {
            const auto it = newCount.find(uuid);
            if (it != newCount.end())
                ++*it;
        }
    }

    // With a stored 3 and two articles listing the category, 2 is written. With a stored 2 the
    // startup form skips the row, while the upgrade forms write it anyway. In step 7 that also
    // turns a NULL count, which was read as 0, into a real 0.
    const bool onlyChanged = form == CategoryRecount::AtStartup;
    for (const StoredCount &c : categories) {
        const qint64 count = newCount.value(c.uuid);
        if (onlyChanged && count == c.count)
            continue;
        db.execute(QStringLiteral("UPDATE category SET count = ? WHERE uuid = ?"), {count, c.uuid});
    }
}
