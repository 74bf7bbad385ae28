/*
 * Combines a line edit, an eye button and an outlined frame into a password input. The m_shown
 * flag is the single state behind the look: togglePasswordShown flips it and applyShown carries it
 * over to the echo mode, font, input hints and icon. Edits pass through one handler that updates
 * the counter and then emits the field's own textChanged.
 */
#include "ui/controls/password_field.h"

#include "ui/theme/app_theme.h"
#include "ui/controls/form_field.h"
#include "ui/controls/icon_button.h"
#include "ui/theme/icon_font.h"

#include <QFontDatabase>
#include <QLineEdit>
#include <QVBoxLayout>

namespace {
constexpr qreal kTextSize = 14;
constexpr int kMaskSize = 16;
constexpr qreal kLetterSpacing = 1;
constexpr int kEyeSize = 20;
constexpr int kEyeButtonSize = 36;
constexpr char16_t kEyeOpen = Icons::kVisibility;
constexpr char16_t kEyeClosed = Icons::kVisibilityOff;

QFont fieldFont(bool shown)
{
    // The app's CJK faces draw "•" small on a full-width advance, so hidden characters become
    // tiny, far-apart dots; the system's Latin face has a bullet of the usual size and spacing.
    QFont font = currentTheme().font(kTextSize, QFont::Bold);
    if (!shown) {
        font.setFamilies({QFontDatabase::systemFont(QFontDatabase::GeneralFont).family()});
        font.setPixelSize(kMaskSize);
    }
    font.setLetterSpacing(QFont::AbsoluteSpacing, kLetterSpacing);
    return font;
}
} // namespace

PasswordField::PasswordField(const QString &label, QWidget *parent)
    : QWidget(parent), m_edit(new QLineEdit), m_eye(new IconButton(kEyeClosed, QString()))
{
    m_edit->setFrame(false);
    m_edit->setMaxLength(kMaxLength);
    // The style's own mask character differs between platforms; the field always shows "•".
    m_edit->setStyleSheet(QStringLiteral("QLineEdit { lineedit-password-character: 8226; }"));
    m_eye->setIconSize(kEyeSize);
    m_eye->setFixedSize(kEyeButtonSize, kEyeButtonSize);
    // Tapping the eye leaves the keyboard focus in the edit, so typing can go on after the switch.
    m_eye->setFocusPolicy(Qt::NoFocus);
    m_eye->setColor(Qt::gray);
    m_frame = new OutlinedField(m_edit, label, QStringLiteral("长度 8 - 64 位，需要包含字母和数字"), this);
    m_frame->addTrailing(m_eye);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(m_frame);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);

    connect(m_eye, &QAbstractButton::clicked, this, &PasswordField::togglePasswordShown);
    connect(m_edit, &QLineEdit::textChanged, this, [this](const QString &text) {
        m_frame->setCounterText(QStringLiteral("%1/%2").arg(text.size()).arg(kMaxLength));
        Q_EMIT textChanged(text);
    });
    // An empty new edit emits no textChanged, so the first count is written by hand.
    m_frame->setCounterText(QStringLiteral("0/%1").arg(kMaxLength));
    applyShown();
}

QString PasswordField::text() const
{
    return m_edit->text();
}

void PasswordField::setText(const QString &text)
{
    // A real change takes the same path as typing, counter and signal included; text beyond 64
    // characters is cut by the edit's limit.
    m_edit->setText(text);
}

void PasswordField::togglePasswordShown()
{
    m_shown = !m_shown;
    applyShown();
}

void PasswordField::applyShown()
{
    // Kept and restored at the end, so the cursor holds its place across the switch.
    const int cursor = m_edit->cursorPosition();
    m_edit->setEchoMode(m_shown ? QLineEdit::Normal : QLineEdit::Password);
    m_edit->setFont(fieldFont(m_shown));
    // Comes after setEchoMode, which adjusts the hints itself. While hidden, they ask input
    // methods not to show, store or predict the text.
    m_edit->setInputMethodHints(m_shown ? Qt::ImhNone : Qt::ImhHiddenText | Qt::ImhSensitiveData | Qt::ImhNoPredictiveText);
    m_edit->setCursorPosition(cursor);
    m_eye->setIcon(m_shown ? kEyeOpen : kEyeClosed);
}
