/*
 * Turns the stored number of an article kind into the enum, and the enum into a text.
 */
#include "model/article_kind.h"

ArticleKind ArticleKindExtension::fromNullableInt(std::optional<qint64> value)
{
    // An empty optional compares unequal to 1, so none needs no test of its own.
    return value == 1 ? ArticleKind::Unread : ArticleKind::Read;
}

QString ArticleKindExtension::toString(ArticleKind kind)
{
    return kind == ArticleKind::Unread ? QStringLiteral("ArticleKind.Unread") : QStringLiteral("ArticleKind.Read");
}
