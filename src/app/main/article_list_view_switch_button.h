#pragma once

#include "ui/controls/icon_button.h"

// Switches the list menu between its list and card styles. It shows the style it is in:
// U+E808 for the list style, U+E80A for every other stored value.
class ArticleListViewSwitchButton : public IconButton
{
    Q_OBJECT
public:
    static constexpr int kGlyphSize = 18;

    explicit ArticleListViewSwitchButton(QWidget *parent = nullptr);

private:
    void follow();
};
