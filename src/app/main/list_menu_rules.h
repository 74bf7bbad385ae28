#pragma once

#include "store/lists/store_list_id.h"

#include <QList>
#include <QString>

// The list menu's rules that need no screen: the filter, the section captions, the style
// and the entry selected at start.
namespace ListMenuRules {

// The filter's text trimmed and lower-cased; blanks alone filter nothing.
QString needleOf(const QString &filterText);
bool isFiltering(const QString &filterText);
bool matches(const QString &name, const QString &needle);

// Items (with a name) whose lower-cased name holds the needle, in their order; all of them
// for an empty needle.
template<typename T>
QList<T> filtered(const QList<T> &items, const QString &needle)
{
    if (needle.isEmpty())
        return items;
    QList<T> shown;
    for (const T &item : items) {
        if (matches(item.name, needle))
            shown.append(item);
    }
    return shown;
}

// "分类(3)".
QString sectionTitle(const QString &label, qsizetype count);
// The disabled row of a section without items: "没有分类(0)".
QString emptySectionText(const QString &title);

// Only "card" is the card style; anything else shows the list style.
bool isCardStyle(const QString &style);

// The start-list setting as the selected entry; "all" when it names nothing parsable.
StoreListID initialSelection(const QString &defaultListText);

// "默认显示列表修改为「…」".
QString defaultListToast(const QString &name);

} // namespace ListMenuRules
