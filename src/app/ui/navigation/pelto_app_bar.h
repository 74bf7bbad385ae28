#pragma once

#include <QWidget>

class QHBoxLayout;

// The bar on top of a pushed page: leading button (or the back arrow when asked), a bold
// centred title and trailing actions, 56 pixels high on the theme's surface.
class PeltoAppBar : public QWidget
{
    Q_OBJECT
public:
    struct Options
    {
        QString title;
        QWidget *trailing = nullptr;
        QWidget *leading = nullptr;
        bool automaticallyImplyLeading = false; // the back arrow when no leading button is given
    };

    explicit PeltoAppBar(Options options, QWidget *parent = nullptr);

    QWidget *leading() const { return m_leading; }
    QString title() const { return m_title; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_title;
    QWidget *m_leading = nullptr;
    QWidget *m_trailing = nullptr;
};
