/*
 * Fetches the font archive over HTTP, unpacks the font files into one folder and, on request,
 * registers them with Qt. downloadFont() drives an attempt: fetchArchive() streams the archive to
 * disk and returns an Outcome, which becomes a state, a message and, for network trouble, a timer
 * for the next attempt. Observers follow along through changed(). The static part loads files
 * already on disk; downloadFont() does not load them itself. initSetFontDir() has to run before
 * either, as the folder path is empty until then.
 */
#include "store/startup/font_downloader.h"

#include "net/network.h"
#include "util/detached_task.h"
#include "util/logger.h"
#include "util/save_to_file.h"
#include "prefs/service_hosts.h"
#include "util/user_error_text.h"
#include "util/zip_reader.h"

#include <QDir>
#include <QFile>
#include <QFont>
#include <QFontDatabase>
#include <QNetworkReply>
#include <QTimer>

#include <QCoroNetworkReply>
#include <QCoroTimer>

const QString FontDownloader::kFamily = QStringLiteral("SourceHanSerifCN");
const QStringList FontDownloader::kFontFiles = {QStringLiteral("SourceHanSerifCN-Light.ttf"),
                                                QStringLiteral("SourceHanSerifCN-Regular.ttf"),
                                                QStringLiteral("SourceHanSerifCN-Bold.ttf")};
const QString FontDownloader::kArchiveName = QStringLiteral("app_default_font.zip");
const QString FontDownloader::kArchivePath = QStringLiteral("/download/app_default_font.zip");

namespace {
QString &fontDirValue()
{
    static QString dir;
    return dir;
}

// A GET sends no body, so there is no separate send phase to time out.
enum class FetchError { None, ConnectTimeout, ReceiveTimeout, BadStatus, Network, FileSystem };

// The files may name their family differently; the application asks for kFamily only.
void aliasLoadedFamilies(const QStringList &families)
{
    if (families.isEmpty())
        return;
    // The last family containing "SC" or "CN" wins; without one the first stays. So "A", "B SC",
    // "C CN" gives "C CN".
    QString chosen = families.first();
    for (const QString &family : families) {
        if (family.contains(QStringLiteral("SC")) || family.contains(QStringLiteral("CN")))
            chosen = family;
    }
    if (chosen != FontDownloader::kFamily)
        QFont::insertSubstitution(FontDownloader::kFamily, chosen);
}
} // namespace

// What fetchArchive() reports. detail stays empty for time-outs and bad statuses, for which
// downloadFont() has texts of its own.
struct FontDownloader::Outcome {
    FetchError error = FetchError::None;
    QString detail; // for the screen, in Chinese
};

namespace {
// The raw text goes to the log; the screen gets the Chinese one.
QString logged(const QString &raw, const QString &shown)
{
    Logger::d(QStringLiteral("Font download: ") + raw);
    return shown;
}
} // namespace

void FontDownloader::initSetFontDir(const QString &dataFolder)
{
    fontDirValue() = QDir(dataFolder).filePath(QStringLiteral("app_fonts"));
}

QString FontDownloader::fontDir()
{
    return fontDirValue();
}

bool FontDownloader::tryLoadLocalAppFont()
{
    const QDir dir(fontDir());
    if (!dir.exists()) {
        QDir().mkpath(dir.path());
        return false;
    }
    // All files are looked for before the first is registered, so an incomplete set registers
    // nothing.
    for (const QString &name : kFontFiles) {
        if (!QFile::exists(dir.filePath(name)))
            return false;
    }
    QStringList families;
    for (const QString &name : kFontFiles) {
        const int id = QFontDatabase::addApplicationFont(dir.filePath(name));
        if (id < 0) {
            Logger::d(QStringLiteral("Font file could not be loaded: ") + name);
            return false;
        }
        families += QFontDatabase::applicationFontFamilies(id);
    }
    aliasLoadedFamilies(families);
    return true;
}

FontDownloader::FontDownloader(Network *network, QObject *parent) : QObject(parent), m_network(network) {}

// With a progress of 40 and a pause of 6, DownloadError gives "下载字体出错 40% (6 秒后重试)"; the
// percentage is the last one reached.
QString FontDownloader::progressLabel() const
{
    switch (m_state) {
    case FontDownloadState::Idle: // the moment before the first attempt starts
    case FontDownloadState::Downloading:
        return QStringLiteral("正在下载 %1%").arg(m_progress);
    case FontDownloadState::DownloadError:
        return QStringLiteral("下载字体出错 %1% (%2 秒后重试)").arg(m_progress).arg(m_retryPauseSeconds);
    case FontDownloadState::Downloaded:
        return QStringLiteral("已下载");
    case FontDownloadState::FileSystemError:
    case FontDownloadState::UnknowError:
        // Not "已下载": the font is not there, and only a new start tries again.
        return QStringLiteral("字体安装失败，请重启本客户端重试");
    }
    return {};
}

bool FontDownloader::hasFailedForGood() const
{
    return m_state == FontDownloadState::FileSystemError || m_state == FontDownloadState::UnknowError;
}

void FontDownloader::setState(FontDownloadState state)
{
    m_state = state;
    Q_EMIT changed();
}

// Stores the message before the state, because setState() emits changed() and a slot reading
// message() there must find the text that belongs to the new state.
void FontDownloader::fail(FontDownloadState state, const QString &message)
{
    m_message = message;
    setState(state);
}

