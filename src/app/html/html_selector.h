#pragma once

#include "html/html_dom.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <optional>

namespace Html {

// The CSS selectors the app needs: type and "*", "#id", ".class", "[attr]", "[attr=v]" with
// the value quoted or bare, descendant (blank) and child (">") combinators, and lists ("a, b").
// Type and attribute names match without regard to ASCII case; ids, classes and values exactly.
class Selector
{
public:
    // Null, with a reason in errorMessage, for text outside that grammar.
    static std::optional<Selector> parse(QStringView text, QString *errorMessage = nullptr);
    // tag[attribute="value"] built directly, so a value from outside (a highlight id from a
    // synchronised row) is only ever compared, never read as selector text.
    static Selector elementWithAttribute(const QString &tagName, const QString &attribute, const QString &value);

    bool matches(const Element &element) const;
    // The matching elements below root (root itself excluded), in document order.
    QList<Element *> selectAll(const Node &root) const;
    Element *selectFirst(const Node &root) const;

private:
    struct AttributeTest
    {
        QString name;
        std::optional<QString> value;
    };
    struct Compound
    {
        QString tagName; // empty for any element
        QStringList ids;
        QStringList classes;
        QList<AttributeTest> attributes;
    };
    enum class Combinator { Descendant, Child };
    // combinators[i] stands between compounds[i] and compounds[i + 1].
    struct Complex
    {
        QList<Compound> compounds;
        QList<Combinator> combinators;
    };

    static bool matchesCompound(const Compound &compound, const Element &element);
    static bool matchesComplex(const Complex &complex, qsizetype index, const Element &element);

    friend class SelectorParser;
    QList<Complex> m_alternatives;
};

} // namespace Html
