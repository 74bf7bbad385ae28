#pragma once

#include <QString>

#include <functional>

// The one removal of a category or a tag: its row goes, and its uuid leaves the list text of
// every article, in one transaction. After the commit forget takes it out of memory, and the
// list shown now reloads when an article lost it. Nothing else happens when no row went.
struct LabelRemoval {
    qint64 (*removeRow)(const QString &uuid);
    qint64 (*removeFromArticles)(const QString &uuid);
};
void removeLabel(const QString &uuid, LabelRemoval tables, const std::function<void()> &forget);
