/*
 * Helpers for tests that compare parsed HTML trees: one writes a document out as indented text,
 * the other checks the pointers between nodes. The dump follows nextInTree(), so it says nothing
 * about wrong back links; the link check covers parent, sibling and last-child pointers.
 */
#pragma once

#include "html/html_dom.h"

#include <QString>
#include <QStringList>

// One line per node, indented by depth, so two trees compare as texts and a failing
// comparison shows where they part.
inline QString dumpTree(const Html::Document &document)
{
    QStringList lines;
    if (document.doctype()) {
        const Html::Doctype &doctype = *document.doctype();
        lines.append(QStringLiteral("<!DOCTYPE %1 \"%2\" \"%3\">").arg(doctype.name, doctype.publicId, doctype.systemId));
    }
    for (const Html::Node *node = document.firstChild(); node; node = node->nextInTree(&document)) {
        int depth = 0;
        // Counts the ancestors below the document: a top-level html element has depth 0, and body
        // inside it has 1 and is indented by two blanks.
        for (const Html::Node *up = node->parent(); up != &document; up = up->parent())
            ++depth;
        QString line(depth * 2, u' ');
        switch (node->type()) {
        case Html::NodeType::Element: {
            const Html::Element *element = node->asElement();
            const char *ns = element->ns() == Html::Namespace::Svg ? "svg " : element->ns() == Html::Namespace::MathMl ? "math " : "";
            line += QStringLiteral("<") + QString::fromLatin1(ns) + element->tagName() + QStringLiteral(">");
            // Attributes are written in the order the element gives them, so the same attributes
            // in another order make the dumps differ.
            for (const Html::Attribute &attr : element->attributes())
                line += QStringLiteral(" ") + attr.name + QStringLiteral("=\"") + attr.value + QStringLiteral("\"");
            break;
        }
        case Html::NodeType::Text: {
            // Neighbouring texts (foster parenting makes them) are one text once serialised.
            if (node->previousSibling() && node->previousSibling()->isText())
                continue;
            QString data;
            for (const Html::Node *text = node; text && text->isText(); text = text->nextSibling())
                data += text->asText()->data();
            line += QStringLiteral("\"") + data + QStringLiteral("\"");
            break;
        }
        case Html::NodeType::Comment:
            line += QStringLiteral("<!-- ") + static_cast<const Html::Comment *>(node)->data() + QStringLiteral(" -->");
            break;
        case Html::NodeType::Document:
            break;
        }
        lines.append(line);
    }
    return lines.join(u'\n');
}

// Every child points back at its parent and its neighbours agree with each other.
inline bool linksAreConsistent(const Html::Node &root)
{
    // Walks root and everything below it. At each node, previous trails the child by one step and
    // starts as null, which the first child's previousSibling() must match.
    for (const Html::Node *node = &root; node; node = node->nextInTree(&root)) {
        const Html::Node *previous = nullptr;
        for (const Html::Node *child = node->firstChild(); child; child = child->nextSibling()) {
            if (child->parent() != node || child->previousSibling() != previous)
                return false;
            previous = child;
        }
        // After the loop previous is the last child reached, or null for a node without children,
        // where lastChild() must be null too.
        if (node->lastChild() != previous)
            return false;
    }
    return true;
}
