#pragma once

#include "model/article.h"
#include "model/article_updater.h"

#include <QString>

#include <optional>

// What the opened reader is told when its article changed. Every kind but ArticleReloadEvent
// carries the updater of the change; the reader applies it to its own copy first.
class ReaderArticleUpdateEvent
{
public:
    enum class Kind { Common, ContentUpdate, CustomTitle, SummaryUpdate, ArticleReload };

    static ReaderArticleUpdateEvent commonEvent(ArticleUpdater updater);
    // refreshReaderContent: the reader renders the article again.
    static ReaderArticleUpdateEvent contentUpdateEvent(ArticleUpdater updater, bool refreshReaderContent);
    static ReaderArticleUpdateEvent customTitleEvent(ArticleUpdater updater);
    static ReaderArticleUpdateEvent summaryUpdateEvent(ArticleUpdater updater);
    // The reader shows a copy of the freshly read article as if opened anew.
    static ReaderArticleUpdateEvent articleReloadEvent(Article article);

    Kind kind() const { return m_kind; }
    // Empty for ArticleReloadEvent.
    const ArticleUpdater &updater() const { return m_updater; }
    bool refreshReaderContent() const { return m_refreshReaderContent; }
    const std::optional<Article> &article() const { return m_article; }

    // The form of the reader's debug line, e.g. "CommonEvent(updater: Updater)".
    QString toString() const;

private:
    ReaderArticleUpdateEvent(Kind kind, ArticleUpdater updater) : m_kind(kind), m_updater(std::move(updater)) {}

    Kind m_kind;
    ArticleUpdater m_updater;
    bool m_refreshReaderContent = false;
    std::optional<Article> m_article;
};
