#pragma once

#include "sql/row.h"

#include <QString>

class Statement;

// The title fields that an article shares with the mark notes made in it.
struct ArticleTitle {
    QString title;
    QString customTitle;
    bool useCustomTitle = false;
    QString titlePinYin;

    // The title shown: the custom one when it is used.
    QString effectiveTitle() const { return useCustomTitle ? customTitle : title; }

    void fillArticleTitleFrom(const ArticleTitle &other) { *this = other; }
    // title, customTitle and titlePinyin trimmed (NULL as ""); useCustomTitle only for 1.
    void decodeArticleTitleFromJSON(const Row &row);
    // The same from a statement's current row, by the indexes of those columns.
    struct Columns {
        int title, customTitle, useCustomTitle, titlePinyin;
    };
    void decodeArticleTitle(const Statement &row, const Columns &columns);
};
