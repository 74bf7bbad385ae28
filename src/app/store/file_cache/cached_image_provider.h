#pragma once

#include "store/file_cache/image_memory_cache.h"
#include "util/task.h"

#include <QString>

#include <memory>
#include <stdexcept>

class ImageLoadException : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// A web image shown through the file cache: the first showing downloads it into the vault,
// later ones come from memory or from the vault. Providers of one url share one memory entry.
class CachedImageProvider
{
public:
    // What every request of the provider sends, and what the image viewer passes in.
    static const QString kUserAgent;

    CachedImageProvider(QString url, QString referer);

    // The key in the memory cache.
    const QString &obtainKey() const { return m_url; }

    // Throws ImageLoadException when the image cannot be had or decoded; nothing of a
    // failure is kept, so the next call tries again. The provider may go away meanwhile.
    Task<std::shared_ptr<const MultiFrameImage>> load() const;

    QString m_url;
    QString m_referer;
};
