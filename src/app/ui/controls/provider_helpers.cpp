#include "ui/controls/provider_helpers.h"

#include <QVBoxLayout>

ProviderScope::ProviderScope(Build build, QWidget *child, QWidget *parent)
    : QWidget(parent), m_build(std::move(build)), m_child(child)
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    if (child) {
        child->setParent(this);
        child->hide();
    }
    rebuild();
}

void ProviderScope::rebuild()
{
    // The steady child must survive the old build's deletion.
    if (m_child && m_child->parentWidget() != this)
        m_child->setParent(this);
    QWidget *next = m_build(this, m_child);
    ++m_buildCount;
    if (m_built) {
        layout()->replaceWidget(m_built, next);
        // Later: the store may be notifying from inside the old build (a switch that was
        // just toggled).
        m_built->hide();
        m_built->deleteLater();
    } else {
        layout()->addWidget(next);
    }
    m_built = next;
    next->show();
}
