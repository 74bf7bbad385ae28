/*
 * Builds the table of functions that the reader's web page can call by name. A call's arguments
 * arrive as a list of variants; handlers check the types they need, then act through the callbacks
 * and objects in Context. A wrongly typed field inside a map raises WebViewError, while a wrong
 * first argument mostly ends quietly with null or false. Work that has to wait (image fetches,
 * saving, mark notes) runs as coroutines, and the rest is wrapped by JsHandler::sync.
 */
#include "reader/reader_page_handlers.h"

#include "reader/reader_article_provider.h"
#include "reader/reader_page_controller.h"
#include "reader/reader_services.h"
#include "store/file_cache/file_cache_store.h"
#include "util/clock.h"
#include "util/search_text.h"
#include "util/text_utils.h"
#include "webview/completion.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QUrl>

#include <cmath>

namespace ReaderPageHandlers {

namespace {

using Handler = WebViewAdpaterController::Handler;

// Being noreturn, it lets the require helpers go on to convert the value straight after the check.
[[noreturn]] void fail(const QString &text)
{
    throw WebViewError(text);
}

bool isText(const QVariant &v)
{
    return v.typeId() == QMetaType::QString;
}
bool isMap(const QVariant &v)
{
    return v.typeId() == QMetaType::QVariantMap;
}
bool isBool(const QVariant &v)
{
    return v.typeId() == QMetaType::Bool;
}
// Covers both a missing key, which map.value gives as an invalid variant, and an explicit null. An
// empty string is neither.
bool isNone(const QVariant &v)
{
    return !v.isValid() || v.isNull();
}
// Script numbers may arrive as integers or reals, so both are accepted; booleans and digits inside
// a string are not.
bool isNumber(const QVariant &v)
{
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
        return true;
    default:
        return false;
    }
}

// A call without arguments yields an invalid variant, which then fails the same isText or isMap
// check as an argument of the wrong type.
QVariant first(const QVariantList &arguments)
{
    return arguments.isEmpty() ? QVariant() : arguments.first();
}

QString requireText(const QVariantMap &map, const QString &key)
{
    const QVariant v = map.value(key);
    if (!isText(v))
        fail(QStringLiteral("Not String type for value: ") + v.toString());
    return v.toString();
}
// Missing or null gives nullopt, but an empty string is returned as a value. updateMark relies on
// this: an empty note is passed on as a new note, while an absent one leaves the stored note
// alone.
std::optional<QString> optionalText(const QVariantMap &map, const QString &key)
{
    const QVariant v = map.value(key);
    if (isNone(v))
        return std::nullopt;
    if (!isText(v))
        fail(QStringLiteral("Not String type for value: ") + v.toString());
    return v.toString();
}
bool requireBool(const QVariant &v)
{
    if (!isBool(v))
        fail(QStringLiteral("Not bool type for value: ") + v.toString());
    return v.toBool();
}
double requireNumber(const QVariant &v)
{
    if (!isNumber(v))
        fail(QStringLiteral("Not double or int type for value: ") + v.toString());
    return v.toDouble();
}

// A valid variant holding a null pointer, as opposed to a default-constructed, invalid one.
// Handlers return it when they have nothing to report.
QVariant none()
{
    return QVariant::fromValue(nullptr);
}

const QString kImageUserAgent = QStringLiteral(
    "Mozilla/5.0 (Windows NT 10.0; Win64; x64) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/129.0.0.0 Safari/537.36 Edg/129.0.0.0");

// Both parameters are taken by value so that the coroutine's frame owns them while the fetch is
// suspended. Once the argument is text, the page gets a data URL in any case: the cached file if
// it can be fetched and opened, otherwise the broken-image picture.
Task<QVariant> loadImage(Context context, QVariantList arguments)
{
    const QVariant url = first(arguments);
    if (!isText(url))
        co_return none();
    ReaderArticleProvider *provider = context.article();
    // Copied before the wait, so the referer belongs to the article shown when the call came in.
    // Without an article it is empty.
    const QString referer = provider ? provider->value().link : QString();
    const std::optional<QString> file = co_await context.fetchImage(url.toString(), referer);
    if (file) {
        QFile cached(*file);
        if (cached.open(QIODevice::ReadOnly)) {
            // suffix() has no dot and keeps its case, whereas mediaTypeOf looks up lower-case keys
            // with a dot: a file ending in "PNG" is passed on as ".png".
            const QString suffix = QFileInfo(*file).suffix();
            co_return dataUrl(cached.readAll(), suffix.isEmpty() ? QString() : u'.' + suffix.toLower());
        }
    }
    co_return dataUrl(FileCacheStore::brokenImage(), QStringLiteral(".png"));
}

// A relative link has no scheme or host and gives an empty string; path, query and port are left
// out of the result.
QString originOf(const QString &link)
{
    const QUrl url(link, QUrl::StrictMode);
    if (!url.isValid() || url.scheme().isEmpty() || url.host().isEmpty())
        return QString();
    return url.scheme() + QStringLiteral("://") + url.host();
}

// Stores the edited HTML together with the plain text derived from it. The result is false for
// blank or non-text input, for an article without an id and for content over the limit; otherwise
// it is what the service reports.
Task<QVariant> saveEditedContent(Context context, QVariantList arguments)
{
    const QVariant html = first(arguments);
    if (!isText(html) || html.toString().trimmed().isEmpty())
        co_return false;
    ReaderArticleProvider *provider = context.article();
    if (!provider || !provider->value().id)
        co_return false;
    // The id is taken before anything is awaited, so the edit goes to the article it was made in
    // even if the reader moves on meanwhile.
    const qint64 id = *provider->value().id;
    const QString trimmed = html.toString().trimmed();
    // Measured on the trimmed text, the same string that would be stored. Content exactly at the
    // limit passes; anything longer shows the dialog, and false is returned only after that wait,
    // with nothing written.
    if (stringLengthByte(trimmed) > kMaxEditedContentBytes) {
        const QString text = QStringLiteral("非常抱歉，由于系统有一些存储限制，在我们兼容这些问题之前，为了避免保存之后造成无法使用 APP，暂时不支持保存超长文章（注：此问题与手机存储容量无关）");
        const QString title = QStringLiteral("暂时不能保存超长文章");
        co_await context.noteDialog(text, title);
        co_return false;
    }
    const bool changed = co_await context.services->saveEditedContent(id, trimmed, Search::getInnerTextFromHTMLCode(trimmed), Clock::nowMs());
    co_return changed;
}

// All four fields must be present as text, though they may be empty. They are read before the
// article and the notes are looked up, so a malformed map raises an error even when there is
// nothing to store it in.
Task<QVariant> createMark(Context context, QVariantList arguments)
{
    const QVariant value = first(arguments);
    if (!isMap(value))
        co_return none();
    const QVariantMap map = value.toMap();
    ReaderMarkNoteDraft draft;
    draft.uuid = requireText(map, QStringLiteral("uuid"));
    draft.text = requireText(map, QStringLiteral("text"));
    draft.note = requireText(map, QStringLiteral("note"));
    draft.style = requireText(map, QStringLiteral("style"));
    ReaderArticleProvider *provider = context.article();
    ReaderMarkNotes *notes = context.markNotes();
    if (!provider || !notes)
        co_return none();
    // A copy, so the uuid and the titles passed on come from one state of the article.
    const Article article = provider->value();
    const bool stored = co_await notes->create(draft, article.uuid, article.title, article.customTitle, article.useCustomTitle,
                                               article.titlePinYin);
    co_return stored;
}

// Null means the call was not carried out, because of a non-map argument or no mark notes; false
// means that it ran and no row changed.
Task<QVariant> updateMark(Context context, QVariantList arguments)
{
    const QVariant value = first(arguments);
    if (!isMap(value))
        co_return none();
    const QVariantMap map = value.toMap();
    const QString uuid = requireText(map, QStringLiteral("uuid"));
    const std::optional<QString> note = optionalText(map, QStringLiteral("note"));
    const std::optional<QString> style = optionalText(map, QStringLiteral("style"));
    ReaderMarkNotes *notes = context.markNotes();
    if (!notes)
        co_return none();
    const bool changed = co_await notes->update(uuid, note, style);
    co_return changed;
}

// Only a non-text uuid gives false. Otherwise the answer is null, whether or not there was an
// article and a notes object to remove from, so the page can't read success from it.
Task<QVariant> removeMark(Context context, QVariantList arguments)
{
    const QVariant uuid = first(arguments);
    if (!isText(uuid))
        co_return false;
    ReaderArticleProvider *provider = context.article();
    ReaderMarkNotes *notes = context.markNotes();
    if (provider && notes)
        co_await notes->removeByUUID(uuid.toString(), provider->value().uuid);
    co_return none();
}

// Hiding needs just "show": false; the coordinates are required only for showing. The fields are
// checked before the menu is touched, so a bad one leaves it as it was. With show true, x 10 and y
// 20 alone, the menu is called with the point (10, 20) and two empty optionals.
QVariant contextMenuPos(const Context &context, const QVariantList &arguments)
{
    const QVariant value = first(arguments);
    if (!isMap(value))
        return none();
    const QVariantMap map = value.toMap();
    const bool show = requireBool(map.value(QStringLiteral("show")));
    // The menu is asked for on each call and may be null; valid calls then do nothing.
    ReaderMarkerMenu *menu = context.markerMenu ? context.markerMenu() : nullptr;
    if (!show) {
        if (menu)
            menu->hide();
        return none();
    }
    const double x = requireNumber(map.value(QStringLiteral("x")));
    const double y = requireNumber(map.value(QStringLiteral("y")));
    const std::optional<QString> markUUID = optionalText(map, QStringLiteral("markUUID"));
    const QVariant load = map.value(QStringLiteral("needLoadMarkNote"));
    // Stays empty when the page left the field out, which the menu can tell apart from false.
    std::optional<bool> needLoad;
    if (!isNone(load))
        needLoad = requireBool(load);
    if (menu)
        menu->showWithPosition(QPointF(x, y), markUUID, needLoad);
    return none();
}

} // namespace

