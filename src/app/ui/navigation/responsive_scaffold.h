#pragma once

#include <QWidget>

// A page frame with an app bar whose body keeps a readable width: full width up to 500, a
// centred 500-wide column beyond.
class ResponsiveScaffold : public QWidget
{
    Q_OBJECT
public:
    ResponsiveScaffold(QWidget *appBar, QWidget *body, QWidget *parent = nullptr);

    QWidget *body() const { return m_body; }
    QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    QWidget *m_appBar;
    QWidget *m_body;
};
