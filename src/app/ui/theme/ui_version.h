#pragma once

// The process-wide responsive-layout flag. Start-up resolves it once, before the first theme
// or page is built; every screen then takes its responsive form.
void resolveUIVersion();
bool isUIVersionResolved();
// Reading the flag before it was resolved is a programming fault: throws std::logic_error.
bool useResponsiveUI();
