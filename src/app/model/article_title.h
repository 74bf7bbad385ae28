#pragma once

#include "sql/row.h"

#include <QString>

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
};
