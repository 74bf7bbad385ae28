#pragma once

#include "util/change_notifier.h"

#include <QHash>
#include <QString>

// Whether an extraction runs or failed, by key: "" while it runs, its error after a failure,
// no entry after success. The extractor uses key 1.
class ExtractingArticleList : public ChangeNotifier
{
public:
    static ExtractingArticleList *instance();

    void add(int key = 1);
    void remove(int key = 1);
    void setError(const QString &text, int key = 1);
    bool contains(int key = 1) const { return m_entries.contains(key); }
    QString value(int key = 1) const { return m_entries.value(key); }

private:
    QHash<int, QString> m_entries;
};