QString mediaTypeOf(const QString &extension)
{
    static const QHash<QString, QString> table{
        {QStringLiteral(".jpg"), QStringLiteral("image/jpeg")},   {QStringLiteral(".jpeg"), QStringLiteral("image/jpeg")},
        {QStringLiteral(".jfif"), QStringLiteral("image/jpeg")},  {QStringLiteral(".pjpeg"), QStringLiteral("image/jpeg")},
        {QStringLiteral(".pjp"), QStringLiteral("image/jpeg")},   {QStringLiteral(".png"), QStringLiteral("image/png")},
        {QStringLiteral(".gif"), QStringLiteral("image/gif")},    {QStringLiteral(".webp"), QStringLiteral("image/webp")},
        {QStringLiteral(".apng"), QStringLiteral("image/apng")},  {QStringLiteral(".avif"), QStringLiteral("image/avif")},
        {QStringLiteral(".bmp"), QStringLiteral("image/bmp")},    {QStringLiteral(".ico"), QStringLiteral("image/x-icon")},
        {QStringLiteral(".cur"), QStringLiteral("image/x-icon")}, {QStringLiteral(".svg"), QStringLiteral("image/svg+xml")},
        {QStringLiteral(".tif"), QStringLiteral("image/tiff")},   {QStringLiteral(".tiff"), QStringLiteral("image/tiff")},
    };
    if (const auto found = table.constFind(extension); found != table.constEnd())
        return *found;
    // A file without an extension is most likely a picture of some kind.
    return extension.size() > 1 ? QStringLiteral("image/") + extension.mid(1) : QStringLiteral("image/*");
}

