#pragma once

#include "model/article.h"
#include "model/article_updater.h"
#include "store/lists/unmodifiable_article.h"
#include "util/change_notifier.h"

#include <memory>

// The article the reader shows: its own copy, which the reader's update events change, and
// whether its summary was already read again from the database.
class ReaderArticleProvider : public ChangeNotifier
{
    Q_OBJECT
public:
    explicit ReaderArticleProvider(Article article, QObject *parent = nullptr)
        : ChangeNotifier(parent), m_article(std::make_shared<Article>(std::move(article)))
    {
    }

    UnmodifiableArticle article() const { return UnmodifiableArticle(m_article); }
    const Article &value() const { return *m_article; }

    void apply(const ArticleUpdater &updater)
    {
        if (!updater)
            return;
        updater(*m_article);
        Q_EMIT changed();
    }
    // For the summary read again; tells nobody.
    void setSummary(const QString &summary) { m_article->summary = summary; }

    bool summaryReread() const { return m_summaryReread; }
    void markSummaryReread() { m_summaryReread = true; }

private:
    std::shared_ptr<Article> m_article;
    bool m_summaryReread = false;
};
