#include "store/file_cache/cache_file.h"

#include <QSet>

FileKind FileKinds::fromExt(const QString &ext)
{
    static const QSet<QString> imageExtensions = {
        QStringLiteral("bmp"), QStringLiteral("gif"), QStringLiteral("jpg"), QStringLiteral("png"),
        QStringLiteral("svg"), QStringLiteral("tiff"), QStringLiteral("ico"), QStringLiteral("webp"),
    };
    return imageExtensions.contains(ext) ? FileKind::Image : FileKind::Other;
}

FileKind FileKinds::fromStored(qint64 value)
{
    return value == 1 ? FileKind::Image : FileKind::Other;
}

namespace {
CacheFileUploadState uploadStateFromStored(qint64 value)
{
    return value >= 0 && value <= 3 ? CacheFileUploadState(value) : CacheFileUploadState::State0;
}
} // namespace

CacheFile CacheFile::fromRow(const Row &row)
{
    CacheFile file;
    if (!row.isNull(QStringLiteral("id")))
        file.id = row.toInt(QStringLiteral("id"));
    file.uuid = row.toText(QStringLiteral("uuid"));
    file.originalURL = row.toText(QStringLiteral("originalURL"));
    file.localPath = row.toText(QStringLiteral("localPath"));
    file.uploadState = uploadStateFromStored(row.toInt(QStringLiteral("uploadState")));
    file.uploadStateChangedAt = row.toInt(QStringLiteral("uploadStateChangedAt"));
    file.size = row.toInt(QStringLiteral("size"));
    file.kind = FileKinds::fromStored(row.toInt(QStringLiteral("kind")));
    file.ext = row.toText(QStringLiteral("ext"));
    file.createdAt = row.toInt(QStringLiteral("createdAt"));
    file.touchedAt = row.toInt(QStringLiteral("touchedAt"));
    return file;
}
