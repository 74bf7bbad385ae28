#pragma once

#include "sql/row.h"

#include <QString>
#include <QVariantMap>

#include <array>
#include <optional>

enum class FileKind : int { Other = 0, Image = 1 };

namespace FileKinds {
// Image for the usual picture extensions (without a dot), else Other.
FileKind fromExt(const QString &ext);
// A stored kind other than 1 reads as Other.
FileKind fromStored(qint64 value);
} // namespace FileKinds

// 0 for every row this program writes; 1 to 3 are only read. Rows in states 1 and 2 are
// never cleared.
enum class CacheFileUploadState : int { State0 = 0, State1 = 1, State2 = 2, State3 = 3 };

// One row of cache_file: a downloaded file in the vault and the address it came from.
struct CacheFile {
    std::optional<qint64> id;
    QString uuid;
    QString originalURL;
    // The file name inside the vault: the uuid, a dot and ext.
    QString localPath;
    CacheFileUploadState uploadState = CacheFileUploadState::State0;
    qint64 uploadStateChangedAt = 0;
    qint64 size = 0;
    FileKind kind = FileKind::Other;
    QString ext;
    qint64 createdAt = 0;
    qint64 touchedAt = 0;

    // A stored uploadState outside 0 to 3 reads as 0.
    static CacheFile fromRow(const Row &row);
};

// Bytes of cached files per upload state.
struct CacheFileStats {
    std::array<qint64, 4> totals{};

    qint64 total(CacheFileUploadState state) const { return totals[size_t(state)]; }
    // What counts against the size limit.
    qint64 clearableBytes() const { return total(CacheFileUploadState::State0) + total(CacheFileUploadState::State3); }
};
