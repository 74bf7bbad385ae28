/*
 * Shows one toast that slides and fades in at the top of its window, stays for its requested time
 * and removes itself. m_shown, running from 0 hidden to 1 shown, drives position and opacity, and
 * relayout turns it and the navigator's width into geometry. The constructor builds the content,
 * lays it out, starts the lifetime timer and animates in. The timer, the close button and a left
 * click all lead to dismiss, which animates out; the end of that run emits closed and schedules
 * deletion.
 */
#include "ui/overlays/toast_card.h"

#include "ui/theme/animation_settings.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/icon_font.h"
#include "ui/theme/layout_geometry.h"
#include "ui/navigation/navigator.h"
#include "ui/theme/surface_effect.h"
#include "ui/controls/text_button.h"

#include <QEasingCurve>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>
#include <QVariantAnimation>

namespace {

constexpr int kMotionMs = 256;
constexpr int kSlideDistance = 40;
constexpr int kCornerRadius = 10;
constexpr int kElevation = 5;
constexpr int kPadding = 12;
constexpr int kGap = 12;
constexpr int kMessageSidePadding = 8;
constexpr int kIconSize = 24;
constexpr int kMessagePixelSize = 16;
constexpr int kSecondLinePixelSize = 13;
constexpr int kSecondLineGap = 8;
const QColor kAccentBlue = QColor::fromRgba(0xFF448AFF);

TextButton *accentTextButton(const QString &label, int weight, QWidget *parent)
{
    auto *button = new TextButton(label, parent);
    button->setLabelColor(kAccentBlue);
    button->setLabelWeight(weight);
    return button;
}

} // namespace

QColor toastIconColor(ToastKind kind)
{
    switch (kind) {
    case ToastKind::Info:
        return QColor::fromRgba(0xFF9E9E9E);
    case ToastKind::Succeed:
        return QColor::fromRgba(0xFF4CAF50);
    case ToastKind::Error:
        return QColor::fromRgba(0xFFF44336);
    }
    // Reached only for a value outside the enumerators: the colour is then invalid, while
    // toastIcon falls back to the info glyph.
    return QColor();
}

char16_t toastIcon(ToastKind kind)
{
    switch (kind) {
    case ToastKind::Info:
        return Icons::kInfoOutline;
    case ToastKind::Succeed:
        return Icons::kCheckCircleOutline;
    case ToastKind::Error:
        return Icons::kWarningAmber;
    }
    return Icons::kInfoOutline;
}

ToastCard::ToastCard(const ToastRequest &request, QWidget *navigator)
    : QWidget(navigator), m_request(request), m_navigator(navigator), m_effect(new SurfaceEffect(this))
{
    m_effect->setCornerRadius(kCornerRadius, kCornerRadius);
    m_effect->setElevation(kElevation);
    m_effect->setFloating(true);
    setGraphicsEffect(m_effect);
    setCursor(Qt::PointingHandCursor);
    buildContent();
    if (auto *nav = qobject_cast<Navigator *>(navigator))
        nav->addOverlay(this);
    else
        show();
    navigator->installEventFilter(this);

    m_lifetime.setSingleShot(true);
    // A coarse timer may end up to 5 % early; the toast keeps its whole time.
    m_lifetime.setTimerType(Qt::PreciseTimer);
    connect(&m_lifetime, &QTimer::timeout, this, &ToastCard::dismiss);
    // The preference is read as the toast appears; its time starts now, whatever waited before.
    m_motionMs = animationDuration(kMotionMs);
    relayout();
    // The time includes the entry motion: with 2000 ms requested and 256 ms of motion, the exit
    // starts at 2000 and ends near 2256.
    m_lifetime.start(m_request.durationMs);
    animateTo(1);
}

void ToastCard::buildContent()
{
    const AppTheme &theme = currentTheme();
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(kPadding, kPadding, kPadding, kPadding);
    column->setSpacing(kSecondLineGap);

    auto *row = new QHBoxLayout;
    row->setSpacing(0);
    auto *icon = new QLabel(IconFont::glyph(toastIcon(m_request.kind)), this);
    icon->setFont(IconFont::font(kIconSize));
    icon->setStyleSheet(QStringLiteral("color: %1;").arg(cssColor(toastIconColor(m_request.kind))));
    row->addWidget(icon, 0, Qt::AlignVCenter);

    m_message = new QLabel(m_request.message, this);
    m_message->setFont(theme.font(kMessagePixelSize));
    m_message->setContentsMargins(kMessageSidePadding, 0, kMessageSidePadding, 0);
    followTheme(m_message, [message = m_message](const AppTheme &now) { setTextColor(message, now.scheme.onSurface); });
    row->addWidget(m_message, 1, Qt::AlignVCenter);

    if (m_request.action) {
        row->addSpacing(kGap);
        m_action = accentTextButton(m_request.action->label, QFont::Normal, this);
        // The lambda keeps its own copy of the handler. Pressing the action does not itself
        // dismiss the card, and an empty handler makes the click do nothing.
        const std::function<void()> onPressed = m_request.action->onPressed;
        connect(m_action, &QAbstractButton::clicked, this, [onPressed] {
            if (onPressed)
                onPressed();
        });
        row->addWidget(m_action, 0, Qt::AlignVCenter);
    }
    m_close = accentTextButton(QStringLiteral("关闭提示"), theme.textButton.labelWeight, this);
    connect(m_close, &QAbstractButton::clicked, this, &ToastCard::dismiss);
    row->addSpacing(kGap);
    row->addWidget(m_close, 0, Qt::AlignVCenter);
    column->addLayout(row);

    if (!m_request.secondLine.isEmpty()) {
        m_secondLine = new QLabel(m_request.secondLine, this);
        m_secondLine->setFont(theme.font(kSecondLinePixelSize, QFont::Bold));
        m_secondLine->setAlignment(Qt::AlignRight);
        followTheme(m_secondLine, [line = m_secondLine](const AppTheme &now) { setTextColor(line, now.scheme.onSurface); });
        column->addWidget(m_secondLine);
    }
}

