/*
 * Turns calls for a toast into requests and passes them through the queue of ToastCenter to the
 * presenter. Each request is appended and then flushed, but a flush does nothing until a presenter
 * is set and the interface is ready. Whichever of these two comes last releases what was held.
 */
#include "notices/toast.h"

#include "notices/ui_ready.h"

#include <QDesktopServices>
#include <QDir>
#include <QUrl>

namespace {

std::function<QString()> &exportDirectoryGetter()
{
    static std::function<QString()> getter;
    return getter;
}

} // namespace

void showToastInfo(const QString &text, std::optional<int> durationInMilliseconds)
{
    showTextToast({ToastKind::Info, text, {}, std::nullopt, durationInMilliseconds.value_or(kDefaultToastDurationMs)});
}

void showToastSucceed(const QString &text, std::optional<ToastAction> action, std::optional<int> durationInMilliseconds)
{
    showTextToast({ToastKind::Succeed, text, {}, std::move(action), durationInMilliseconds.value_or(kDefaultToastDurationMs)});
}

void showToastError(const QString &text, const QString &sender, std::optional<int> durationInMilliseconds)
{
    const QString secondLine = sender.isEmpty() ? QString() : QStringLiteral("该消息来自「") + sender + QStringLiteral("」");
    showTextToast({ToastKind::Error, text, secondLine, std::nullopt, durationInMilliseconds.value_or(kDefaultToastDurationMs)});
}

void showTextToast(ToastRequest request)
{
    ToastCenter::instance().request(std::move(request));
}

void setExportDirectoryGetter(std::function<QString()> getter)
{
    exportDirectoryGetter() = std::move(getter);
}

void showExportSuccessMessage()
{
    std::optional<ToastAction> openFolder;
    if (exportDirectoryGetter()) {
        // The folder is asked for on press, so the button opens the folder as set then.
        openFolder = ToastAction{QStringLiteral("打开目录"), [] {
                                     const QString folder = exportDirectoryGetter()();
                                     // An empty path must be skipped, because QDir takes it as the
                                     // current directory and that would be opened instead.
                                     if (!folder.isEmpty())
                                         QDesktopServices::openUrl(QUrl::fromLocalFile(QDir(folder).absolutePath()));
                                 }};
    }
    showToastSucceed(QStringLiteral("文件已导出"), std::move(openFolder));
}

ToastCenter::ToastCenter()
{
    // If the interface was ready before this object was made, the signal has already gone out;
    // flush() then depends on isReady() alone.
    connect(&UiReady::instance(), &UiReady::ready, this, &ToastCenter::flush);
}

ToastCenter &ToastCenter::instance()
{
    static ToastCenter center;
    return center;
}

void ToastCenter::setPresenter(Presenter presenter)
{
    m_presenter = std::move(presenter);
    flush();
}

void ToastCenter::request(ToastRequest request)
{
    m_held.append(std::move(request));
    flush();
}

void ToastCenter::flush()
{
    if (!m_presenter || !UiReady::instance().isReady())
        return;
    // The queue is emptied before the presenter is called, so a request made from inside the
    // presenter neither changes the list being looped over nor shows a toast twice. With A and B
    // due, a request C made while A is presented is shown before B.
    const QList<ToastRequest> due = std::exchange(m_held, {});
    for (const ToastRequest &request : due)
        m_presenter(request);
}
