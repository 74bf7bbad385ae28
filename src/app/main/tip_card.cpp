/*
 * Shows a hint in a rounded card with a dismiss button, and lets the stored settings decide
 * whether the card is visible. The button does not hide anything itself: it records the dismissal
 * under the tip ID, and follow() reads that flag back when SettingsProvider reports a change.
 * Cards that share a tip ID therefore agree without knowing of one another.
 */
#include "main/tip_card.h"

#include "prefs/settings_provider.h"
#include "ui/controls/text_button.h"
#include "ui/theme/app_theme.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

TipCard::TipCard(const QString &tipID, const QString &message, QWidget *parent) : QWidget(parent), m_tipID(tipID)
{
    setObjectName(QStringLiteral("tipCard"));
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(12, 8, 12, 12);
    auto *card = new QFrame(this);
    // QLabel derives from QFrame, so the style rule needs this object name to keep the background
    // and rounding off the message label.
    card->setObjectName(QStringLiteral("tipCardBody"));
    outer->addWidget(card);
    followTheme(card, [card](const AppTheme &theme) {
        card->setStyleSheet(QStringLiteral("QFrame#tipCardBody { background: %1; border-radius: 12px; } QLabel { color: %2; background: transparent; }")
                                .arg(cssColor(withAlpha(theme.scheme.primary, 30)), cssColor(theme.scheme.onSurface)));
    });
    auto *layout = new QVBoxLayout(card);
    layout->setContentsMargins(14, 12, 8, 4);
    layout->setSpacing(0);
    auto *text = new QLabel(message, card);
    text->setWordWrap(true);
    text->setFont(currentTheme().font(14));
    layout->addWidget(text);
    auto *dismiss = new TextButton(QStringLiteral("不再提示"), card);
    dismiss->setFocusPolicy(Qt::NoFocus);
    dismiss->setLabelSize(13);
    dismiss->setPadding(QMargins(8, 4, 8, 4));
    auto *row = new QHBoxLayout();
    row->addStretch();
    row->addWidget(dismiss);
    layout->addLayout(row);
    connect(dismiss, &QAbstractButton::clicked, this, [this] { SettingsProvider::instance()->setTipMessageDismissed(m_tipID); });
    connect(SettingsProvider::instance(), &SettingsProvider::changed, this, &TipCard::follow);
    // The signal reports later changes only, so the first state has to be read here; a tip
    // dismissed earlier starts hidden.
    follow();
}

void TipCard::follow()
{
    setVisible(!SettingsProvider::instance()->isTipMessageDissmissed(m_tipID));
}
