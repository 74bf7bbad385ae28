/*
 * Backs a field that both filters labels and creates them. Nothing is stored here: name clashes
 * are answered by the caller's lookup.
 */
#include "model/label_filter.h"

namespace LabelFilter {

bool matches(const QString &query, const QString &name)
{
    const QString needle = query.trimmed().toLower();
    if (needle.isEmpty())
        return true;
    const QString haystack = name.toLower();
    qsizetype from = 0;
    // Taking the earliest hit leaves the longest rest to search: "wk" finds w at 0 and k at 3 in
    // "weekly", while "kw" fails after k.
    for (const QChar c : needle) {
        const qsizetype at = haystack.indexOf(c, from);
        if (at < 0)
            return false;
        from = at + 1;
    }
    return true;
}

bool offersCreate(const QString &text, const HasSameName &hasSameName)
{
    return !text.isEmpty() && !hasSameName(text);
}

bool submitCreates(const QString &text, const HasSameName &hasSameName)
{
    return !hasSameName(text);
}

CreateStep createStep(const QString &text, const HasSameName &hasSameName)
{
    const QString name = text.trimmed();
    if (name.isEmpty())
        return CreateStep::Nothing;
    return hasSameName(name) ? CreateStep::AlreadyExists : CreateStep::Create;
}

} // namespace LabelFilter
