#pragma once

#include <QMargins>
#include <QPointer>
#include <QTimer>
#include <QWidget>

// How many links are being extracted in the background: a thin spinner with the count over
// it, or the placeholder (or nothing) while none is.
class ExtractingIndicator : public QWidget
{
public:
    explicit ExtractingIndicator(QWidget *placeholder = nullptr, QMargins padding = {}, QWidget *parent = nullptr);

    int count() const { return m_count; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void refresh();

    QPointer<QWidget> m_placeholder;
    QMargins m_padding;
    int m_count = 0;
    int m_angle = 0;
    QTimer m_spin;
};
