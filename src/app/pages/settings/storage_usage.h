#pragma once

#include "store/file_cache/cache_file.h"

#include <QList>
#include <QString>

#include <optional>

namespace StorageUsage {

// "已占用 " + the size + " 图片存储", in MB with one decimal below 1024 MB ("0" for nothing at
// all), else in GB with one decimal. Without a count there is no value to show: empty.
QString usageText(std::optional<qint64> usedBytes);
qint64 usedBytes(const CacheFileStats &stats);

// "当前图片存储限制为：" + "无限制" for a negative limit, else the whole GB below the limit.
QString limitText(qint64 limitInMB);

struct LimitChoice
{
    QString label;
    qint64 megabytes; // what goes to the setting; below 0 means no limit
};
// 1, 3, 10 and 30 GB, then "无限制".
QList<LimitChoice> limitChoices();
// Whether the choice is the limit stored now (any value of 0 or less is stored as no limit).
bool isCurrentLimit(const LimitChoice &choice, qint64 storedLimitInMB);

} // namespace StorageUsage
