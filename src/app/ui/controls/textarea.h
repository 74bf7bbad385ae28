#pragma once

#include <QWidget>

#include <optional>
#include <utility>

class OutlinedField;
class QLineEdit;
class QPlainTextEdit;

// The text field of option pages: an outlined box of `lines` lines of text at size 14 (one
// line gives a single-line editor, more a scrolling multi-line one), with label, hint and
// help line; with a maximum length, input beyond it is refused and "used/allowed" is shown.
// It takes the keyboard focus when first shown, unless another text field already has it.
class Textarea : public QWidget
{
    Q_OBJECT
public:
    struct Options
    {
        int lines = 1;
        bool expands = false; // multi-line only: the field takes all the height it is given
        qreal fontSize = 14;
        std::optional<int> maxLength;
        QString hint;
        QString label;
        QString helpLine;
    };

    explicit Textarea(Options options, QWidget *parent = nullptr);

    QString text() const;
    void setText(const QString &text);
    // The editor: a QLineEdit for one line, else a QPlainTextEdit.
    QWidget *editor() const;
    QLineEdit *lineEdit() const { return m_line; }
    QPlainTextEdit *plainTextEdit() const { return m_plain; }
    OutlinedField *frame() const { return m_frame; }

Q_SIGNALS:
    void textChanged(const QString &text);

protected:
    void showEvent(QShowEvent *event) override;

private:
    void onEdited();
    // The document is changed only once its change has been reported, never inside it.
    void refuseBeyondMaximum();
    void updateCounter();

    Options m_options;
    QLineEdit *m_line = nullptr;
    QPlainTextEdit *m_plain = nullptr;
    OutlinedField *m_frame;
    bool m_shownOnce = false;
    bool m_trimming = false;
    std::pair<int, int> m_lastChange; // position and length of the latest insertion
};

// The single-line form of the same field, as the option pages name it.
using TextInput = Textarea;
