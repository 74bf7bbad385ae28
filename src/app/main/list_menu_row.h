#pragma once

#include "main/menu_tap_target.h"

#include <QColor>
#include <QWidget>

// One dense row of the list menu's list style: a glyph or a colour dot, the name and an
// optional count. A selected row is tinted and drawn in the primary colour. It draws no
// press feedback of its own.
class ListMenuRow : public MenuTapTarget
{
    Q_OBJECT
public:
    static constexpr int kHeight = 44;
    static constexpr int kLeadingSize = 24;
    static constexpr int kSelectedAlpha = 41;

    struct Leading {
        char16_t glyph = 0;  // 0: a dot in dotColor
        QColor dotColor = QColor();
    };

    ListMenuRow(Leading leading, const QString &name, const QString &count, bool selected, QWidget *parent = nullptr);

    QString name() const { return m_name; }
    bool isSelected() const { return m_selected; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    Leading m_leading;
    QString m_name;
    QString m_count;
    bool m_selected;
};
