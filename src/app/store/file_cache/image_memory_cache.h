#pragma once

#include <QCache>
#include <QImage>
#include <QList>
#include <QString>

#include <memory>

// The frames of one decoded image; a still image has one.
struct MultiFrameImage {
    QList<QImage> frames;
    QList<int> delaysMs; // per frame, 0 for a still image

    qsizetype byteCost() const;
};

// Decoded images kept in memory by key, least recently used out first once they take more
// than the byte budget.
class ImageMemoryCache
{
public:
    static constexpr qsizetype kDefaultMaximumBytes = 100 * 1024 * 1024;

    static ImageMemoryCache &instance();

    std::shared_ptr<const MultiFrameImage> get(const QString &key);
    void put(const QString &key, std::shared_ptr<const MultiFrameImage> image);
    bool evict(const QString &key);
    void clear();
    void setMaximumBytes(qsizetype bytes) { m_cache.setMaxCost(bytes); }

private:
    QCache<QString, std::shared_ptr<const MultiFrameImage>> m_cache{kDefaultMaximumBytes};
};
