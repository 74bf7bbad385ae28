#pragma once

#include <QColor>
#include <QWidget>

#include <functional>

class IconButton;
class IconButtonWithText;

// Collapses or restores a side panel on wide windows (an icon with a caption), and is a plain
// back arrow on narrow ones; both run the same action. The form follows the window's width.
class BackIconButton : public QWidget
{
    Q_OBJECT
public:
    BackIconButton(std::function<void()> action, bool expanded, const QColor &color, const QString &caption,
                   QWidget *parent = nullptr);

    void setExpanded(bool expanded);
    void setCaption(const QString &caption);
    bool isWideForm() const;
    QWidget *shownButton() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void refresh();

    std::function<void()> m_action;
    bool m_expanded;
    QColor m_color;
    QString m_caption;
    IconButtonWithText *m_wide;
    IconButton *m_narrow;
    QWidget *m_watchedWindow = nullptr;
};