// Base64 is plain ASCII, so fromLatin1 loses nothing. The blank after the comma is part of the
// URL; browsers skip whitespace when they decode base64.
QString dataUrl(const QByteArray &bytes, const QString &extension)
{
    return QStringLiteral("data:") + mediaTypeOf(extension) + QStringLiteral(";charset=utf-8;base64, ") + QString::fromLatin1(bytes.toBase64());
}

// The empty and "#" cases come first because they would otherwise fail the pattern and count as
// Invalid. The pattern is anchored at the start, so "mailto:" links, relative paths and text that
// merely contains a web address are Invalid too.
LinkAction linkActionOf(const QString &link)
{
    static const QRegularExpression web(QStringLiteral("^https?://"));
    if (link.isEmpty())
        return LinkAction::Empty;
    if (link.startsWith(u'#'))
        return LinkAction::Anchor;
    return web.match(link).hasMatch() ? LinkAction::Open : LinkAction::Invalid;
}

// Holds the same names as the keys inserted in make(); a handler added, renamed or removed there
// needs the same change here.
const QStringList &names()
{
    static const QStringList list{
        QStringLiteral("loadImage"),        QStringLiteral("openLink"),         QStringLiteral("openImage"),
        QStringLiteral("saveEditedContent"), QStringLiteral("markNote.create"), QStringLiteral("markNote.update"),
        QStringLiteral("markNote.remove"),  QStringLiteral("markNote.updateContextMenuPos"),
        QStringLiteral("resetPageNumbers"), QStringLiteral("showToolbar"),      QStringLiteral("hideToolbar"),
    };
    return list;
}

