#pragma once

// How the items of a category or tag filter combine: every one (AND) or any one (OR).
enum class ArrayMatch { All = 0, Any = 1 };
