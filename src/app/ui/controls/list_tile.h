#pragma once

#include <QAbstractButton>
#include <QWidget>

#include <functional>

class QLabel;

// A row of a settings or source list: an optional leading icon, a title, an optional subtitle
// (text or a widget of its own) and an optional trailing widget. Tapping it runs its action.
class ListTile : public QWidget
{
    Q_OBJECT
public:
    struct Options
    {
        char16_t leadingIcon = 0; // 0: none
        QWidget *leading = nullptr; // used instead of `leadingIcon`; the tile owns it
        QString title;
        QString subtitle;
        QWidget *subtitleWidget = nullptr; // used instead of `subtitle`; the tile owns it
        QWidget *trailing = nullptr;       // the tile owns it
        std::function<void()> onTap;       // none: the row does nothing when tapped
        qreal titleSize = 15;
        int titleWeight = QFont::DemiBold;
        qreal subtitleSize = 13;
    };

    explicit ListTile(Options options, QWidget *parent = nullptr);

    QString title() const;
    QLabel *titleLabel() const { return m_title; }
    QLabel *subtitleLabel() const { return m_subtitle; }
    QWidget *subtitleWidget() const { return m_subtitleWidget; }
    QWidget *trailing() const { return m_options.trailing; }
    void tap();

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void applyTheme();

    Options m_options;
    QLabel *m_title;
    QLabel *m_subtitle = nullptr;
    QWidget *m_subtitleWidget = nullptr;
    bool m_pressed = false;
};

// The square check box of checkbox rows, drawn in the theme's primary colour.
class CheckMark : public QAbstractButton
{
    Q_OBJECT
public:
    explicit CheckMark(bool checked, QWidget *parent = nullptr);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
};

// A row whose trailing check box shows `checked`; a tap on the row or on the box hands the
// flipped value to `onChanged`.
ListTile *checkboxListTile(const QString &title, const QString &subtitle, bool checked, std::function<void(bool)> onChanged);
// The same with the row's own look (title, subtitle, sizes); its trailing widget and tap are the box's.
ListTile *checkboxListTile(ListTile::Options options, bool checked, std::function<void(bool)> onChanged);

// A one-pixel line in the divider colour between rows.
QWidget *thinDivider();
