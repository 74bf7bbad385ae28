#pragma once

#include "ui/navigation/route.h"

#include <functional>
#include <optional>

class QVariantAnimation;

using PageBuilder = std::function<QWidget *(QWidget *context)>;

struct PeltoPageRouteOptions
{
    bool barrierDismissible = false; // a click beside a responsive card closes the page
    bool fullscreenDialog = false;
    bool responsive = false;         // windows at least 500 wide show the page as a centred card
};

// The route of every pushed page: fades upwards in the settings' animation duration; a
// responsive page becomes a card with 24-pixel corners over the dimmed page below, which
// glides to its new place in 180 ms when the window changes size.
class PeltoPageRoute : public Route
{
    Q_OBJECT
public:
    explicit PeltoPageRoute(const PageBuilder &builder, PeltoPageRouteOptions options = {});

    bool isResponsive() const;
    bool isFullscreenDialog() const { return m_options.fullscreenDialog; }
    bool showsCard() const;
    QWidget *pageContent() const { return m_content; }

protected:
    QRect restingPageGeometry() const override;
    void navigatorResized(QSize oldSize, QSize newSize) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    QRect targetGeometry(QSize area) const;
    void updateCorners();

    PeltoPageRouteOptions m_options;
    QWidget *m_content;
    QVariantAnimation *m_move = nullptr;
    std::optional<QRect> m_movingGeometry;
};
