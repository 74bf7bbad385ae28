#include "ui/controls/verify_code_field.h"

#include "ui/theme/app_theme.h"
#include "ui/controls/countdown_ticker.h"
#include "ui/controls/form_field.h"
#include "ui/controls/text_button.h"
#include "ui/theme/app_theme.h"
#include "ui/controls/countdown_ticker.h"
#include "ui/controls/form_field.h"
#include "ui/controls/text_button.h"
#include "util/detached_task.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPointer>
#include <QValidator>

namespace {
constexpr int kGap = 30;
constexpr qreal kTextSize = 14;
constexpr qreal kLetterSpacing = 1.5;

// Keeps the ASCII digits of what is typed or pasted, so that a code pasted as "123 456"
// still fits, and drops the digits beyond the sixth from what was just put in.
class CodeValidator : public QValidator
{
public:
    explicit CodeValidator(QObject *parent) : QValidator(parent) {}

    State validate(QString &input, int &pos) const override
    {
        QString digits;
        int cursor = 0;
        for (qsizetype i = 0; i < input.size(); ++i) {
            if (input[i] < u'0' || input[i] > u'9')
                continue;
            digits.append(input[i]);
            if (i < pos)
                ++cursor;
        }
        // What was put in sits just before the cursor; the digits there are the newest.
        const int excess = int(digits.size()) - VerifyCodeField::kCodeLength;
        if (excess > 0) {
            const int from = qMax(0, cursor - excess);
            digits.remove(from, cursor - from);
            cursor = from;
            digits.truncate(VerifyCodeField::kCodeLength);
        }
        input = digits;
        pos = qMin(cursor, int(digits.size()));
        return Acceptable;
    }
};
} // namespace

VerifyCodeField::VerifyCodeField(SendAction sendAction, CountdownTicker *ticker, QWidget *parent)
    : QWidget(parent), m_sendAction(std::move(sendAction)), m_ticker(ticker ? ticker : new CountdownTicker), m_code(new QLineEdit),
      m_send(new TextButton(QString(), nullptr, TextButton::Kind::Outlined))
{
    m_ticker->setParent(this);
    QFont font = currentTheme().font(kTextSize, QFont::Bold);
    font.setLetterSpacing(QFont::AbsoluteSpacing, kLetterSpacing);
    m_code->setFont(font);
    m_code->setFrame(false);
    // The validator, not a maximum length, makes the cut: a maximum would cut a pasted
    // "123 456" before its blank is dropped. An input method may hold more while composing;
    // the cut comes when it commits.
    m_code->setValidator(new CodeValidator(m_code));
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
    if (m_sending || m_countdown > 0)
        return;
    m_countdown = kCountdownSeconds;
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
    if (!self)
        co_return;
    m_sending = false;
    if (!sent)
        m_countdown = 0;
    refreshButton();
}

void VerifyCodeField::tick()
{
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
    m_send->setEnabled(idle && !m_sending);
    m_send->updateGeometry();
}
