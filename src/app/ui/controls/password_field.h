#pragma once

#include <QWidget>

class IconButton;
class OutlinedField;
class QLineEdit;

// The password field of the account pages: one bold line of at most 64 characters with its
// counter and the rule as help line, hidden behind "•" until the eye at its end is tapped.
// It checks nothing itself; the page enforces the rule.
class PasswordField : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kMaxLength = 64;

    explicit PasswordField(const QString &label, QWidget *parent = nullptr);

    QString text() const;
    void setText(const QString &text);
    QLineEdit *lineEdit() const { return m_edit; }
    IconButton *eyeButton() const { return m_eye; }
    OutlinedField *frame() const { return m_frame; }
    bool isPasswordShown() const { return m_shown; }
    void togglePasswordShown();

Q_SIGNALS:
    void textChanged(const QString &text);

private:
    void applyShown();

    QLineEdit *m_edit;
    IconButton *m_eye;
    OutlinedField *m_frame;
    bool m_shown = false;
};