// Each lambda that uses the context keeps its own copy, so the handlers outlive the caller's
// object. What the context points to, such as pages and services, is used without a null check and
// must stay alive as long as the handlers do.
QHash<QString, Handler> make(Context context)
{
    QHash<QString, Handler> handlers;
    // The lambda is not itself a coroutine: it passes copies to one, so a suspended call does not
    // depend on the lambda's captures.
    handlers.insert(QStringLiteral("loadImage"), [context](QVariantList arguments) { return loadImage(context, std::move(arguments)); });
    handlers.insert(QStringLiteral("openLink"), JsHandler::sync([context](const QVariantList &arguments) {
                        const QVariant link = first(arguments);
                        if (!isText(link))
                            return none();
                        // Trimming first makes an all-blank link Empty and lets " #top " be
                        // recognised as an anchor.
                        const QString trimmed = link.toString().trimmed();
                        switch (linkActionOf(trimmed)) {
                        case LinkAction::Empty:
                            context.toast(QStringLiteral("链接地址无效"));
                            break;
                        case LinkAction::Anchor:
                            context.toast(QStringLiteral("阅读模式目前还不支持锚点跳转"));
                            break;
                        case LinkAction::Open:
                            context.openExternal(trimmed);
                            break;
                        case LinkAction::Invalid:
                            context.toast(QStringLiteral("无效的链接地址"));
                            break;
                        }
                        return none();
                    }));
    handlers.insert(QStringLiteral("openImage"), JsHandler::sync([context](const QVariantList &arguments) {
                        const QVariant value = first(arguments);
                        if (!isMap(value))
                            return none();
                        const QVariantMap map = value.toMap();
                        ReaderImageViewerRequest request;
                        // Drops the fraction towards zero, so 1.9 selects index 1; a missing or
                        // non-numeric value raises an error.
                        request.current = int(std::trunc(requireNumber(map.value(QStringLiteral("current")))));
                        const QVariant list = map.value(QStringLiteral("list"));
                        if (list.typeId() != QMetaType::QVariantList)
                            fail(QStringLiteral("Not List type for value: ") + list.toString());
                        // One entry that is not text fails the whole call before the viewer opens,
                        // so the remaining indexes never shift under "current". An empty list
                        // passes.
                        for (const QVariant &url : list.toList()) {
                            if (!isText(url))
                                fail(QStringLiteral("Not String type for value: ") + url.toString());
                            request.list.append(url.toString());
                        }
                        ReaderArticleProvider *provider = context.article();
                        request.origin = provider ? originOf(provider->value().link) : QString();
                        context.openImage(request);
                        return none();
                    }));
    handlers.insert(QStringLiteral("saveEditedContent"),
                    [context](QVariantList arguments) { return saveEditedContent(context, std::move(arguments)); });
    handlers.insert(QStringLiteral("markNote.create"), [context](QVariantList arguments) { return createMark(context, std::move(arguments)); });
    handlers.insert(QStringLiteral("markNote.update"), [context](QVariantList arguments) { return updateMark(context, std::move(arguments)); });
    handlers.insert(QStringLiteral("markNote.remove"), [context](QVariantList arguments) { return removeMark(context, std::move(arguments)); });
    handlers.insert(QStringLiteral("markNote.updateContextMenuPos"),
                    JsHandler::sync([context](const QVariantList &arguments) { return contextMenuPos(context, arguments); }));
    // Anything but a map is ignored, and the controller itself drops page numbers that don't fit
    // together.
    handlers.insert(QStringLiteral("resetPageNumbers"), JsHandler::sync([context](const QVariantList &arguments) {
                        const QVariant value = first(arguments);
                        if (isMap(value))
                            context.pages->resetByWebview(value.toMap());
                        return none();
                    }));
    handlers.insert(QStringLiteral("showToolbar"), JsHandler::sync([context](const QVariantList &arguments) {
                        // Keeps at(1) within range. Further arguments are ignored, but the first
                        // two must be real booleans; numbers such as 1 are refused.
                        if (arguments.size() < 2)
                            fail(QStringLiteral("showToolbar needs two truth values"));
                        context.showToolbar(requireBool(arguments.at(0)), requireBool(arguments.at(1)));
                        return none();
                    }));
    handlers.insert(QStringLiteral("hideToolbar"), JsHandler::sync([context](const QVariantList &) {
                        context.hideToolbar();
                        return none();
                    }));
    return handlers;
}

} // namespace ReaderPageHandlers
