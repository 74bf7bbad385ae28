/*
 * Builds the drop shadow effect afresh on each call, so it carries the primary colour current at
 * that moment.
 */
#include "ui/controls/up_side_shadow.h"

#include "ui/theme/app_theme.h"

#include <QGraphicsDropShadowEffect>

namespace {
constexpr int kShadowAlpha = 80;
}

QGraphicsEffect *withUpSideShadow()
{
    auto *shadow = new QGraphicsDropShadowEffect;
    shadow->setOffset(0, 1);
    shadow->setBlurRadius(3);
    shadow->setColor(withAlpha(currentTheme().scheme.primary, kShadowAlpha));
    return shadow;
}
