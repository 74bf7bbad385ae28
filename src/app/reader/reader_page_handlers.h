#pragma once

#include "reader/reader_extensions.h"
#include "webview/web_view_adapter_controller.h"

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class ReaderArticleProvider;
class ReaderPageController;
class ReaderServices;

// The calls the reader page makes back into the app, by handler name. A call whose argument
// has the wrong kind is answered as each handler says; a wrong kind inside an object fails the
// handler, which leaves the call unanswered and changes nothing.
namespace ReaderPageHandlers {

inline constexpr qint64 kMaxEditedContentBytes = 1'024'000;

// What the handlers act on; the screen fills it, tests fill it with recorders.
struct Context {
    std::function<ReaderArticleProvider *()> article;
    ReaderServices *services = nullptr;
    ReaderPageController *pages = nullptr;
    std::function<void(bool showUpward, bool paged)> showToolbar;
    std::function<void()> hideToolbar;
    std::function<ReaderMarkerMenu *()> markerMenu;
    std::function<ReaderMarkNotes *()> markNotes;
    std::function<void(ReaderImageViewerRequest request)> openImage;
    // The cached file of the image, none when it could not be had.
    std::function<Task<std::optional<QString>>(QString url, QString referer)> fetchImage;
    std::function<void(QString url)> openExternal;
    std::function<void(QString message)> toast;
    std::function<Task<>(QString content, QString title)> noteDialog;
};

// The eleven names, in the order the screen registers them.
const QStringList &names();
QHash<QString, WebViewAdpaterController::Handler> make(Context context);

// ".tif" -> "image/tiff"; extensions compared exactly, with their dot.
QString mediaTypeOf(const QString &extension);
QString dataUrl(const QByteArray &bytes, const QString &extension);

enum class LinkAction { Empty, Anchor, Open, Invalid };
LinkAction linkActionOf(const QString &trimmedLink);

} // namespace ReaderPageHandlers
