#pragma once

#include <QWidget>

class QHBoxLayout;
class QLabel;

// The outlined box every form field is drawn in: corners of radius 4, the label sitting in a
// gap of the top edge, 8 pixels around the editor, and under the box an optional help line
// with an optional counter at its right.
class OutlinedField : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kCornerRadius = 4;
    static constexpr int kInnerPadding = 8;
    static constexpr qreal kLabelSize = 13;
    static constexpr qreal kHelpSize = 12;

    OutlinedField(QWidget *editor, const QString &label, const QString &helpLine, QWidget *parent = nullptr);

    QWidget *editor() const { return m_editor; }
    QString label() const { return m_label; }
    QString helpLine() const;
    // Empty hides the counter.
    void setCounterText(const QString &text);
    QString counterText() const;
    // Placed at the end of the box, after the editor; the field takes ownership.
    void addTrailing(QWidget *widget);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void applyTheme();
    int labelHeight() const;
    QRectF outlineRect() const;

    QWidget *m_editor;
    QString m_label;
    QHBoxLayout *m_box;
    QLabel *m_help;
    QLabel *m_counter;
};

// The field with 12 pixels of space above and below it, for stacking fields in a form.
QWidget *fieldPadding(QWidget *field);
