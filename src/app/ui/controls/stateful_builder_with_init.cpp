#include "ui/controls/stateful_builder_with_init.h"

#include <QVBoxLayout>

StatefulBuilderWithInit::StatefulBuilderWithInit(Builder builder, StartHook startHook, QWidget *parent)
    : QWidget(parent), m_builder(std::move(builder)), m_startHook(std::move(startHook))
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    // Being built is this view's entry into the screen: the hook comes first, once.
    m_started = true;
    if (m_startHook)
        m_startHook(this);
    rebuild();
}

void StatefulBuilderWithInit::setState(const std::function<void()> &change)
{
    change();
    rebuild();
}

void StatefulBuilderWithInit::rebuild()
{
    QWidget *next = m_builder(this, [this](const std::function<void()> &change) { setState(change); });
    if (m_built) {
        layout()->replaceWidget(m_built, next);
        // Later: the change may come from inside the old build.
        m_built->hide();
        m_built->setParent(nullptr);
        m_built->deleteLater();
    } else {
        layout()->addWidget(next);
    }
    m_built = next;
    next->show();
}
