/*
 * Turns cache totals and the limit setting into display texts and menu choices; usage is counted
 * in bytes, limits in megabytes.
 */
#include "pages/settings/storage_usage.h"

#include <numeric>

namespace {
constexpr qreal kBytesPerMB = 1'048'576.0;
constexpr qint64 kMBPerGB = 1024;
} // namespace

qint64 StorageUsage::usedBytes(const CacheFileStats &stats)
{
    // The qint64 start value sets the type of the sum; a plain 0 would add in int and fail beyond
    // 2 GB.
    return std::accumulate(stats.totals.begin(), stats.totals.end(), qint64(0));
}

QString StorageUsage::usageText(std::optional<qint64> usedBytes)
{
    if (!usedBytes)
        return {};
    const qreal megabytes = qreal(*usedBytes) / kBytesPerMB;
    // 1,572,864 bytes read as 1.5 MB; 1,610,612,736 bytes are 1536 MB and read as 1.5 GB.
    if (megabytes >= kMBPerGB)
        return QStringLiteral("已占用 ") + QString::number(megabytes / kMBPerGB, 'f', 1) + QStringLiteral(" GB 图片存储");
    const QString amount = *usedBytes == 0 ? QStringLiteral("0") : QString::number(megabytes, 'f', 1);
    return QStringLiteral("已占用 ") + amount + QStringLiteral(" MB 图片存储");
}

QString StorageUsage::limitText(qint64 limitInMB)
{
    // Integer division drops the rest: 1536 MB reads as 1 GB.
    const QString limit = limitInMB < 0 ? QStringLiteral("无限制") : QString::number(limitInMB / kMBPerGB) + QStringLiteral(" GB");
    return QStringLiteral("当前图片存储限制为：") + limit;
}

QList<StorageUsage::LimitChoice> StorageUsage::limitChoices()
{
    QList<LimitChoice> choices;
    for (const qint64 gigabytes : {1, 3, 10, 30})
        choices.append({QString::number(gigabytes) + QStringLiteral(" GB"), gigabytes * kMBPerGB});
    choices.append({QStringLiteral("无限制"), -1 * kMBPerGB});
    return choices;
}

bool StorageUsage::isCurrentLimit(const LimitChoice &choice, qint64 storedLimitInMB)
{
    // The unlimited choice holds -1024 while the setting stores -1, so only the sign is compared.
    if (choice.megabytes <= 0)
        return storedLimitInMB <= 0;
    return choice.megabytes == storedLimitInMB;
}
