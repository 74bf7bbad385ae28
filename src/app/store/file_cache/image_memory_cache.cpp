/*
 * Keeps decoded images in a process-wide cache, charged by their pixel bytes. Callers share
 * ownership, so an image evicted while in use lives on until its last holder lets go.
 */
#include "store/file_cache/image_memory_cache.h"

qsizetype MultiFrameImage::byteCost() const
{
    qsizetype bytes = 0;
    for (const QImage &frame : frames)
        bytes += frame.sizeInBytes();
    return bytes;
}

ImageMemoryCache &ImageMemoryCache::instance()
{
    static ImageMemoryCache cache;
    return cache;
}

std::shared_ptr<const MultiFrameImage> ImageMemoryCache::get(const QString &key)
{
    const std::shared_ptr<const MultiFrameImage> *found = m_cache.object(key);
    return found ? *found : nullptr;
}

void ImageMemoryCache::put(const QString &key, std::shared_ptr<const MultiFrameImage> image)
{
    // Read before the move below empties image, which must not be null; an image without frames
    // still costs 1.
    const qsizetype cost = std::max<qsizetype>(1, image->byteCost());
    m_cache.insert(key, new std::shared_ptr<const MultiFrameImage>(std::move(image)), cost);
}

bool ImageMemoryCache::evict(const QString &key)
{
    return m_cache.remove(key);
}

void ImageMemoryCache::clear()
{
    m_cache.clear();
}
