#pragma once

#include "store/file_cache/http_file_service.h"
#include "util/task.h"

#include <QQueue>
#include <QString>

#include <memory>

class AsyncEvent;

// Fetches files into the temporary folder, at most kMaxRunning at once; further requests
// wait their turn in arrival order.
class DownloadManager
{
public:
    static constexpr int kMaxRunning = 10;

    explicit DownloadManager(Network &network);
    ~DownloadManager();

    // The path of a new file in the temporary folder, named with a fresh UUID, a dot and
    // the extension of the response's content type. Throws HttpExceptionWithStatus for a
    // status other than 200 and 202, HttpClientException when the transfer fails, stalls
    // or the address is not http(s), FileSystemException when the file cannot be written.
    // A failed download leaves no file behind.
    Task<QString> downloadFile(QString url, HttpHeaders headers);

    int runningCount() const { return m_running; }
    int waitingCount() const { return int(m_waiting.size()); }

    HttpFileService &fileService() { return m_fileService; }

private:
    struct FetchTask {
        QString url;
        HttpHeaders headers;
    };

    Task<> takeRunningPlace();
    void onTaskEnded();
    Task<QString> startTask(FetchTask task);

    HttpFileService m_fileService;
    QQueue<std::shared_ptr<AsyncEvent>> m_waiting;
    int m_running = 0;
};
