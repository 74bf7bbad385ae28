#pragma once

#include "store/lists/article_store.h"

#include <QList>
#include <QSet>

// Articles that have live mark notes. The ids are gathered before the first page and every
// reload; afterwards an article joins or leaves by the highlights in its content.
class WithMarkNoteStore : public ArticleStore
{
public:
    bool own(const Article &article) const override
    {
        return article.id && !article.deletedAt && m_idSet.contains(*article.id);
    }
    SupportedSortOptions<Article> &supportedSortOptions() const override { return SortTables::withMarkNoteArticleList(); }
    bool contentChangesMembership() const override { return true; }

    const QList<qint64> &articleIDList() const { return m_articleIDList; }
    QList<qint64> getAllID() override { return m_articleIDList; }
    ArticlePtr updateObjectByID(qint64 id, const ArticleUpdater &updater, bool notify = true) override;

protected:
    WithMarkNoteStore();
    void prepareQuery(Database *txn) override;

private:
    void addID(qint64 id);
    void removeID(qint64 id);

    QList<qint64> m_articleIDList;
    QSet<qint64> m_idSet;
};

// "包含标注"
class WithMarkNoteArticleStore : public WithMarkNoteStore,
                                 public ArticleOperatorMarking,
                                 public ArticleOperatorReadLater,
                                 public ArticleOperatorRecycling
{
public:
    WithMarkNoteArticleStore() = default;
    QString debugName() const override { return QStringLiteral("包含标注"); }
};
