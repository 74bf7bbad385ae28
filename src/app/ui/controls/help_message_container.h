#pragma once

#include <QMargins>
#include <QWidget>

// A box for help texts: the child inside the padding, on the primary colour at alpha 20 with
// corners of radius 8, the whole kept inside the margin.
class HelpMessageContainer : public QWidget
{
    Q_OBJECT
public:
    HelpMessageContainer(QWidget *child, QMargins margin, QMargins padding, QWidget *parent = nullptr);

    QColor backgroundColor() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QMargins m_margin;
};
