#pragma once

#include <QString>

#include <functional>

// The filter-or-create field over a list of categories or tags: one text both narrows the
// list and names the item to create.
namespace LabelFilter {

// Whether every character of the trimmed query occurs in the name in the same order, not
// necessarily next to each other, ignoring case; an empty query lets every name pass.
bool matches(const QString &query, const QString &name);

using HasSameName = std::function<bool(const QString &name)>;

// The create button follows the field while it holds text that no item has exactly (blanks
// included) as its name.
bool offersCreate(const QString &text, const HasSameName &hasSameName);
// Enter creates unless an item is named exactly as submitted.
bool submitCreates(const QString &text, const HasSameName &hasSameName);

enum class CreateStep {
    Nothing,       // the trimmed text is empty
    AlreadyExists, // an item already has the trimmed text as its name
    Create,        // create an item named by the trimmed text
};
// What a creation does; it checks the trimmed text, whatever the button showed.
CreateStep createStep(const QString &text, const HasSameName &hasSameName);

} // namespace LabelFilter
