/*
 * Builds a row of colour, delete and copy buttons from an Options value and paints the rounded
 * dark panel behind it. The row decides nothing about marks itself: clicks go to the callbacks in
 * the options, and a missing callback makes the click do nothing. Copying is the one asynchronous
 * path, since the text has to be awaited before it reaches the clipboard.
 */
#include "reader/marker_context_menu.h"

#include "model/marker_style.h"
#include "notices/toast.h"
#include "ui/controls/icon_button.h"
#include "ui/theme/icon_font.h"
#include "util/detached_task.h"

#include <QAbstractButton>
#include <QClipboard>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QPainter>
#include <QPointer>

namespace {

// A 20 by 20 round swatch of one marker colour.
class ColorButton : public QAbstractButton
{
public:
    ColorButton(const MarkerStyle &style, QWidget *parent) : QAbstractButton(parent), m_color(QColor::fromRgba(style.color))
    {
        setObjectName(QStringLiteral("markerColor_") + style.name);
        setToolTip(style.name);
        setCursor(Qt::PointingHandCursor);
        // The button is larger than its swatch to give a bigger target: 6 + 20 + 6 = 32.
        setFixedSize(32, 32);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(m_color);
        // A radius of half the side turns the square into a circle.
        painter.drawRoundedRect(QRectF(6, 6, 20, 20), 10, 10);
    }

private:
    QColor m_color;
};

} // namespace

// Surface and primary are fixed colours; only hint, cursor and selection depend on the theme. The
// values are matched to the fields by position, so reordering the struct means reordering this
// list.
MarkerMenuTheme MarkerMenuTheme::of(const AppTheme &theme)
{
    const QColor onPrimary = theme.scheme.onPrimary;
    return {QColor::fromRgba(0xFF2C2C2E), QColor::fromRgba(0xE6FFFFFF), withAlpha(onPrimary, 60), withAlpha(onPrimary, 100),
            withAlpha(onPrimary, 100)};
}

MarkerContextMenu::MarkerContextMenu(Options options, QWidget *parent) : QWidget(parent), m_options(std::move(options))
{
    setObjectName(QStringLiteral("markerContextMenu"));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(8, 4, 8, 4);
    row->setSpacing(2);
    if (!m_options.hideColors) {
        for (const MarkerStyle &style : MarkerStyle::list()) {
            auto *button = new ColorButton(style, this);
            // The name is captured by value, so the click handler does not depend on the loop's
            // reference.
            connect(button, &QAbstractButton::clicked, this, [this, name = style.name] {
                if (m_options.onColor)
                    m_options.onColor(name);
            });
            row->addWidget(button);
        }
    }
    if (m_options.showMarkActions) {
        auto *remove = new IconButton(Icons::kDelete, QStringLiteral("删除"), this);
        remove->setObjectName(QStringLiteral("markerDelete"));
        remove->setIconSize(21);
        followTheme(remove, [remove](const AppTheme &appTheme) { remove->setColor(MarkerMenuTheme::of(appTheme).primary); });
        remove->setFixedSize(36, 36);
        connect(remove, &QAbstractButton::clicked, this, [this] {
            if (m_options.onDelete)
                m_options.onDelete();
        });
        row->addWidget(remove);
        auto *copyButton = new IconButton(Icons::kContentCopy, QStringLiteral("复制"), this);
        copyButton->setObjectName(QStringLiteral("markerCopy"));
        copyButton->setIconSize(20);
        followTheme(copyButton, [copyButton](const AppTheme &appTheme) { copyButton->setColor(MarkerMenuTheme::of(appTheme).primary); });
        copyButton->setFixedSize(36, 36);
        connect(copyButton, &QAbstractButton::clicked, this, [this] { detachTask(copy(), QStringLiteral("copy marked text")); });
        row->addWidget(copyButton);
    }
}

// The menu may be deleted while the text is awaited, for instance when the overlay rebuilds it.
// The copy is then dropped, and neither clipboard nor toast is touched.
Task<> MarkerContextMenu::copy()
{
    if (!m_options.copyText)
        co_return;
    QPointer<MarkerContextMenu> self(this);
    const QString text = co_await m_options.copyText();
    if (!self)
        co_return;
    QGuiApplication::clipboard()->setText(text);
    showToastSucceed(QStringLiteral("已复制标注文本到剪贴板"));
}

void MarkerContextMenu::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    // Elevation 8: a soft shadow under the panel.
    for (int i = 4; i > 0; --i) {
        // Four faint layers overlap, the widest first, so the shadow darkens towards the panel. At
        // i = 4 the sides are not inset and the radius is 12; at i = 1 the inset is 3 and the
        // radius 9. Each layer sits 2 pixels lower.
        painter.setBrush(QColor(0, 0, 0, 12));
        painter.drawRoundedRect(QRectF(rect()).adjusted(4 - i, 4 - i + 2, i - 4, i - 4 + 2), 8 + i, 8 + i);
    }
    // Painted last, so that it covers the middle of the shadow layers.
    painter.setBrush(MarkerMenuTheme::of(currentTheme()).surface);
    painter.drawRoundedRect(QRectF(rect()).adjusted(3, 3, -3, -3), 8, 8);
}
