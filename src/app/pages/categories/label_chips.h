#pragma once

#include "model/category.h"
#include "model/tag.h"
#include "store/lists/bulk_mode_provider.h"

#include <QAbstractButton>

#include <functional>
#include <optional>

struct ChipOptions {
    std::optional<BulkOperator> bo;
    bool isSelected = false;
    qreal scaleFactor = 1; // drawn scaled, taking up only the scaled size
};

// The one look of a pickable category or tag. A chip is active when it shows a check mark, a
// plus or a minus; without a tap action it is inert.
class LabelChip : public QAbstractButton
{
    Q_OBJECT
public:
    enum class Kind { Category, Tag };

    QString label() const { return m_label; }
    QString uuid() const { return m_uuid; }
    char16_t icon() const;
    bool isActive() const;
    bool showsIcon() const { return m_showIcon; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    LabelChip(Kind kind, QString uuid, QString label, QColor color, std::function<void()> onPressed, ChipOptions options,
              bool showIcon, QWidget *parent);
    void paintEvent(QPaintEvent *event) override;

private:
    QFont labelFont() const;
    qreal scaled(qreal value) const { return value * m_options.scaleFactor; }

    Kind m_kind;
    QString m_uuid;
    QString m_label;
    QColor m_color;
    ChipOptions m_options;
    bool m_showIcon;
};

// Outlined in the category's own colour; its label is the name, two blanks and the count
// (the count left out with hideCountingNumber, the blanks kept).
class CategoryChip : public LabelChip
{
    Q_OBJECT
public:
    CategoryChip(const Category &category, std::function<void()> onPressed, ChipOptions options = {},
                 bool hideCountingNumber = false, QWidget *parent = nullptr);
};

// A pill tinted in the theme's primary colour.
class TagChip : public LabelChip
{
    Q_OBJECT
public:
    TagChip(const Tag &tag, std::function<void()> onTap, ChipOptions options = {}, bool showIcon = true,
            QWidget *parent = nullptr);
};
