#include "store/file_cache/cached_image_provider.h"

#include "store/file_cache/file_cache_store.h"

#include <QBuffer>
#include <QDebug>
#include <QFile>
#include <QImageReader>

namespace {

MultiFrameImage decode(const QByteArray &bytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    MultiFrameImage image;
    while (true) {
        QImage frame = reader.read();
        if (frame.isNull())
            break;
        image.frames.append(std::move(frame));
        image.delaysMs.append(std::max(0, reader.nextImageDelay()));
        if (!reader.supportsAnimation() || !reader.canRead())
            break;
    }
    if (image.frames.isEmpty())
        throw ImageLoadException(reader.errorString().toStdString());
    return image;
}

void reportFailure(const ImageLoadException &error, const QString &url, const QString &referer)
{
    qWarning().noquote() << "CachedNetworkImage:" << QString::fromUtf8(error.what()) << "\nURL:" << url
                         << "\nuserAgent:" << CachedImageProvider::kUserAgent << "\nreferer:" << referer;
}

Task<std::shared_ptr<const MultiFrameImage>> loadImage(QString url, QString referer)
{
    const std::optional<QString> path = co_await FileCacheStore::instance()->getImage(url, referer, CachedImageProvider::kUserAgent);
    try {
        if (!path)
            throw ImageLoadException("unable to get image from CacheStore");
        QFile file(*path);
        if (!file.open(QIODevice::ReadOnly))
            throw ImageLoadException(file.errorString().toStdString());
        co_return std::make_shared<const MultiFrameImage>(decode(file.readAll()));
    } catch (const ImageLoadException &e) {
        reportFailure(e, url, referer);
        throw;
    }
}

// By value: the provider that asked may be gone when the image arrives.
Task<std::shared_ptr<const MultiFrameImage>> loadCached(QString url, QString referer)
{
    if (std::shared_ptr<const MultiFrameImage> cached = ImageMemoryCache::instance().get(url))
        co_return cached;
    std::shared_ptr<const MultiFrameImage> image = co_await loadImage(url, referer);
    ImageMemoryCache::instance().put(url, image);
    co_return image;
}

} // namespace

const QString CachedImageProvider::kUserAgent = QStringLiteral(
    "Mozilla/5.0 (Windows NT 10.0; Win64; x64) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/129.0.0.0 Safari/537.36 "
    "Edg/129.0.0.0");

CachedImageProvider::CachedImageProvider(QString url, QString referer)
    : m_url(std::move(url)), m_referer(std::move(referer))
{
}

Task<std::shared_ptr<const MultiFrameImage>> CachedImageProvider::load() const
{
    return loadCached(m_url, m_referer);
}
