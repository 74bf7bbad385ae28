/*
 * Turns text such as "tag:x" back into a list's kind and id.
 */
#include "store/lists/store_list_id.h"

#include <QStringList>

const QString StoreListID::kPreset = QStringLiteral("preset");
const QString StoreListID::kCategory = QStringLiteral("cate");
const QString StoreListID::kTag = QStringLiteral("tag");

std::optional<StoreListID> StoreListID::tryParse(const QString &text)
{
    const QStringList parts = text.split(u':');
    // Empty parts are kept, so "tag:" passes with an empty id.
    if (parts.size() < 2)
        return std::nullopt;
    return StoreListID{parts.at(0), parts.at(1)};
}
