/*
 * Keeps one shared table of extraction states by key and emits changed() after each write, so
 * listeners already read the new state.
 */
#include "store/link_road/extracting_article_list.h"

ExtractingArticleList *ExtractingArticleList::instance()
{
    static ExtractingArticleList list;
    return &list;
}

void ExtractingArticleList::add(int key)
{
    m_entries.insert(key, QString());
    Q_EMIT changed();
}

void ExtractingArticleList::remove(int key)
{
    m_entries.remove(key);
    Q_EMIT changed();
}

void ExtractingArticleList::setError(const QString &text, int key)
{
    m_entries.insert(key, text);
    Q_EMIT changed();
}
