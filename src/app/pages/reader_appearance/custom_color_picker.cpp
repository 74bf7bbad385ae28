/*
 * Runs the colour dialog from opening to result. `show` pushes the picker as a route and waits for
 * it to be popped: confirming pops with the selected colour, while cancelling pops with nothing.
 * Meanwhile the surface's signal and a successful paste both go through `select`, which stores the
 * colour and reports it. `m_selectedColor` is therefore what copying and confirming use, and
 * callers that previewed reported colours must restore their own state after a cancel.
 */
#include "pages/reader_appearance/custom_color_picker.h"

#include "notices/toast.h"
#include "pages/reader_appearance/color_picker_area.h"
#include "pages/reader_appearance/placed_route.h"
#include "ui/controls/text_button.h"
#include "ui/navigation/navigator.h"
#include "ui/theme/app_theme.h"
#include "util/color_text.h"
#include "util/color_utils.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace {
constexpr int kPadding = 24;
// Practically transparent, so the reader page behind stays visible.
constexpr QRgb kBarrier = 0x01000000;
} // namespace

Task<std::optional<QColor>> CustomColorPicker::show(QWidget *context, QColor color, ChangeCallback onChanged)
{
    Navigator *nav = Navigator::rootOf(context);
    if (!nav)
        co_return std::nullopt;
    auto *picker = new CustomColorPicker(color, std::move(onChanged));
    // The size is measured once, before the push, and captured by value, so the placement function
    // does not need the picker itself.
    const QSize size = picker->sizeHint();
    const PlacedRoute::Look look{.barrier = QColor::fromRgba(kBarrier), .dismissible = true, .cornerRadius = 28, .elevation = 6};
    auto *route = new PlacedRoute(picker, [size](QSize area) { return PlacedRoute::centred(area, size); }, look);
    const QVariant result = co_await nav->push(route);
    // Only a pop that carries a colour counts as confirmed; "取消" pops without a value and ends up
    // here.
    if (!result.canConvert<QColor>() || !result.isValid())
        co_return std::nullopt;
    co_return result.value<QColor>();
}

CustomColorPicker::CustomColorPicker(const QColor &color, ChangeCallback onChanged, QWidget *parent)
    : QWidget(parent), m_selectedColor(color), m_onChanged(std::move(onChanged))
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(kPadding, kPadding, kPadding, 12);
    column->setSpacing(0);
    m_surface = new ColorPickerArea(color);
    // Connected after the surface has taken its initial colour, and `setColor` emits nothing, so
    // opening the dialog reports no change.
    connect(m_surface, &ColorPickerArea::colorChanged, this, &CustomColorPicker::select);
    column->addWidget(m_surface, 0, Qt::AlignHCenter);
    column->addSpacing(14);

    auto *clipboardRow = new QHBoxLayout;
    clipboardRow->setSpacing(16);
    clipboardRow->addStretch();
    auto *copy = new TextButton(QStringLiteral("复制颜色"));
    auto *paste = new TextButton(QStringLiteral("粘贴颜色"));
    connect(copy, &QAbstractButton::clicked, this, &CustomColorPicker::copyColor);
    connect(paste, &QAbstractButton::clicked, this, &CustomColorPicker::pasteColor);
    clipboardRow->addWidget(copy);
    clipboardRow->addWidget(paste);
    clipboardRow->addStretch();
    column->addLayout(clipboardRow);
    column->addSpacing(12);

    auto *actions = new QHBoxLayout;
    actions->addStretch();
    auto *cancel = new TextButton(QStringLiteral("取消"));
    auto *confirm = new TextButton(QStringLiteral("确定"));
    connect(cancel, &QAbstractButton::clicked, this, [this] { popRoute(this); });
    // The colour is read through `this` at the moment of the press, not captured when the dialog
    // is built.
    connect(confirm, &QAbstractButton::clicked, this, [this] { popRoute(this, m_selectedColor); });
    actions->addWidget(cancel);
    actions->addWidget(confirm);
    column->addLayout(actions);
}

void CustomColorPicker::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), currentTheme().dialogBackground);
}

void CustomColorPicker::select(const QColor &color)
{
    // Stored before the callback runs, so `selectedColor` already gives the new colour inside it.
    // An empty callback is allowed.
    m_selectedColor = color;
    if (m_onChanged)
        m_onChanged(color);
}

// A phone would give a light haptic tap first; a desktop has none.
void CustomColorPicker::copyColor()
{
    // Copies the stored colour with its alpha, as packed ARGB turned into text.
    QGuiApplication::clipboard()->setText(ColorText::copyText(ColorExt::argbValue(m_selectedColor)));
    showToastInfo(QStringLiteral("颜色已复制至剪贴板"));
}

void CustomColorPicker::pasteColor()
{
    // `text()` is also empty when the clipboard holds something other than text, such as a
    // picture. That case and unreadable text get different messages, and both leave the colour
    // unchanged.
    const QString text = QGuiApplication::clipboard()->text();
    if (text.isEmpty()) {
        showToastInfo(QStringLiteral("剪贴板中没有数据"));
        return;
    }
    const std::optional<quint32> parsed = ColorText::parse(text);
    if (!parsed) {
        showToastInfo(QStringLiteral("没有搜索到颜色值（仅支持 16 禁止 RGB 格式）"));
        return;
    }
    const QColor color = QColor::fromRgba(*parsed);
    // `setColor` moves the thumbs silently, so `select` must follow to store and report the
    // colour. Passing the parsed colour itself avoids the rounding of a trip through hue,
    // saturation and value.
    m_surface->setColor(color);
    select(color);
}
