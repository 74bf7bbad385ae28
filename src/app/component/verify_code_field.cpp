/*
 * Combines a code input with a button that requests a code and then counts down before it can be
 * pressed again. A press starts the countdown and the request together; the ticker lowers the
 * count, and a failed request resets it. The button is usable just when the count is 0 and no
 * request is running, and refreshButton() has to follow each change of these two.
 */
#include "component/verify_code_field.h"

#include "component/app_theme.h"
#include "component/countdown_ticker.h"
#include "component/form_field.h"
#include "component/text_button.h"
#include "util/detached_task.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPointer>

namespace {
constexpr int kGap = 30;
constexpr qreal kTextSize = 14;
constexpr qreal kLetterSpacing = 1.5;
} // namespace

VerifyCodeField::VerifyCodeField(SendAction sendAction, CountdownTicker *ticker, QWidget *parent)
    : QWidget(parent), m_sendAction(std::move(sendAction)), m_ticker(ticker ? ticker : new CountdownTicker), m_code(new QLineEdit),
      m_send(new TextButton(QString(), nullptr, TextButton::Kind::Outlined))
{
    // The field takes ownership, also of a ticker handed in by the caller.
    m_ticker->setParent(this);
    QFont font = currentTheme().font(kTextSize, QFont::Bold);
    font.setLetterSpacing(QFont::AbsoluteSpacing, kLetterSpacing);
    m_code->setFont(font);
    m_code->setFrame(false);
    // An input method may hold more while composing; the cut comes when it commits.
    m_code->setMaxLength(kCodeLength);
    // A hint for the on-screen keyboard, not a check: other characters can still be entered.
    m_code->setInputMethodHints(Qt::ImhDigitsOnly);
    m_frame = new OutlinedField(m_code, QStringLiteral("验证码"), QString(), this);

    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(kGap);
    row->addWidget(m_frame, 1);
    row->addWidget(m_send, 0, Qt::AlignVCenter);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);

    connect(m_send, &QAbstractButton::clicked, this, &VerifyCodeField::press);
    connect(m_ticker, &CountdownTicker::tick, this, &VerifyCodeField::tick);
    refreshButton();
}

QString VerifyCodeField::text() const
{
    return m_code->text();
}

void VerifyCodeField::press()
{
    // Guards the request itself, apart from the disabled look of the button.
    if (m_sending || m_countdown > 0)
        return;
    m_countdown = kCountdownSeconds;
    // Set before send() starts, so a second press during the request finds the field busy.
    m_sending = true;
    refreshButton();
    // The field's one ticker, restarted: a press never adds a second timer.
    m_ticker->start();
    detachTask(send(), QStringLiteral("verification code"));
}

Task<> VerifyCodeField::send()
{
    QPointer<VerifyCodeField> self(this);
    bool sent = false;
    try {
        sent = co_await m_sendAction();
    } catch (...) {
        sent = false; // the page tells the user; here it only gives the button back
    }
    // The field may have been destroyed while the request was awaited; its members must not be
    // touched then.
    if (!self)
        co_return;
    m_sending = false;
    // A failure allows another try at once. The ticker still runs and stops itself at its next
    // tick.
    if (!sent)
        m_countdown = 0;
    refreshButton();
}

void VerifyCodeField::tick()
{
    // From 2 the ticks give 1, then 0, and the third stops the ticker.
    if (m_countdown > 0)
        --m_countdown;
    else
        m_ticker->stop();
    refreshButton();
}

void VerifyCodeField::refreshButton()
{
    const bool idle = m_countdown == 0;
    m_send->setText(idle ? QStringLiteral("发送验证码") : QStringLiteral("重新发送(%1)").arg(m_countdown));
    // A request outlasting the countdown shows the idle text but keeps the button disabled until
    // it ends.
    m_send->setEnabled(idle && !m_sending);
    m_send->updateGeometry();
}
