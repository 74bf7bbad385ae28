#pragma once

#include "ui/controls/hover_aware.h"

#include <QColor>
#include <QTimer>
#include <QWidget>

#include <functional>

class QPainter;
class RollingCounter;

// What the tiles of the list menu share: corners of radius 12 that clip everything, a bold
// title that shrinks from 16 to 12 to fit two lines, a rolling count under it, a press
// highlight inside the corners, taps and long presses. Subclasses colour it and draw what
// lies behind the text.
class MenuCard : public HoverAware<QWidget>
{
    Q_OBJECT
public:
    struct Actions
    {
        std::function<void()> onTap;
        std::function<void()> onLongPress; // none: a long press does nothing
    };

    static constexpr int kCornerRadius = 12;
    static constexpr QMargins kTextPadding{14, 10, 14, 8};
    static constexpr int kTitleRowHeight = 36;
    static constexpr int kTitleRowEmptyBottom = 10;
    static constexpr int kCountRowHeight = 20;
    static constexpr int kTitleMaxSize = 16;
    static constexpr int kTitleMinSize = 12;

    MenuCard(const QString &title, qint64 count, bool selected, Actions actions, QWidget *parent = nullptr);

    QString title() const { return m_title; }
    void setTitle(const QString &title);
    void setCount(qint64 count);
    RollingCounter *counter() const { return m_counter; }
    bool isSelected() const { return m_selected; }
    void setSelected(bool selected);
    // The box the title is fitted into.
    QRect titleBox() const;

    QSize sizeHint() const override;

protected:
    virtual QColor backgroundColor() const = 0;
    virtual QColor textColor() const = 0;
    // Drawn behind the text, inside the rounded clip.
    virtual void paintDecoration(QPainter &painter) = 0;
    // Subclasses call it when their colours change.
    void refreshColors();

    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void paintTitle(QPainter &painter);

    QString m_title;
    bool m_selected;
    Actions m_actions;
    RollingCounter *m_counter;
    QTimer m_longPressTimer;
    bool m_pressed = false;
    bool m_longPressed = false;
};
