#pragma once

#include <QColor>
#include <QWidget>

class QVariantAnimation;

// Shows an icon; a new icon makes the old one shrink away and the new one grow back, 100 ms
// each. Size and colour changes show at once.
class AnimatedIconSwitcher : public QWidget
{
    Q_OBJECT
public:
    AnimatedIconSwitcher(char16_t icon, int size, const QColor &color, QWidget *parent = nullptr);

    void setIcon(char16_t icon);
    void setIconSize(int size);
    void setColor(const QColor &color);
    char16_t shownIcon() const { return m_shown; }
    qreal scale() const { return m_scale; }
    bool isSwitching() const;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void shrink();
    void grow();

    char16_t m_shown;
    char16_t m_wanted;
    int m_size;
    QColor m_color;
    qreal m_scale = 1;
    QVariantAnimation *m_animation;
};
