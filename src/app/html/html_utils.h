#pragma once

#include <QString>

#include <functional>

class QUrl;

namespace Html {
class Node;
class Selector;
} // namespace Html

// The plain text the speech player reads: text nodes trimmed and without "·", pictures by
// their alt text, line breaks for br, hr and block elements. Script, style, noscript,
// template and svg say nothing. Empty when the document has no body; not trimmed.
QString extracTextForTTS(const QString &html);

// Replaces every element that the selector matches by its children and returns the inner
// HTML of the body. An invalid selector matches nothing (and is logged).
QString unwrapNodes(const QString &selector, const QString &html);
QString unwrapNodes(const Html::Selector &selector, const QString &html);
// The form for values from outside, such as a highlight id from a synchronised row: the
// value is compared, never read as selector text.
QString unwrapNodesWithAttribute(const QString &tagName, const QString &attribute, const QString &value,
                                 const QString &html);
// Puts the node's children, in order, where the node was; a node without children is removed.
// The node is destroyed either way.
void unwrapNode(Html::Node &node);

enum class LaunchMode {
    PlatformDefault,
    // Help pages: always the user's browser, never a view inside the app.
    ExternalApplication,
};

// Hands the link to the URL opener (the system's handler unless replaced); text that is not a
// URL does nothing. When nothing can open it (no browser, no mail program), an error toast
// says so, with the link.
void launchURL(const QString &url, LaunchMode mode = LaunchMode::PlatformDefault);

// Every link the app opens outside itself goes through this one opener, so tests can stand in
// for the browser and see the addresses. It answers whether the link was handed over. An empty
// opener restores the system's handler.
using UrlOpener = std::function<bool(const QUrl &url, LaunchMode mode)>;
void setUrlOpener(UrlOpener opener);
