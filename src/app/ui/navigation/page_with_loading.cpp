/*
 * Sizes its children to the full page by hand, without a layout, and ties the loading state to the
 * enclosing route through a pop veto.
 */
#include "ui/navigation/page_with_loading.h"

#include "ui/controls/loading_indicator.h"
#include "ui/navigation/route.h"

PageWithLoading::PageWithLoading(QList<QWidget *> children, bool loading, bool ignoreBackNavigation, QWidget *parent)
    : QWidget(parent), m_children(std::move(children)), m_ignoreBack(ignoreBackNavigation)
{
    for (QWidget *child : m_children)
        child->setParent(this);
    setLoading(loading);
}

void PageWithLoading::setLoading(bool loading)
{
    m_loading = loading;
    // The layer is created at the first loading state and afterwards only shown or hidden.
    if (loading && !m_overlay)
        m_overlay = positionedLoadingIndicator(this);
    if (m_overlay) {
        m_overlay->setVisible(loading);
        m_overlay->raise();
    }
}

bool PageWithLoading::allowsBack() const
{
    return m_ignoreBack || !m_loading;
}

void PageWithLoading::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    for (QWidget *child : std::as_const(m_children))
        child->setGeometry(rect());
}

void PageWithLoading::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (m_vetoRegistered || m_ignoreBack)
        return;
    // The route is looked up on show, once the page sits inside one. One registration is enough
    // because the veto reads m_loading at each call.
    if (Route *route = Route::of(this)) {
        m_vetoRegistered = true;
        route->addPopVeto(this, [this] { return allowsBack(); });
    }
}
