/*
 * Builds a search-history entry from one stored row, throwing when a column is missing, NULL or of
 * another type, so a caller gets a complete entry or none.
 */
#include "model/search_history.h"

#include "model/record_decode.h"

SearchHistory SearchHistory::searchHistoryModelFromJson(const Row &row)
{
    using namespace RowDecode;
    requiredInt(row, QStringLiteral("id")); // read to check its type, not kept
    SearchHistory h;
    h.name = requiredText(row, QStringLiteral("name")).trimmed();
    h.createdAt = requiredInt(row, QStringLiteral("createdAt"));
    h.updatedAt = requiredInt(row, QStringLiteral("updatedAt"));
    return h;
}
