#pragma once

#include "util/task.h"

#include <QWidget>

#include <optional>

class ListTile;
class ProviderScope;
class TextButton;

// "数据存储": the space the cached article images take, the limit the cache is held to, and
// emptying the image cache. The usage is counted after the first frame and after each clear
// from this page; until a count has succeeded it shows no value.
class StoragePage : public QWidget
{
    Q_OBJECT
public:
    static Task<> open(QWidget *context);

    explicit StoragePage(QWidget *parent = nullptr);

    std::optional<qint64> shownUsedBytes() const { return m_usedBytes; }
    ListTile *usageRow() const { return m_usageRow; }
    TextButton *limitButton() const { return m_limitButton; }
    // The clear row as built for the current busy state of the file cache.
    ListTile *clearRow() const;

    // The clear row's tap: asks first, and clears and counts again only when confirmed.
    Task<> clearImageData();
    Task<> chooseLimit();
    // Counts the cache again; a failed count leaves what is shown as it was.
    void updateCacheStats();

Q_SIGNALS:
    void cacheStatsChanged();

private:
    QWidget *buildUsageRow();
    QWidget *buildClearRow();
    QWidget *buildHelpBox();

    std::optional<qint64> m_usedBytes;
    ListTile *m_usageRow = nullptr;
    TextButton *m_limitButton = nullptr;
    ProviderScope *m_clearScope = nullptr;
};
