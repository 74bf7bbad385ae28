#pragma once

#include "util/task.h"

#include <QColor>
#include <QWidget>

#include <functional>
#include <optional>

class ColorPickerArea;

// The small dialog in which one colour of a reader theme is chosen: the picking surface, a
// copy and a paste button for moving a colour between items as text, "取消" and "确定".
// Every move is reported at once to the change callback.
class CustomColorPicker : public QWidget
{
    Q_OBJECT
public:
    using ChangeCallback = std::function<void(const QColor &)>;

    // The confirmed colour, or none when cancelled or closed by a click beside it. Colours
    // reported meanwhile are not taken back here.
    static Task<std::optional<QColor>> show(QWidget *context, QColor color, ChangeCallback onChanged);
    using QWidget::show;

    CustomColorPicker(const QColor &color, ChangeCallback onChanged, QWidget *parent = nullptr);

    QColor selectedColor() const { return m_selectedColor; }
    ColorPickerArea *surface() const { return m_surface; }

    void copyColor();
    void pasteColor();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void select(const QColor &color);

    QColor m_selectedColor;
    ChangeCallback m_onChanged;
    ColorPickerArea *m_surface;
};
