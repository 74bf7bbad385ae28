#include "model/article_title.h"

#include "model/record_decode.h"

void ArticleTitle::decodeArticleTitleFromJSON(const Row &row)
{
    title = RowDecode::trimmedOrEmpty(row, QStringLiteral("title"));
    customTitle = RowDecode::trimmedOrEmpty(row, QStringLiteral("customTitle"));
    useCustomTitle = RowDecode::isOne(row, QStringLiteral("useCustomTitle"));
    titlePinYin = RowDecode::trimmedOrEmpty(row, QStringLiteral("titlePinyin"));
}