// archiveFile comes by value so that the coroutine keeps its own copy while suspended.
Task<FontDownloader::Outcome> FontDownloader::fetchArchive(QString archiveFile)
{
    const QPointer<FontDownloader> self(this);
    const QNetworkRequest request(ServiceHosts::url(ServiceHosts::Host::FileHost, kArchivePath));
    FileSaver out(archiveFile);
    if (!out.open())
        co_return Outcome{FetchError::FileSystem, out.errorString()};

    const TransferTimeouts timeouts{std::chrono::milliseconds(m_timeouts.connectMs), std::chrono::milliseconds(m_timeouts.receiveMs)};
    QPointer<QNetworkReply> reply = m_network->get(request, timeouts);
    bool writeFailed = false;
    connect(reply, &QNetworkReply::readyRead, this, [&] {
        if (!out.write(reply->readAll()) && !writeFailed) {
            // Set before abort(), since aborting finishes the reply with an error of its own; the
            // check after the wait then reports the disk and not the network. The flag also keeps
            // a second failed write from aborting again.
            writeFailed = true;
            reply->abort();
        }
    });
    connect(reply, &QNetworkReply::downloadProgress, this, [this, &reply](qint64 received, qint64 total) {
        // The bytes of an error page are no part of the archive.
        if (reply && reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt() >= 400)
            return;
        // 300 of 1200 bytes give 25; an unknown size comes as -1 and leaves the number alone.
        // Multiplying before dividing matters, as 300 / 1200 alone would be 0.
        if (total > 0) {
            m_progress = int(received * 100 / total);
            Q_EMIT changed();
        }
    });
    co_await qCoro(reply.data()).waitForFinished();
    // The screen (and with it the network access) may have gone meanwhile.
    if (!self || !reply)
        co_return Outcome{FetchError::Network, QStringLiteral("已取消")};
    // The lambdas above refer to locals of this coroutine, so they are cut off before it ends.
    // deleteLater() waits for the event loop, which leaves the reply readable below.
    reply->disconnect(this);
    reply->deleteLater();

    if (writeFailed)
        co_return Outcome{FetchError::FileSystem, out.errorString()};
    switch (transferTimedOut(reply)) {
    case TransferTimedOut::Connect:
        co_return Outcome{FetchError::ConnectTimeout, {}};
    case TransferTimedOut::Receive:
        co_return Outcome{FetchError::ReceiveTimeout, {}};
    case TransferTimedOut::No:
        break;
    }
    // Asked before error(), because Qt reports 4xx and 5xx as errors too and they would end up as
    // Network. A refused connection has no status at all and falls through to the next check.
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (status.isValid() && status.toInt() >= 400)
        co_return Outcome{FetchError::BadStatus, {}};
    if (reply->error() != QNetworkReply::NoError)
        co_return Outcome{FetchError::Network, logged(reply->errorString(), networkErrorText(*reply))};
    // Takes up bytes that no readyRead has delivered yet; only after that is the archive
    // committed.
    if (!out.write(reply->readAll()) || !out.commit())
        co_return Outcome{FetchError::FileSystem, out.errorString()};
    co_return Outcome{};
}

Task<> FontDownloader::downloadFont()
{
    QPointer<FontDownloader> self(this);
    ++m_attempts;
    setState(FontDownloadState::Downloading);
    const QString folder = fontDir();
    QDir().mkpath(folder);
    const QString archiveFile = QDir(folder).filePath(kArchiveName);

    const Outcome fetched = co_await fetchArchive(archiveFile);
    // The wait can end after the object was destroyed, so no member is touched until self has been
    // checked.
    if (!self)
        co_return;
    switch (fetched.error) {
    case FetchError::None:
        break;
    case FetchError::FileSystem:
        fail(FontDownloadState::FileSystemError, QStringLiteral("删除临时字体文件出错：") + fetched.detail);
        co_return;
    default: {
        const QString message = fetched.error == FetchError::ConnectTimeout ? QStringLiteral("连接服务器超时")
            : fetched.error == FetchError::ReceiveTimeout                   ? QStringLiteral("下载文件超时")
            : fetched.error == FetchError::BadStatus                        ? QStringLiteral("服务器出错了")
                                                                            : QString(QStringLiteral("下载文件出错(") + fetched.detail + QLatin1Char(')'));
        // Raised before fail(), whose changed() lets the label show the new pause. With the
        // default step the first failure gives 3 and a delay of 1 × 3000 ms, the second 6 and 2 ×
        // 3000 ms.
        m_retryPauseSeconds += 3;
        fail(FontDownloadState::DownloadError, message);
        const int delayMs = (m_retryPauseSeconds / 3) * m_timeouts.retryStepMs;
        QTimer::singleShot(delayMs, this, [this] { detachTask(downloadFont(), QStringLiteral("font download")); });
        co_return;
    }
    }

    m_progress = 100; // also when the host did not tell the size
    Q_EMIT changed();
    const ZipUnpackResult unpacked = unpackZipFiles(archiveFile, folder, kFontFiles);
    if (unpacked.error == ZipUnpackResult::Error::FileSystem) {
        fail(FontDownloadState::FileSystemError, QStringLiteral("删除临时字体文件出错：") + unpacked.message);
        co_return;
    }
    if (unpacked.error == ZipUnpackResult::Error::Archive) {
        fail(FontDownloadState::UnknowError, QStringLiteral("未知错误：") + logged(unpacked.message, QStringLiteral("字体包已损坏")));
        co_return;
    }
    // An archive can unpack without error and still lack a file; the first missing name goes into
    // the message.
    for (const QString &name : kFontFiles) {
        if (!unpacked.written.contains(name)) {
            fail(FontDownloadState::UnknowError, QStringLiteral("未知错误：字体包中缺少 ") + name);
            co_return;
        }
    }
    setState(FontDownloadState::Downloaded);
}
