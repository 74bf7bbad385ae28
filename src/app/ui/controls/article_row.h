#pragma once

#include "model/article.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

// What one row of an article list says, as pure functions of the article and the moment of
// drawing, so that the painter stays free of rules.
namespace ArticleRow {

// Name of a category or tag by uuid; none for one the provider does not know.
using NameLookup = std::function<std::optional<QString>(const QString &uuid)>;

// "03 月 07 日 09:05" within the current year, with "2023 年 " before it for another year.
QString dateFormat(qint64 msecsSinceEpoch, const QDateTime &now);
// The failed extraction outranks the summary, which outranks the plain text; none when all
// are empty.
std::optional<QString> summaryLine(const Article &article);
// The unread fraction is drawn only for a read-later article that is not a favourited link
// and is not nearly finished.
bool showsProgressRing(const Article &article);
// The glyph of the favourite state; none in the recycle bin and for a plain article.
std::optional<char16_t> favouriteGlyph(const Article &article);
// Known names in the article's order; unknown uuids are skipped.
QStringList knownNames(const QStringList &uuids, const NameLookup &lookup);
// Categories and tags are shown only on favourited rows.
bool showsLabels(const Article &article);

NameLookup categoryLookup();
NameLookup tagLookup();

} // namespace ArticleRow
