#pragma once

#include <QString>

// Web page mode: an article shown as its source page in the user's browser, and the reader
// script that every reader page host injects, read once at start-up.
namespace WebViewReader {

void open(const QString &link);
// Reads assets/reader/bundle.js; false (and logged) when it cannot be read.
bool ensureInitialized();
// Empty until ensureInitialized has read it.
const QString &readerScript();

} // namespace WebViewReader
