#pragma once

#include "util/task.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

class Network;

enum class FontDownloadState { Idle, Downloading, Downloaded, DownloadError, FileSystemError, UnknowError };

// The built-in serif family: three files in app_fonts, downloaded once as a ZIP archive.
// An instance is the download of the first-run screen: it retries failed downloads after
// 3, 6, 9 … seconds and stops for good on a file-system or archive error.
class FontDownloader : public QObject
{
    Q_OBJECT
public:
    static const QString kFamily;
    static const QStringList kFontFiles;
    static const QString kArchiveName;
    static const QString kArchivePath; // on the file host

    // The archive's transfer time-outs (TransferTimeouts) and the step of the retry pause.
    struct Timeouts {
        int connectMs = 45'000;
        int receiveMs = 600'000;
        int retryStepMs = 3'000;
    };

    static void initSetFontDir(const QString &dataFolder);
    static QString fontDir();
    // True when all three files were found and registered with the font database.
    static bool tryLoadLocalAppFont();

    explicit FontDownloader(Network *network, QObject *parent = nullptr);
    void setTimeouts(const Timeouts &timeouts) { m_timeouts = timeouts; }

    FontDownloadState state() const { return m_state; }
    QString message() const { return m_message; }
    int progress() const { return m_progress; }
    int retryPauseSeconds() const { return m_retryPauseSeconds; }
    int attempts() const { return m_attempts; }
    // The text centred on the progress bar.
    QString progressLabel() const;
    // A file-system or archive error: no retry follows while the screen is shown.
    bool hasFailedForGood() const;

    // One attempt; a failed download schedules the next one.
    Task<> downloadFont();

Q_SIGNALS:
    void changed();

private:
    struct Outcome;
    Task<Outcome> fetchArchive(QString archiveFile);
    void fail(FontDownloadState state, const QString &message);
    void setState(FontDownloadState state);

    Network *m_network;
    Timeouts m_timeouts;
    FontDownloadState m_state = FontDownloadState::Idle;
    QString m_message;
    int m_progress = 0;
    int m_retryPauseSeconds = 0;
    int m_attempts = 0;
};
