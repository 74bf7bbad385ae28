#pragma once

#include "model/article.h"

#include <memory>

// The read-only view of one article that menus, the reader, search results and exporters
// hold. It shares the article instead of copying it, so it shows every change that the
// article's updaters make.
class UnmodifiableArticle
{
public:
    explicit UnmodifiableArticle(std::shared_ptr<const Article> article) : m_article(std::move(article)) {}

    const Article &article() const { return *m_article; }
    // The shared article itself, for a holder that keeps following it.
    std::shared_ptr<const Article> shared() const { return m_article; }
    std::optional<qint64> id() const { return m_article->id; }
    const QString &title() const { return m_article->title; }
    const QString &customTitle() const { return m_article->customTitle; }
    bool useCustomTitle() const { return m_article->useCustomTitle; }
    std::optional<qint64> createdAt() const { return m_article->createdAt; }
    const QString &titlePinYin() const { return m_article->titlePinYin; }
    QString wantedTitle() const { return m_article->effectiveTitle(); }
    bool isFavourite() const { return m_article->favouriteType >= 0; }
    bool isRecycled() const { return m_article->recycleState == 1; }
    bool canChangeKind() const { return m_article->recycleState == 0; }
    bool hasContent() const { return m_article->hasContent(); }
    TTSArticle ttsArticle() const { return m_article->ttsArticle(); }
    // A copy the caller may change.
    Article modifiableClone() const { return *m_article; }

private:
    std::shared_ptr<const Article> m_article;
};
