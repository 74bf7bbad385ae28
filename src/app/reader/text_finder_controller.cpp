/*
 * Runs a text search inside the web page and follows its hits. startSearch waits for the page's
 * script handler, sends the query and, when there are hits, goes to the first through moveTo,
 * which also serves the stepping and fetches the rectangles of the current hit. Observers are told
 * by the changed signal and read the getters. Since the object can be destroyed during a wait,
 * startSearch and moveTo check a QPointer before touching members again.
 */
#include "reader/text_finder_controller.h"

#include "store/providers/search_history_provider.h"
#include "util/detached_task.h"
#include "util/logger.h"
#include "webview/async_js_handler.h"
#include "webview/web_view_adapter_controller.h"

#include <QPointer>

#include <cmath>

namespace {
// Strings are refused although QVariant could convert them, so a textual reply such as "3" is not
// taken for a count or a coordinate.
bool isNumber(const QVariant &value)
{
    switch (value.typeId()) {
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
} // namespace

TextFinderController::TextFinderController(WebViewAdpaterController *page, QObject *parent)
    : ChangeNotifier(parent), m_page(page), m_handler(Completion<AsyncJSHandler *>())
{
}

void TextFinderController::setSplitTextBySpace(bool on)
{
    m_splitTextBySpace = on;
    Q_EMIT changed();
}

void TextFinderController::presentWidget()
{
    if (!m_searchText)
        m_searchText = QString();
    m_presented = true;
    Q_EMIT changed();
}

Task<> TextFinderController::startSearch(QString text, std::optional<quint32> searchID)
{
    QPointer<TextFinderController> self(this);
    m_searchText = text;
    Q_EMIT changed();
    try {
        SearchHistoryProvider::instance()->add(text);
    } catch (const std::exception &e) {
        // A history that cannot be written does not stop the search.
        Logger::d(QStringLiteral("search history: ") + QString::fromUtf8(e.what()));
    }
    QVariantMap arguments;
    arguments.insert(QStringLiteral("searchID"), searchID ? QVariant(qint64(*searchID)) : QVariant::fromValue(nullptr));
    arguments.insert(QStringLiteral("text"), text);
    arguments.insert(QStringLiteral("caseSensitive"), false);
    arguments.insert(QStringLiteral("splitTextBySpace"), m_splitTextBySpace);
    QVariantList argumentList;
    argumentList.append(arguments);
    AsyncJSHandler *handler = co_await asyncJSHandler();
    if (!self || !handler)
        co_return;
    const QVariant answer = co_await handler->evaluate(argumentList);
    if (!self)
        co_return;
    // Not a number: the search ends here and keeps what it showed.
    if (!isNumber(answer) || !std::isfinite(answer.toDouble()))
        co_return;
    // The fraction is cut off, so 3.7 counts as 3 hits; position 0 means that none is shown yet.
    m_hitCount = int(std::trunc(answer.toDouble()));
    m_currentHit = 0;
    Q_EMIT changed();
    if (m_hitCount > 0)
        co_await moveTo(1);
}

Task<> TextFinderController::moveTo(int hit)
{
    QPointer<TextFinderController> self(this);
    // Positions count from 1. The new one is announced before the page replies, so the counter
    // moves at once while the old rectangles stay until the answer replaces them.
    m_currentHit = hit;
    Q_EMIT changed();
    const QString script = QStringLiteral("pelto.search.jump(%1)").arg(hit);
    const QVariant rectangles = co_await m_page->evaluateJavascript(script);
    if (!self)
        co_return;
    m_hitRectangles = rectangleListFromJSON(rectangles);
    Q_EMIT changed();
}

// Steps wrap at both ends: with 5 hits, next goes from 5 to 1, and previous goes from 1 or 0 to 5.
Task<> TextFinderController::moveNextResult()
{
    if (m_hitCount < 2)
        co_return;
    co_await moveTo(m_currentHit == m_hitCount ? 1 : m_currentHit + 1);
}

Task<> TextFinderController::movePreviousResult()
{
    if (m_hitCount < 2)
        co_return;
    co_await moveTo(m_currentHit <= 1 ? m_hitCount : m_currentHit - 1);
}

// The clearing script runs detached, so the state is reset at once without waiting for the page.
// Splitting by space returns to its default of on.
void TextFinderController::endSearch()
{
    detachTask(DetachedTask::withoutResult(m_page->evaluateJavascript(QStringLiteral("pelto.search.clear()"))),
               QStringLiteral("pelto.search.clear"));
    m_searchText.reset();
    m_presented = false;
    m_splitTextBySpace = true;
    m_hitCount = 0;
    m_currentHit = 0;
    m_hitRectangles.reset();
    Q_EMIT changed();
}

void TextFinderController::setAsyncJSHandler(AsyncJSHandler *handler)
{
    // A pending completion is kept, because searches already waiting hold copies of it; a finished
    // or reset one gives way to a new one for this handler.
    if (!m_handler || m_handler->isDone())
        m_handler = Completion<AsyncJSHandler *>();
    m_handler->complete(handler);
}

void TextFinderController::resetAsyncJSHandler()
{
    m_handler.reset();
}

Task<AsyncJSHandler *> TextFinderController::asyncJSHandler()
{
    if (!m_handler)
        m_handler = Completion<AsyncJSHandler *>();
    // A copy shares the state, so a reset meanwhile leaves this wait intact.
    const Completion<AsyncJSHandler *> handler = *m_handler;
    AsyncJSHandler *value = co_await handler.wait();
    co_return value;
}

std::optional<QRectF> TextFinderController::rectangleFromJSON(const QVariant &value)
{
    const QVariantMap map = value.toMap();
    for (const char *key : {"x", "y", "w", "h"}) {
        // One missing or non-numeric field rejects the rectangle; a value that is no map has no
        // fields and fails here too.
        if (!isNumber(map.value(QLatin1String(key))))
            return std::nullopt;
    }
    const auto number = [&map](const char *key) { return map.value(QLatin1String(key)).toDouble(); };
    return QRectF(number("x"), number("y"), std::max(0.0, number("w")), std::max(0.0, number("h")));
}

std::optional<QList<QRectF>> TextFinderController::rectangleListFromJSON(const QVariant &value)
{
    if (!value.isValid() || value.isNull() || value.typeId() != QMetaType::QVariantList)
        return std::nullopt;
    QList<QRectF> list;
    // Unusable items are left out, so the list can be shorter than the reply; an empty list still
    // differs from nullopt, which stands for a reply that is no list.
    for (const QVariant &item : value.toList()) {
        if (const std::optional<QRectF> rect = rectangleFromJSON(item))
            list.append(*rect);
    }
    return list;
}
