/*
 * Builds the events that tell an opened reader about a change to its article, and the text of its
 * debug line. The constructor is private, so each named factory fixes the kind and fills in just
 * the data belonging to it. The four update kinds move the caller's updater in, while a reload
 * leaves it empty and brings a whole article instead.
 */
#include "store/ops/reader_article_event.h"

ReaderArticleUpdateEvent ReaderArticleUpdateEvent::commonEvent(ArticleUpdater updater)
{
    return ReaderArticleUpdateEvent(Kind::Common, std::move(updater));
}

ReaderArticleUpdateEvent ReaderArticleUpdateEvent::contentUpdateEvent(ArticleUpdater updater, bool refreshReaderContent)
{
    // The constructor takes no refresh flag, so it is set afterwards; events of the other kinds
    // keep its default, false.
    ReaderArticleUpdateEvent event(Kind::ContentUpdate, std::move(updater));
    event.m_refreshReaderContent = refreshReaderContent;
    return event;
}

ReaderArticleUpdateEvent ReaderArticleUpdateEvent::customTitleEvent(ArticleUpdater updater)
{
    return ReaderArticleUpdateEvent(Kind::CustomTitle, std::move(updater));
}

ReaderArticleUpdateEvent ReaderArticleUpdateEvent::summaryUpdateEvent(ArticleUpdater updater)
{
    return ReaderArticleUpdateEvent(Kind::SummaryUpdate, std::move(updater));
}

ReaderArticleUpdateEvent ReaderArticleUpdateEvent::articleReloadEvent(Article article)
{
    ReaderArticleUpdateEvent event(Kind::ArticleReload, {});
    event.m_article = std::move(article);
    return event;
}

QString ReaderArticleUpdateEvent::toString() const
{
    // A function value has no text of its own; the line only tells whether one came along.
    const QString updaterText = m_updater ? QStringLiteral("Updater") : QStringLiteral("null");
    switch (m_kind) {
    case Kind::Common: return QStringLiteral("CommonEvent(updater: ") + updaterText + u')';
    case Kind::CustomTitle: return QStringLiteral("CustomTitleEvent(updater: ") + updaterText + u')';
    case Kind::SummaryUpdate: return QStringLiteral("SummaryUpdateEvent(updater: ") + updaterText + u')';
    case Kind::ContentUpdate:
        return QStringLiteral("ContentUpdateEvent(updater: ") + updaterText + QStringLiteral(", refreshReaderContent: ")
               + (m_refreshReaderContent ? QStringLiteral("true") : QStringLiteral("false")) + u')';
    case Kind::ArticleReload: return QStringLiteral("ArticleReloadEvent()");
    }
    // Reached only when m_kind holds none of the enumerators, since each case above returns.
    return {};
}
