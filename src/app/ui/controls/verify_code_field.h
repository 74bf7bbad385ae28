#pragma once

#include "util/task.h"

#include <QWidget>

#include <functional>

class CountdownTicker;
class OutlinedField;
class QLineEdit;
class TextButton;

// The code row of the account pages: a six-digit code field and the button that asks the
// service to send a code, then counts down 59 s before it may be pressed again. A failed
// send gives the button back at once; while a send is still awaited the button stays
// disabled even when the countdown has run out.
class VerifyCodeField : public QWidget
{
    Q_OBJECT
public:
    // Asks the service to send a code; true when it did.
    using SendAction = std::function<Task<bool>()>;

    static constexpr int kCodeLength = 6;
    static constexpr int kCountdownSeconds = 59;

    // The field takes ownership of the ticker; none gives it a real one-second timer.
    VerifyCodeField(SendAction sendAction, CountdownTicker *ticker = nullptr, QWidget *parent = nullptr);

    QString text() const;
    QLineEdit *lineEdit() const { return m_code; }
    TextButton *sendButton() const { return m_send; }
    int countdown() const { return m_countdown; }
    bool isSending() const { return m_sending; }

private:
    void press();
    Task<> send();
    void tick();
    void refreshButton();

    SendAction m_sendAction;
    CountdownTicker *m_ticker;
    QLineEdit *m_code;
    OutlinedField *m_frame;
    TextButton *m_send;
    int m_countdown = 0;
    bool m_sending = false;
};
