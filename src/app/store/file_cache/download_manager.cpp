#include "store/file_cache/download_manager.h"

#include "model/uuid_generator.h"
#include "store/file_cache/async_event.h"
#include "store/file_cache/file_cache_errors.h"
#include "util/save_to_file.h"

#include <QDir>

#include <exception>

DownloadManager::DownloadManager(Network &network) : m_fileService(network) {}
DownloadManager::~DownloadManager() = default;

Task<QString> DownloadManager::downloadFile(QString url, HttpHeaders headers)
{
    co_await takeRunningPlace();
    // Named, not a temporary: GCC 12 destroys temporaries of a co_await expression twice.
    const FetchTask task{url, headers};
    std::exception_ptr failure;
    QString file;
    try {
        file = co_await startTask(task);
    } catch (...) {
        failure = std::current_exception();
    }
    onTaskEnded();
    if (failure)
        std::rethrow_exception(failure);
    co_return file;
}

Task<> DownloadManager::takeRunningPlace()
{
    if (m_running < kMaxRunning) {
        ++m_running;
        co_return;
    }
    const auto turn = std::make_shared<AsyncEvent>();
    m_waiting.enqueue(turn);
    co_await *turn;
}

void DownloadManager::onTaskEnded()
{
    // The place passes straight to the task that waited longest, so the count stays put.
    if (!m_waiting.isEmpty())
        m_waiting.dequeue()->set();
    else
        --m_running;
}

Task<QString> DownloadManager::startTask(FetchTask task)
{
    HttpGetResponse response = co_await m_fileService.get(task.url, task.headers);
    const int status = response.statusCode();
    if (status != 200 && status != 202) {
        co_await response.skipBody();
        throw HttpExceptionWithStatus(status, QUrl(task.url));
    }

    const QString path = QDir(QDir::tempPath()).filePath(uuidGenerator() + u'.' + response.fileExtension());
    FileSaver file(path);
    if (!file.open())
        throw FileSystemException(QStringLiteral("Cannot create %1: %2").arg(path, file.errorString()));
    // A failed write or download drops the file: the saver is not committed.
    co_await response.writeBodyTo(&file.device());
    if (!file.commit())
        throw FileSystemException(QStringLiteral("Writing the download failed: ") + file.errorString());
    co_return path;
}
