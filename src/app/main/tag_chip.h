#pragma once

#include "main/menu_tap_target.h"

// A tag's name in a pill; the selected tag is drawn dark on light (light on dark).
class TagChip : public MenuTapTarget
{
    Q_OBJECT
public:
    static constexpr int kRadius = 16;
    static constexpr QMargins kPadding{12, 3, 12, 3};
    static constexpr int kTextSize = 13;

    TagChip(const QString &name, bool selected, QWidget *parent = nullptr);

    QString name() const { return m_name; }
    bool isSelected() const { return m_selected; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_name;
    bool m_selected;
};
