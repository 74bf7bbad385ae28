/*
 * Wraps a child widget and calls a listener whenever an animation's value changes, with one
 * connection that attach() renews.
 */
#include "ui/controls/listen_listenable.h"

#include <QVBoxLayout>
#include <QVariantAnimation>

ListenListenable::ListenListenable(QWidget *child, QVariantAnimation *value, std::function<void()> listener, QWidget *parent)
    : QWidget(parent), m_child(child), m_value(value), m_listener(std::move(listener))
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(child);
    attach();
}

ListenListenable::~ListenListenable()
{
    disconnect(m_connection);
}

void ListenListenable::setValue(QVariantAnimation *value)
{
    m_value = value;
    attach();
}

void ListenListenable::setListener(std::function<void()> listener)
{
    m_listener = std::move(listener);
    attach();
}

void ListenListenable::attach()
{
    // Dropped before the check, so a null animation or an empty listener ends the old subscription
    // instead of leaving it running.
    disconnect(m_connection);
    if (!m_value || !m_listener)
        return;
    m_connection = connect(m_value, &QVariantAnimation::valueChanged, this, [this] { m_listener(); });
}
