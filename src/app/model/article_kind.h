#pragma once

#include <QString>

#include <optional>

// Stored as its index.
enum class ArticleKind { Read = 0, Unread = 1 };

namespace ArticleKindExtension {
// 1 gives Unread; every other value, none included, Read.
ArticleKind fromNullableInt(std::optional<qint64> value);
// "ArticleKind.Read" or "ArticleKind.Unread".
QString toString(ArticleKind kind);
} // namespace ArticleKindExtension
