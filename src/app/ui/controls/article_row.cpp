/*
 * Works out the texts, glyphs and yes-or-no choices for an article row. The functions keep no
 * state; an empty optional means that there is nothing to show. knownNames reaches the names only
 * through the lookup passed to it, and categoryLookup and tagLookup supply lookups backed by the
 * providers.
 */
#include "ui/controls/article_row.h"

#include "model/article_kind.h"
#include "store/providers/category_provider.h"
#include "store/providers/tag_provider.h"
#include "ui/theme/icon_font.h"
#include "util/text_utils.h"

namespace ArticleRow {

namespace {
constexpr double kRingHiddenFrom = 0.98;
}

QString dateFormat(qint64 msecsSinceEpoch, const QDateTime &now)
{
    const QDateTime time = QDateTime::fromMSecsSinceEpoch(msecsSinceEpoch).toLocalTime();
    QString text;
    // Both years are taken in local time, as one instant can fall in different years: 20:00 UTC on
    // 31 December 2023 is already 2024 at UTC+8.
    if (time.date().year() != now.toLocalTime().date().year())
        text = QString::number(time.date().year()) + QStringLiteral(" 年 ");
    return text + padZero(time.date().month()) + QStringLiteral(" 月 ") + padZero(time.date().day()) + QStringLiteral(" 日 ")
           + padZero(time.time().hour()) + u':' + padZero(time.time().minute());
}

std::optional<QString> summaryLine(const Article &article)
{
    // Presence alone counts here: an error that is set but empty still gives the failure line,
    // whereas an empty summary or context text is passed over.
    if (article.extractError)
        return QStringLiteral("😢😢😢 正文提取失败，") + *article.extractError;
    if (!article.summary.isEmpty())
        return article.summary;
    if (article.contextText && !article.contextText->isEmpty())
        return *article.contextText;
    return std::nullopt;
}

bool showsProgressRing(const Article &article)
{
    // The bound itself is excluded: a read value of 0.97 shows the ring, 0.98 does not.
    return article.kind == ArticleKind::Unread && article.favouriteType != 1 && article.read < kRingHiddenFrom;
}

std::optional<char16_t> favouriteGlyph(const Article &article)
{
    // This test must come first, or a recycled article with a favouriteType of 0 or 1 would get a
    // glyph.
    if (article.recycleState == 1)
        return std::nullopt;
    if (article.favouriteType == 1)
        return Icons::kLanguage;
    if (article.favouriteType == 0)
        return Icons::kChromeReaderMode;
    return std::nullopt;
}

QStringList knownNames(const QStringList &uuids, const NameLookup &lookup)
{
    QStringList names;
    for (const QString &uuid : uuids) {
        if (const std::optional<QString> name = lookup(uuid))
            names.append(*name);
    }
    return names;
}

bool showsLabels(const Article &article)
{
    return article.favouriteType == 0 || article.favouriteType == 1;
}

NameLookup categoryLookup()
{
    // The provider is asked at each call of the lookup, not when the lookup is made.
    return [](const QString &uuid) -> std::optional<QString> {
        if (const std::optional<Category> category = CategoryProvider::instance()->get(uuid))
            return category->name;
        return std::nullopt;
    };
}

NameLookup tagLookup()
{
    return [](const QString &uuid) -> std::optional<QString> {
        if (const std::optional<Tag> tag = TagProvider::instance()->get(uuid))
            return tag->name;
        return std::nullopt;
    };
}

} // namespace ArticleRow
