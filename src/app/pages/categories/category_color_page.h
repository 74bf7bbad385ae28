#pragma once

#include "util/task.h"

#include <QColor>
#include <QWidget>

#include <optional>

// "选择分类颜色": the palette as a grid; a tap closes the page with that colour.
class CategoryColorPage : public QWidget
{
    Q_OBJECT
public:
    // Pushed on the window's outermost page stack; none when the page was left otherwise.
    static Task<std::optional<QColor>> pick(QWidget *context);

    explicit CategoryColorPage(QWidget *parent = nullptr);
};
