/*
 * Small string and parsing helpers for the list menu that keep no state; the fallback selection
 * alone consults the list metadata.
 */
#include "main/list_menu_rules.h"

#include "store/lists/list_metadata.h"

namespace ListMenuRules {

QString needleOf(const QString &filterText)
{
    return filterText.trimmed().toLower();
}

bool isFiltering(const QString &filterText)
{
    return !filterText.trimmed().isEmpty();
}

// Only the name is lower-cased here, so the needle must come from needleOf: "Work" is found by
// "wor" but not by "Wor".
bool matches(const QString &name, const QString &needle)
{
    return name.toLower().contains(needle);
}

QString sectionTitle(const QString &label, qsizetype count)
{
    return label + u'(' + QString::number(count) + u')';
}

QString emptySectionText(const QString &title)
{
    return QStringLiteral("没有") + title;
}

bool isCardStyle(const QString &style)
{
    // The comparison is exact, so "Card" would give the list style.
    return style == QStringLiteral("card");
}

StoreListID initialSelection(const QString &defaultListText)
{
    if (const std::optional<StoreListID> parsed = StoreListID::tryParse(defaultListText))
        return *parsed;
    return {StoreListID::kPreset, ArticleListMeta::Default()->id()};
}

QString defaultListToast(const QString &name)
{
    return QStringLiteral("默认显示列表修改为「") + name + QStringLiteral("」");
}

} // namespace ListMenuRules