QWidget *ToastCard::actionButton() const
{
    // The button may exist but be hidden in a narrow window, so null covers both that case and a
    // request without an action.
    return m_action && m_wide ? m_action : nullptr;
}

QWidget *ToastCard::closeButton() const
{
    return m_wide ? m_close : nullptr;
}

void ToastCard::relayout()
{
    if (!m_navigator)
        return;
    const int windowWidth = m_navigator->width();
    m_wide = LayoutGeometry::toastIsWide(windowWidth);
    if (m_action)
        m_action->setVisible(m_wide);
    m_close->setVisible(m_wide);
    // Narrow: the message takes the rest of the width and wraps.
    m_message->setWordWrap(!m_wide);
    // Visibility and wrapping have just changed, so the layout is brought up to date before its
    // size hints are read.
    layout()->activate();
    const int available = LayoutGeometry::toastAvailableWidth(windowWidth);
    const int width = m_wide ? qMin(available, sizeHint().width()) : available;
    // A wrapping message needs its height computed for the chosen width; the plain size hint may
    // assume another width.
    const int height = layout()->hasHeightForWidth() ? layout()->totalHeightForWidth(width) : sizeHint().height();
    // The animation is linear and the easing is applied to the position alone: at 0.5 the curve
    // gives 0.875, so the card sits 40 * 0.125 = 5 above its final place while its opacity is 0.5.
    const qreal eased = QEasingCurve(QEasingCurve::OutCubic).valueForProgress(m_shown);
    const int top = LayoutGeometry::kToastTopMargin - qRound(kSlideDistance * (1 - eased));
    setGeometry((windowWidth - width) / 2, top, width, height);
    m_effect->setOpacity(m_shown);
}

void ToastCard::animateTo(qreal target)
{
    if (!m_motion) {
        m_motion = new QVariantAnimation(this);
        connect(m_motion, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
            m_shown = value.toReal();
            relayout();
        });
    }
    m_motion->stop();
    // The previous run's finish must go first. Left connected, a dismissal would at its end also
    // run the entry's finish and set the card back to fully shown.
    disconnect(m_motion, &QVariantAnimation::finished, this, nullptr);
    const bool hiding = target == 0;
    auto finish = [this, hiding, target] {
        m_shown = target;
        relayout();
        if (hiding) {
            Q_EMIT closed();
            deleteLater();
        }
    };
    // With a zero duration the end state is applied within this call, so a dismissal emits closed
    // before dismiss returns. deleteLater leaves the object alive until control is back in the
    // event loop.
    if (m_motionMs == 0) {
        finish();
        return;
    }
    connect(m_motion, &QVariantAnimation::finished, this, finish);
    m_motion->setDuration(m_motionMs);
    // Starting from the current progress avoids a jump when dismissed during entry: at 0.3 the
    // exit runs from 0.3 to 0.
    m_motion->setStartValue(m_shown);
    m_motion->setEndValue(target);
    m_motion->start();
}

void ToastCard::dismiss()
{
    // The timer and a click can both arrive; the guard keeps the exit from restarting and closed
    // from being emitted twice.
    if (m_dismissed)
        return;
    m_dismissed = true;
    m_lifetime.stop();
    // Clicks during the exit pass to what lies beneath.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    animateTo(0);
}

bool ToastCard::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_navigator && event->type() == QEvent::Resize)
        relayout();
    return QWidget::eventFilter(watched, event);
}

void ToastCard::mousePressEvent(QMouseEvent *event)
{
    // An accepted press makes the card receive the matching release, which does the dismissing;
    // other buttons go on to the parent.
    event->setAccepted(event->button() == Qt::LeftButton);
}

void ToastCard::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    event->accept();
    dismiss();
}

void ToastCard::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), currentTheme().raisedSurface);
}
