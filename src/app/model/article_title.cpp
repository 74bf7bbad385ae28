/*
 * Fills the four title fields from a database row, found either by column name or by column index.
 * Both readers decode in the same way, so a change to one belongs in the other.
 */
#include "model/article_title.h"

#include "model/record_decode.h"

void ArticleTitle::decodeArticleTitleFromJSON(const Row &row)
{
    title = RowDecode::trimmedOrEmpty(row, QStringLiteral("title"));
    customTitle = RowDecode::trimmedOrEmpty(row, QStringLiteral("customTitle"));
    useCustomTitle = RowDecode::isOne(row, QStringLiteral("useCustomTitle"));
    titlePinYin = RowDecode::trimmedOrEmpty(row, QStringLiteral("titlePinyin"));
}

void ArticleTitle::decodeArticleTitle(const Statement &row, const Columns &columns)
{
    // The indexes must fit the select list of the statement; they are not checked against column
    // names here.
    title = RowDecode::trimmedOrEmpty(row, columns.title);
    customTitle = RowDecode::trimmedOrEmpty(row, columns.customTitle);
    useCustomTitle = RowDecode::isOne(row, columns.useCustomTitle);
    titlePinYin = RowDecode::trimmedOrEmpty(row, columns.titlePinyin);
}
