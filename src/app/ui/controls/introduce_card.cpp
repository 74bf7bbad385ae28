/*
 * Draws a rounded note card behind a word-wrapped label. The layout is inset by margin plus
 * padding while painting removes just the margin, so the text keeps 12 pixels from the card's
 * edge. Font and text colour are set at construction and again when the theme hub reports a
 * change.
 */
#include "ui/controls/introduce_card.h"

#include "ui/theme/app_theme.h"

#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace {
constexpr int kPadding = 12;
constexpr qreal kCornerRadius = 12;
constexpr qreal kTextSize = 15;
constexpr int kTextAlpha = 150;
} // namespace

IntroduceCard::IntroduceCard(const QString &text, qreal elevation, QMargins margin, QWidget *parent)
    : QWidget(parent), m_elevation(elevation), m_margin(margin), m_label(new QLabel(text, this))
{
    m_label->setWordWrap(true);
    m_label->setTextInteractionFlags(Qt::NoTextInteraction);
    auto *column = new QVBoxLayout(this);
    // The default margin gives insets of 18 pixels at the sides and 20 above and below.
    column->setContentsMargins(m_margin + QMargins(kPadding, kPadding, kPadding, kPadding));
    column->addWidget(m_label);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    applyTheme();
    connect(&AppThemeHub::instance(), &AppThemeHub::changed, this, &IntroduceCard::applyTheme);
}

QString IntroduceCard::text() const
{
    return m_label->text();
}

void IntroduceCard::applyTheme()
{
    const AppTheme &theme = currentTheme();
    m_label->setFont(theme.font(kTextSize));
    setTextColor(m_label, withAlpha(theme.scheme.primary, kTextAlpha));
    update();
}

void IntroduceCard::paintEvent(QPaintEvent *)
{
    const AppTheme &theme = currentTheme();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF card = QRectF(rect().marginsRemoved(m_margin));
    painter.setPen(Qt::NoPen);
    if (m_elevation > 0) {
        // A low elevation only hints at the card's lower edge.
        painter.setBrush(withAlpha(theme.bottomAppBarShadow, theme.isDark() ? 30 : 24));
        // Drawn before the card, so what shows is the strip sticking out below it: elevation 0.5
        // shifts it down by 1 pixel. That strip lies in the bottom margin and is clipped where the
        // widget ends.
        painter.drawRoundedRect(card.translated(0, m_elevation * 2), kCornerRadius, kCornerRadius);
    }
    painter.setBrush(theme.scheme.surfaceContainerHighest.isValid() ? theme.scheme.surfaceContainerHighest : theme.scheme.surface);
    painter.drawRoundedRect(card, kCornerRadius, kCornerRadius);
}
