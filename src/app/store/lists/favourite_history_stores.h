#pragma once

#include "model/tag.h"
#include "store/lists/article_store.h"

#include <QStringList>

#include <optional>

// How the tags of a tag filter combine: any one of them (OR) or all of them (AND).
enum class TagFilterMode { MatchOneOf, MatchAll };

// The favourites family: rows not deleted and not recycled, filtered by favourite type,
// category and tags. Uuids reach the query only as bound values.
class FavouriteHistoryList : public ArticleStore
{
public:
    struct Filter {
        // None: any category; "": articles without category; a uuid: articles in it.
        std::optional<QString> category = std::nullopt;
        std::optional<QStringList> tags = std::nullopt;
        // Articles without tag match too.
        bool includeZeroTag = false;
        // None: every favourited article.
        std::optional<int> favouriteType = std::nullopt;
    };
    struct Condition {
        QString where;
        QVariantList whereArgs;
    };

    static Condition buildCondition(const Filter &filter, TagFilterMode mode = TagFilterMode::MatchOneOf);

    const Filter &filter() const { return m_filter; }
    // Changes the tag list alone; the condition stays until the filters are reset.
    void setTags(std::optional<QStringList> tags) { m_filter.tags = std::move(tags); }
    SupportedSortOptions<Article> &supportedSortOptions() const override { return m_sortOptions; }
    bool supportTagFilter() const override { return m_supportTagFilter; }

    // The live tags used by the rows of the category and favourite-type filter.
    QList<Tag> getAllUsedTags() const;
    // The tag filter panel changed: new tags and untagged choice, then a reload. The panel
    // never combines MatchAll with includeZeroTag.
    Task<> resetTagFilters(bool includeZeroTag, TagFilterMode mode, QStringList tags);
    // The mode the tag filter was last applied with, so a reopened panel starts from it.
    TagFilterMode tagFilterMode() const { return m_tagFilterMode; }

protected:
    FavouriteHistoryList(QString listKey, Filter filter, SupportedSortOptions<Article> &sortOptions, bool supportTagFilter);
    // Not deleted, not recycled and favourited.
    static bool isLiveFavourite(const Article &article);

private:
    Filter m_filter;
    SupportedSortOptions<Article> &m_sortOptions;
    bool m_supportTagFilter;
    TagFilterMode m_tagFilterMode = TagFilterMode::MatchOneOf;
};

// "所有收藏"
class AllFavouritedArticleStore : public FavouriteHistoryList,
                                  public ArticleOperatorMarking,
                                  public ArticleOperatorReadLater,
                                  public ArticleOperatorRecycling
{
public:
    AllFavouritedArticleStore();
    bool own(const Article &article) const override { return isLiveFavourite(article); }
    QString debugName() const override { return QStringLiteral("所有收藏"); }
};

// "未整理收藏": favourites without category and tag.
class UnCategoryArticleStore : public FavouriteHistoryList,
                               public ArticleOperatorMarking,
                               public ArticleOperatorReadLater,
                               public ArticleOperatorRecycling
{
public:
    UnCategoryArticleStore();
    bool own(const Article &article) const override;
    QString debugName() const override { return QStringLiteral("未整理收藏"); }
};

// "收藏的网址": favourited links (favourite type 1).
class FavouritedLinksArticleStore : public FavouriteHistoryList,
                                    public ArticleOperatorMarking,
                                    public ArticleOperatorReadLater,
                                    public ArticleOperatorRecycling
{
public:
    FavouritedLinksArticleStore();
    bool own(const Article &article) const override;
    QString debugName() const override { return QStringLiteral("收藏的网址"); }
};

// "未收藏": articles not favourited; it takes new ones that are not.
class UnFavouritedArticleStore : public FavouriteHistoryList,
                                 public ArticleOperatorMarking,
                                 public ArticleOperatorReadLater,
                                 public ArticleOperatorRecycling,
                                 public NewArticleInsertable
{
public:
    UnFavouritedArticleStore();
    bool own(const Article &article) const override;
    QString debugName() const override { return QStringLiteral("未收藏"); }
    void insertNewArticle(ArticlePtr article) override;
};

// The favourites of one category.
class SingleCategoryArticleStore : public FavouriteHistoryList,
                                   public ArticleOperatorMarking,
                                   public ArticleOperatorRecycling,
                                   public ArticleOperatorReadLater
{
public:
    SingleCategoryArticleStore(QString name, QString categoryUUID);
    bool own(const Article &article) const override;
    QString debugName() const override { return QStringLiteral("分类：") + m_name; }
    const QString &categoryUUID() const { return m_uuid; }

private:
    QString m_name;
    QString m_uuid;
};

// The favourites with one tag.
class SingleTagArticleStore : public FavouriteHistoryList,
                              public ArticleOperatorMarking,
                              public ArticleOperatorRecycling,
                              public ArticleOperatorReadLater
{
public:
    SingleTagArticleStore(QString name, QString tagUUID);
    bool own(const Article &article) const override;
    QString debugName() const override { return QStringLiteral("标签：") + m_name; }
    const QString &tagUUID() const { return m_uuid; }

private:
    QString m_name;
    QString m_uuid;
};
