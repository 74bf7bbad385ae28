#include "html/html_utils.h"

#include "notices/toast.h"
#include "util/logger.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

namespace {

UrlOpener &urlOpener()
{
    static UrlOpener opener;
    return opener;
}

void reportUnopened(const QUrl &url)
{
    const bool mail = url.scheme() == u"mailto";
    Logger::d(QStringLiteral("no program opened ") + url.toString());
    ToastRequest request;
    request.kind = ToastKind::Error;
    request.message = mail ? QStringLiteral("未找到可用的邮件程序，无法撰写邮件") : QStringLiteral("未找到可用的浏览器，无法打开链接");
    request.secondLine = mail ? url.path() : url.toString();
    showTextToast(request);
}

// Qt hands a link to xdg-open and counts that as success, so a desktop without a browser or
// mail program would show nothing. Running it ourselves lets its exit status speak.
QString xdgOpen()
{
#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
    return QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
#else
    return {};
#endif
}

void openWithSystem(const QUrl &url)
{
    const QString program = xdgOpen();
    if (program.isEmpty()) {
        if (!QDesktopServices::openUrl(url))
            reportUnopened(url);
        return;
    }
    auto *process = new QProcess(QCoreApplication::instance());
    process->setProgram(program);
    process->setArguments({url.toString(QUrl::FullyEncoded)});
    process->setStandardOutputFile(QProcess::nullDevice());
    process->setStandardErrorFile(QProcess::nullDevice());
    QObject::connect(process, &QProcess::finished, process, [process, url](int code, QProcess::ExitStatus status) {
        if (status != QProcess::NormalExit || code != 0)
            reportUnopened(url);
        process->deleteLater();
    });
    QObject::connect(process, &QProcess::errorOccurred, process, [process, url](QProcess::ProcessError error) {
        if (error != QProcess::FailedToStart)
            return;
        reportUnopened(url);
        process->deleteLater();
    });
    process->start();
}

} // namespace

void launchURL(const QString &url, LaunchMode mode)
{
    const QUrl parsed(url, QUrl::StrictMode);
    if (url.isEmpty() || !parsed.isValid())
        return;
    if (const UrlOpener &opener = urlOpener()) {
        if (!opener(parsed, mode))
            reportUnopened(parsed);
        return;
    }
    // Both modes mean the system's handler on the desktop; the caller's intent is kept for
    // platforms that would otherwise open a view inside the app.
    openWithSystem(parsed);
}

void setUrlOpener(UrlOpener opener)
{
    urlOpener() = std::move(opener);
}
