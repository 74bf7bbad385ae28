/*
 * Implements the node tree that the parser's documents are made of. A parent owns its children
 * through raw sibling links: insertBefore takes a node over from a unique_ptr, and takeFromParent
 * gives it back. Pointers returned by lookups and traversal do not own anything and die with the
 * node. Elements keep their attributes in a list that is searched in order.
 */
#include "html/html_dom.h"

#include <vector>

namespace Html {

// Does not detach the node from its parent, so a node still in a tree must go through remove(), or
// the parent and siblings keep pointers to it.
Node::~Node()
{
    // Descendants go from a flat work list, never recursively: a hostile page nested a
    // hundred thousand levels deep must not exhaust the stack.
    if (!m_firstChild)
        return;
    std::vector<Node *> pending;
    for (Node *child = m_firstChild; child; child = child->m_nextSibling)
        pending.push_back(child);
    m_firstChild = m_lastChild = nullptr;
    while (!pending.empty()) {
        Node *node = pending.back();
        pending.pop_back();
        for (Node *child = node->m_firstChild; child; child = child->m_nextSibling)
            pending.push_back(child);
        // Its children are already on the list, so clearing the links makes the destructor called
        // next return at once instead of descending.
        node->m_firstChild = node->m_lastChild = nullptr;
        delete node;
    }
}

Element *Node::asElement()
{
    // The cast relies on the stored type; any other kind of node gives null.
    return isElement() ? static_cast<Element *>(this) : nullptr;
}

const Element *Node::asElement() const
{
    return isElement() ? static_cast<const Element *>(this) : nullptr;
}

Text *Node::asText()
{
    return isText() ? static_cast<Text *>(this) : nullptr;
}

const Text *Node::asText() const
{
    return isText() ? static_cast<const Text *>(this) : nullptr;
}

const Document *Node::asDocument() const
{
    return m_type == NodeType::Document ? static_cast<const Document *>(this) : nullptr;
}

Element *Node::parentElement() const
{
    // Null for a detached node and also for the top element, whose parent is the document.
    return m_parent ? m_parent->asElement() : nullptr;
}

// A snapshot of the links, so a caller may move or remove nodes while going through it.
QList<Node *> Node::childNodes() const
{
    QList<Node *> nodes;
    for (Node *child = m_firstChild; child; child = child->m_nextSibling)
        nodes.append(child);
    return nodes;
}

Node *Node::appendChild(std::unique_ptr<Node> child)
{
    return insertBefore(std::move(child), nullptr);
}

Node *Node::insertBefore(std::unique_ptr<Node> child, Node *reference)
{
    Q_ASSERT(child && child.get() != this);
    Q_ASSERT(!reference || reference->m_parent == this);
    Q_ASSERT(!child->m_parent);
    // From here the tree owns the node. It must arrive detached: the checks above vanish in builds
    // without assertions, and a node linked in two places would corrupt both lists.
    Node *node = child.release();
    node->m_parent = this;
    if (reference) {
        // Putting B before C in the list A, C links B to C and to A, then A to B, and last C back
        // to B. C's old back link is read before it is overwritten.
        node->m_nextSibling = reference;
        node->m_previousSibling = reference->m_previousSibling;
        if (reference->m_previousSibling)
            reference->m_previousSibling->m_nextSibling = node;
        else
            m_firstChild = node;
        reference->m_previousSibling = node;
    } else {
        // No reference means append; m_lastChild spares a walk along the siblings.
        node->m_previousSibling = m_lastChild;
        if (m_lastChild)
            m_lastChild->m_nextSibling = node;
        else
            m_firstChild = node;
        m_lastChild = node;
    }
    return node;
}

std::unique_ptr<Node> Node::takeFromParent()
{
    // A node without a parent is already owned elsewhere, and a second unique_ptr to it would
    // delete it twice.
    if (!m_parent)
        return nullptr;
    unlink();
    return std::unique_ptr<Node>(this);
}

// Deletes the node with its whole subtree, so fetch any neighbour first. On a node without a
// parent it does nothing.
void Node::remove()
{
    takeFromParent().reset();
}

void Node::unlink()
{
    if (!m_parent)
        return;
    if (m_previousSibling)
        m_previousSibling->m_nextSibling = m_nextSibling;
    else
        m_parent->m_firstChild = m_nextSibling;
    if (m_nextSibling)
        m_nextSibling->m_previousSibling = m_previousSibling;
    else
        m_parent->m_lastChild = m_previousSibling;
    // Cleared last, since the lines above still need them. The node's own children stay attached,
    // so a subtree moves as one.
    m_parent = m_nextSibling = m_previousSibling = nullptr;
}

// Visits in document order, children before following siblings.
Node *Node::nextInTree(const Node *root) const
{
    if (m_firstChild)
        return m_firstChild;
    return nextInTreeSkippingChildren(root);
}

Node *Node::nextInTreeSkippingChildren(const Node *root) const
{
    // Climbs until some ancestor has a next sibling, but never looks at the siblings of root. With
    // root holding A and C, and A holding B, the walk goes from B up to A and on to C; from C it
    // reaches root and ends with null. A null root lets it run to the top of the tree.
    for (const Node *node = this; node && node != root; node = node->m_parent) {
        if (node->m_nextSibling)
            return node->m_nextSibling;
    }
    return nullptr;
}

Element::Element(QString tagName, Namespace ns)
    : Node(NodeType::Element), m_tagName(std::move(tagName)), m_ns(ns)
{
}

bool Element::hasAttribute(QStringView name) const
{
    for (const Attribute &attr : m_attributes) {
        if (attr.name == name)
            return true;
    }
    return false;
}

// A missing attribute and one with an empty value look the same here; hasAttribute tells them
// apart.
QString Element::attribute(QStringView name) const
{
    for (const Attribute &attr : m_attributes) {
        if (attr.name == name)
            return attr.value;
    }
    return {};
}

void Element::setAttribute(const QString &name, const QString &value)
{
    for (Attribute &attr : m_attributes) {
        // Replacing in place keeps names unique and leaves the attribute's position unchanged.
        if (attr.name == name) {
            attr.value = value;
            return;
        }
    }
    m_attributes.append({name, value});
}

void Element::removeAttribute(QStringView name)
{
    m_attributes.removeIf([name](const Attribute &attr) { return attr.name == name; });
}

void Element::removeAttributesIf(const std::function<bool(const Attribute &)> &shouldRemove)
{
    m_attributes.removeIf(shouldRemove);
}

bool Element::hasClass(QStringView className) const
{
    if (className.isEmpty())
        return false;
    const QString classes = attribute(u"class");
    const auto isSpace = [](QChar c) {
        return c == u' ' || c == u'\t' || c == u'\n' || c == u'\f' || c == u'\r';
    };
    qsizetype i = 0;
    while (i < classes.size()) {
        while (i < classes.size() && isSpace(classes.at(i)))
            ++i;
        const qsizetype start = i;
        while (i < classes.size() && !isSpace(classes.at(i)))
            ++i;
        // Compares whole words with case: in the class text "footnote note-box" the name note is
        // not found, while in "a note" it is. The test on start skips the empty piece after
        // trailing blanks.
        if (i > start && QStringView(classes).mid(start, i - start) == className)
            return true;
    }
    return false;
}

QList<Element *> Element::children() const
{
    QList<Element *> elements;
    for (Node *child = firstChild(); child; child = child->nextSibling()) {
        if (Element *element = child->asElement())
            elements.append(element);
    }
    return elements;
}

Element *Document::documentElement() const
{
    // Passes over comments and other nodes that may stand before the top element.
    for (Node *child = firstChild(); child; child = child->nextSibling()) {
        if (Element *element = child->asElement())
            return element;
    }
    return nullptr;
}

Element *Document::head() const
{
    Element *root = documentElement();
    if (!root || !root->isHtml(u"html"))
        return nullptr;
    for (Element *child : root->children()) {
        if (child->isHtml(u"head"))
            return child;
    }
    return nullptr;
}

Element *Document::body() const
{
    Element *root = documentElement();
    if (!root || !root->isHtml(u"html"))
        return nullptr;
    for (Element *child : root->children()) {
        // A frameset takes the place of the body in frame pages, so callers get it here too and
        // should not assume the tag is body.
        if (child->isHtml(u"body") || child->isHtml(u"frameset"))
            return child;
    }
    return nullptr;
}

} // namespace Html
