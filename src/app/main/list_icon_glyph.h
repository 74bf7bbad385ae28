#pragma once

#include "store/lists/list_metadata.h"

// The Material glyph drawn for a list's icon (IconFont::font).
char16_t listIconGlyph(ListIcon icon);
