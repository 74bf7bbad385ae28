#include "html/html_parser.h"

#include <gumbo.h>

#include <cstdlib>
#include <cstddef>
#include <utility>
#include <vector>

namespace Html {
namespace {

// gumbo frees its output recursively, which a deeply nested page turns into a stack
// overflow, so gumbo_destroy_output is never called. Everything gumbo allocates comes from
// this arena instead and goes with it in one sweep; gumbo's own frees are ignored, which
// costs little because it allocates barely more than it keeps (9 MB for 7 MB on a 1 MB page).
class GumboArena
{
public:
    GumboArena() = default;
    ~GumboArena()
    {
        for (void *chunk : m_chunks)
            std::free(chunk);
    }
    GumboArena(const GumboArena &) = delete;
    GumboArena &operator=(const GumboArena &) = delete;

    static void *allocate(void *userdata, size_t size) { return static_cast<GumboArena *>(userdata)->take(size); }
    static void deallocate(void *, void *) {}

private:
    static constexpr size_t kChunkSize = 256 * 1024;
    static constexpr size_t kAlignment = alignof(std::max_align_t);

    void *take(size_t size)
    {
        size = (size + kAlignment - 1) & ~(kAlignment - 1);
        if (size > kChunkSize / 4)
            return newChunk(size);
        if (size > m_left) {
            m_cursor = static_cast<char *>(newChunk(kChunkSize));
            m_left = m_cursor ? kChunkSize : 0;
            if (!m_cursor)
                return nullptr;
        }
        void *block = m_cursor;
        m_cursor += size;
        m_left -= size;
        return block;
    }

    void *newChunk(size_t size)
    {
        void *chunk = std::malloc(size ? size : 1);
        if (chunk)
            m_chunks.push_back(chunk);
        return chunk;
    }

