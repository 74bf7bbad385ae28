#include "ui/theme/ui_version.h"

#include <optional>
#include <stdexcept>

namespace {
std::optional<bool> g_useResponsiveUI;
}

void resolveUIVersion()
{
    // A second call (a second session open) keeps the value instead of failing.
    if (!g_useResponsiveUI)
        g_useResponsiveUI = true;
}

bool isUIVersionResolved()
{
    return g_useResponsiveUI.has_value();
}

bool useResponsiveUI()
{
    if (!g_useResponsiveUI)
        throw std::logic_error("useResponsiveUI read before resolveUIVersion");
    return *g_useResponsiveUI;
}
