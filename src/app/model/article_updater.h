#pragma once

#include "model/article.h"

#include <functional>

// Repeats a database write on an article held in memory. Applying it twice equals applying
// it once; it touches only the fields of its write. An empty function means no row changed.
using ArticleUpdater = std::function<void(Article &)>;
