/*
 * Shows a list of choices in a bottom sheet and completes with the value of the one clicked. Each
 * entry becomes a painted button line, and its click pops the route with the entry's value, which
 * ends the await in showBottomMenu(). The sheet title is fixed to the reading speed, whatever the
 * entries are.
 */
#include "component/bottom_menu.h"

#include "component/app_theme.h"
#include "component/bottom_sheet_dialog.h"
#include "component/icon_font.h"
#include "component/route.h"

#include <QAbstractButton>
#include <QPainter>
#include <QVBoxLayout>

namespace {

constexpr int kLineHeight = 48;
constexpr int kSidePadding = 16;
constexpr int kCheckSize = 20;

class MenuLine : public QAbstractButton
{
public:
    MenuLine(const BottomMenuEntry &entry, QWidget *parent) : QAbstractButton(parent), m_selected(entry.selected)
    {
        setText(entry.label);
        setCursor(Qt::PointingHandCursor);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        // Makes Qt repaint the line when the pointer enters or leaves; paintEvent() depends on
        // that for its highlight.
        setAttribute(Qt::WA_Hover);
    }

    // The fixed vertical policy turns this height into the real one, while the width is just a
    // starting wish that the layout stretches.
    QSize sizeHint() const override { return QSize(200, kLineHeight); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        const AppTheme &theme = currentTheme();
        QPainter painter(this);
        if (underMouse())
            painter.fillRect(rect(), withAlpha(theme.listText, 12));
        const QRect box = rect().adjusted(kSidePadding, 0, -kSidePadding, 0);
        painter.setPen(theme.listText);
        painter.setFont(theme.font(theme.text.bodyLarge));
        painter.drawText(box, Qt::AlignVCenter | Qt::AlignLeft, text());
        // Label and check mark share one box, aligned to opposite sides; the icon font is set
        // after the label is drawn so that the label keeps the text font.
        if (m_selected) {
            painter.setFont(IconFont::font(kCheckSize));
            painter.drawText(box, Qt::AlignVCenter | Qt::AlignRight, IconFont::glyph(Icons::kCheck));
        }
    }

private:
    bool m_selected;
};

} // namespace

Task<QVariant> showBottomMenu(QWidget *context, QList<BottomMenuEntry> entries)
{
    BottomSheetOptions options;
    options.title = QStringLiteral("朗读倍速");
    // The entries are captured by copy, so the builder does not depend on the parameter when the
    // sheet calls it.
    auto builder = [entries](QWidget *) {
        auto *list = new QWidget;
        auto *column = new QVBoxLayout(list);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(0);
        for (const BottomMenuEntry &entry : entries) {
            auto *line = new MenuLine(entry, list);
            const QVariant value = entry.value;
            QObject::connect(line, &QAbstractButton::clicked, line, [line, value] { popRoute(line, value); });
            column->addWidget(line);
        }
        return list;
    };
    co_return co_await BottomSheetDialog::show(context, builder, options);
}
