/*
 * Holds a wide and a narrow button in one row and shows one of them, chosen by the width of the
 * top-level window. refresh makes the choice; it runs at construction, on each show, when the
 * expanded state is set, and when the event filter on the window sees a resize. Both buttons run
 * the one action given to the constructor.
 */
#include "ui/controls/back_icon_button.h"

#include "ui/controls/icon_button.h"
#include "ui/controls/icon_button_with_text.h"
#include "ui/theme/icon_font.h"
#include "ui/theme/layout_geometry.h"

#include <QEvent>
#include <QHBoxLayout>

BackIconButton::BackIconButton(std::function<void()> action, bool expanded, const QColor &color, const QString &caption,
                               QWidget *parent)
    : QWidget(parent), m_action(std::move(action)), m_expanded(expanded), m_color(color), m_caption(caption)
{
    IconButtonWithText::Options options;
    options.color = color;
    // The parameter has already been moved into m_action, so the handlers must go through the
    // member.
    options.onPressed = [this] { m_action(); };
    m_wide = new IconButtonWithText(Icons::kFormatIndentDecrease, caption, options, this);
    // The desktop is never an iOS or macOS look: the straight arrow.
    m_narrow = new IconButton(Icons::kArrowBack, {}, this);
    m_narrow->setColor(color);
    connect(m_narrow, &QAbstractButton::clicked, this, [this] { m_action(); });
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(m_wide);
    row->addWidget(m_narrow);
    refresh();
}

void BackIconButton::setExpanded(bool expanded)
{
    m_expanded = expanded;
    refresh();
}

void BackIconButton::setCaption(const QString &caption)
{
    m_caption = caption;
    m_wide->setCaption(caption);
}

bool BackIconButton::isWideForm() const
{
    // Until the widget is placed in a window, window() is the widget itself, so the form chosen in
    // the constructor is provisional and showEvent settles it.
    return LayoutGeometry::isWideScreen(window()->width());
}

QWidget *BackIconButton::shownButton() const
{
    return isWideForm() ? static_cast<QWidget *>(m_wide) : m_narrow;
}

void BackIconButton::refresh()
{
    m_wide->setIcon(m_expanded ? Icons::kFormatIndentDecrease : Icons::kFormatIndentIncrease);
    const bool wide = isWideForm();
    m_wide->setVisible(wide);
    m_narrow->setVisible(!wide);
}

void BackIconButton::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // The widget may be shown in a different window than last time; the filter then moves along,
    // so that only the current window's resizes count.
    if (window() != m_watchedWindow) {
        if (m_watchedWindow)
            m_watchedWindow->removeEventFilter(this);
        m_watchedWindow = window();
        m_watchedWindow->installEventFilter(this);
    }
    refresh();
}

bool BackIconButton::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_watchedWindow && event->type() == QEvent::Resize)
        refresh();
    // The resize is only observed: the base class returns false, and the window still handles the
    // event itself.
    return QWidget::eventFilter(watched, event);
}