    std::vector<void *> m_chunks;
    char *m_cursor = nullptr;
    size_t m_left = 0;
};

QString fromUtf8Span(const char *data, size_t length)
{
    return QString::fromUtf8(data, qsizetype(length));
}

QString fromCString(const char *text)
{
    return text ? QString::fromUtf8(text) : QString();
}

Namespace toNamespace(GumboNamespaceEnum ns)
{
    switch (ns) {
    case GUMBO_NAMESPACE_SVG:
        return Namespace::Svg;
    case GUMBO_NAMESPACE_MATHML:
        return Namespace::MathMl;
    case GUMBO_NAMESPACE_HTML:
        break;
    }
    return Namespace::Html;
}

bool isTagNameEnd(char c)
{
    return c == '\t' || c == '\n' || c == '\f' || c == '\r' || c == ' ' || c == '/' || c == '>';
}

// The name as it stands in the source: gumbo's original text of a start tag may begin with
// a tag it ignored, as in "</><f>", so the name is the one after the first "<" and a letter.
GumboStringPiece writtenTagName(const GumboStringPiece &original)
{
    for (size_t i = 0; i + 1 < original.length; ++i) {
        const char next = original.data[i + 1];
        if (original.data[i] != '<' || !((next >= 'a' && next <= 'z') || (next >= 'A' && next <= 'Z')))
            continue;
        size_t end = i + 1;
        while (end < original.length && !isTagNameEnd(original.data[end]))
            ++end;
        return GumboStringPiece{original.data + i + 1, end - i - 1};
    }
    return GumboStringPiece{nullptr, 0};
}

// Known tags come from gumbo's table; unknown ones (our "plmark") only exist in the source
// text, so the name is cut from there and lower-cased as the tokenizer would.
QString tagNameOf(const GumboElement &element)
{
    GumboStringPiece original = writtenTagName(element.original_tag);
    if (element.tag_namespace == GUMBO_NAMESPACE_SVG && original.length > 0) {
        if (const char *adjusted = gumbo_normalize_svg_tagname(&original))
            return QString::fromLatin1(adjusted);
    }
    if (element.tag != GUMBO_TAG_UNKNOWN)
        return QString::fromLatin1(gumbo_normalized_tagname(element.tag));
    if (original.length == 0)
        return QStringLiteral("unknown");
    QString name = fromUtf8Span(original.data, original.length);
    for (QChar &c : name) {
        if (c >= u'A' && c <= u'Z')
            c = QChar(c.unicode() + (u'a' - u'A'));
    }
    return name;
}

QString attributeNameOf(const GumboAttribute &attr)
{
    const QString local = fromCString(attr.name);
    switch (attr.attr_namespace) {
    case GUMBO_ATTR_NAMESPACE_XLINK:
        return QStringLiteral("xlink:") + local;
    case GUMBO_ATTR_NAMESPACE_XML:
        return QStringLiteral("xml:") + local;
    case GUMBO_ATTR_NAMESPACE_XMLNS:
        return local == u"xmlns" ? local : QStringLiteral("xmlns:") + local;
    case GUMBO_ATTR_NAMESPACE_NONE:
        break;
    }
    return local;
}

std::unique_ptr<Element> makeElement(const GumboElement &source)
{
    auto element = std::make_unique<Element>(tagNameOf(source), toNamespace(source.tag_namespace));
    for (unsigned i = 0; i < source.attributes.length; ++i) {
        const auto *attr = static_cast<const GumboAttribute *>(source.attributes.data[i]);
        const QString name = attributeNameOf(*attr);
        // The tokenizer already drops repeated names; this keeps the rule ours as well.
        if (!element->hasAttribute(name))
            element->setAttribute(name, fromCString(attr->value));
    }
    return element;
}

std::unique_ptr<Node> makeNode(const GumboNode &source)
{
    switch (source.type) {
    case GUMBO_NODE_ELEMENT:
    case GUMBO_NODE_TEMPLATE:
        return makeElement(source.v.element);
    case GUMBO_NODE_TEXT:
    case GUMBO_NODE_CDATA:
    case GUMBO_NODE_WHITESPACE:
        return std::make_unique<Text>(fromCString(source.v.text.text));
    case GUMBO_NODE_COMMENT:
        return std::make_unique<Comment>(fromCString(source.v.text.text));
    case GUMBO_NODE_DOCUMENT:
        break;
    }
    return nullptr;
}

const GumboVector *childrenOf(const GumboNode &node)
{
    switch (node.type) {
    case GUMBO_NODE_DOCUMENT:
        return &node.v.document.children;
    case GUMBO_NODE_ELEMENT:
    case GUMBO_NODE_TEMPLATE:
        return &node.v.element.children;
    default:
        return nullptr;
    }
}

// Copies gumbo's tree with an explicit work list, for the same reason as GumboArena.
void copyChildren(const GumboNode &sourceRoot, Node &targetRoot)
{
    std::vector<std::pair<const GumboNode *, Node *>> pending{{&sourceRoot, &targetRoot}};
    while (!pending.empty()) {
        auto [source, target] = pending.back();
        pending.pop_back();
        const GumboVector *children = childrenOf(*source);
        if (!children)
            continue;
        for (unsigned i = 0; i < children->length; ++i) {
            const auto *child = static_cast<const GumboNode *>(children->data[i]);
            std::unique_ptr<Node> copy = makeNode(*child);
            if (!copy)
                continue;
            Node *placed = target->appendChild(std::move(copy));
            pending.emplace_back(child, placed);
        }
    }
}

} // namespace

std::unique_ptr<Document> parseUtf8(QByteArrayView utf8)
{
    GumboArena arena;
    GumboOptions options = kGumboDefaultOptions;
    options.allocator = &GumboArena::allocate;
    options.deallocator = &GumboArena::deallocate;
    options.userdata = &arena;
    // Each recorded error copies the stack of open elements; on deep pages that is
    // quadratic memory for reports nobody reads.
    options.max_errors = 0;
    const GumboOutput *output = gumbo_parse_with_options(&options, utf8.data(), size_t(utf8.size()));

    auto document = std::make_unique<Document>();
    if (!output || !output->document)
        return document;
    const GumboDocument &source = output->document->v.document;
    if (source.has_doctype) {
        document->setDoctype(Doctype{fromCString(source.name), fromCString(source.public_identifier),
                                     fromCString(source.system_identifier)});
    }
    copyChildren(*output->document, *document);
    return document;
}

std::unique_ptr<Document> parse(const QString &html)
{
    const QByteArray utf8 = html.toUtf8();
    return parseUtf8(utf8);
}

} // namespace Html
