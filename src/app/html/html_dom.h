#pragma once

#include <QList>
#include <QString>
#include <QStringView>

#include <functional>
#include <memory>
#include <optional>

// Our own small mutable document model. gumbo fills it (html_parser.h), the serializer writes
// it back (html_serializer.h) and selectors find elements in it (html_selector.h).
namespace Html {

enum class NodeType { Document, Element, Text, Comment };
enum class Namespace { Html, Svg, MathMl };

class Element;
class Text;
class Comment;
class Document;

// A node owns its children. Nodes are moved between places as std::unique_ptr; a node that
// is in a tree is owned by its parent.
class Node
{
public:
    virtual ~Node();
    Node(const Node &) = delete;
    Node &operator=(const Node &) = delete;

    NodeType type() const { return m_type; }
    bool isElement() const { return m_type == NodeType::Element; }
    bool isText() const { return m_type == NodeType::Text; }
    Element *asElement();
    const Element *asElement() const;
    Text *asText();
    const Text *asText() const;
    const Document *asDocument() const;

    Node *parent() const { return m_parent; }
    Element *parentElement() const;
    Node *firstChild() const { return m_firstChild; }
    Node *lastChild() const { return m_lastChild; }
    Node *nextSibling() const { return m_nextSibling; }
    Node *previousSibling() const { return m_previousSibling; }
    bool hasChildNodes() const { return m_firstChild != nullptr; }
    QList<Node *> childNodes() const;

    // The child must be detached (a node in a tree is never held by a unique_ptr).
    Node *appendChild(std::unique_ptr<Node> child);
    // A null reference appends. The reference must be a child of this node.
    Node *insertBefore(std::unique_ptr<Node> child, Node *reference);
    // Detaches this node from its parent and hands it to the caller (null when it had none,
    // because then nobody else owns it either).
    std::unique_ptr<Node> takeFromParent();
    // Detaches and destroys this node with everything inside it.
    void remove();

    // The node after this one in document order, staying inside root's subtree.
    Node *nextInTree(const Node *root) const;
    // The same, but past this node's own descendants.
    Node *nextInTreeSkippingChildren(const Node *root) const;

    // Serialised by the HTML5 fragment rules (html_serializer.cpp).
    QString innerHtml() const;
    QString outerHtml() const;

protected:
    explicit Node(NodeType type) : m_type(type) {}

private:
    void unlink();

    NodeType m_type;
    Node *m_parent = nullptr;
    Node *m_firstChild = nullptr;
    Node *m_lastChild = nullptr;
    Node *m_nextSibling = nullptr;
    Node *m_previousSibling = nullptr;
};

struct Attribute
{
    // The qualified name as written in HTML: lower case, SVG's camel case where the parser
    // adjusts it ("viewBox"), with its prefix for foreign attributes ("xlink:href").
    QString name;
    QString value;

    bool operator==(const Attribute &) const = default;
};

class Element : public Node
{
public:
    explicit Element(QString tagName, Namespace ns = Namespace::Html);

    // Lower case for HTML elements, unknown ones included ("plmark"); SVG's camel case names
    // as the parser adjusts them ("foreignObject").
    const QString &tagName() const { return m_tagName; }
    Namespace ns() const { return m_ns; }
    // An HTML element with this (lower-case) name.
    bool isHtml(QStringView tagName) const { return m_ns == Namespace::Html && m_tagName == tagName; }

    const QList<Attribute> &attributes() const { return m_attributes; }
    bool hasAttribute(QStringView name) const;
    // The value; empty when there is no such attribute (hasAttribute tells the two apart).
    QString attribute(QStringView name) const;
    void setAttribute(const QString &name, const QString &value);
    void removeAttribute(QStringView name);
    void removeAttributesIf(const std::function<bool(const Attribute &)> &shouldRemove);

    QString id() const { return attribute(u"id"); }
    // Class names are the class attribute split at ASCII white space, compared exactly.
    bool hasClass(QStringView className) const;

    QList<Element *> children() const;

private:
    QString m_tagName;
    Namespace m_ns;
    QList<Attribute> m_attributes;
};

class CharacterData : public Node
{
public:
    const QString &data() const { return m_data; }
    void setData(QString data) { m_data = std::move(data); }

protected:
    CharacterData(NodeType type, QString data) : Node(type), m_data(std::move(data)) {}

private:
    QString m_data;
};

class Text : public CharacterData
{
public:
    explicit Text(QString data) : CharacterData(NodeType::Text, std::move(data)) {}
};

class Comment : public CharacterData
{
public:
    explicit Comment(QString data) : CharacterData(NodeType::Comment, std::move(data)) {}
};

struct Doctype
{
    QString name;
    QString publicId;
    QString systemId;
};

class Document : public Node
{
public:
    Document() : Node(NodeType::Document) {}

    const std::optional<Doctype> &doctype() const { return m_doctype; }
    void setDoctype(std::optional<Doctype> doctype) { m_doctype = std::move(doctype); }

    // The html element, or null.
    Element *documentElement() const;
    Element *head() const;
    // As the DOM has it: the body or frameset child of the html element, or null.
    Element *body() const;

private:
    std::optional<Doctype> m_doctype;
};

} // namespace Html
