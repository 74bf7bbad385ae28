/*
 * Calls a function in the page and pairs its later answer with the waiting caller. evaluate()
 * files a Completion under a random id and sends that id with the call; the page hands it back
 * through the "callAsyncFuncResponse" handler, where answer() completes the entry. m_pending is
 * what joins the two halves.
 */
#include "webview/async_js_handler.h"

#include "util/detached_task.h"
#include "webview/script_value.h"

#include <chrono>

AsyncJSHandler::AsyncJSHandler(WebViewAdpaterController *controller, QObject *parent)
    : QObject(parent)
    , m_controller(controller)
    , m_random(std::uint32_t(std::chrono::duration_cast<std::chrono::microseconds>(
                                 std::chrono::system_clock::now().time_since_epoch())
                                 .count()))
{
    m_controller->addJavaScriptHandler(QStringLiteral("callAsyncFuncResponse"), JsHandler::sync([this](const QVariantList &arguments) {
                                           answer(arguments);
                                           return QVariant();
                                       }));
}

qint64 AsyncJSHandler::drawFreeId()
{
    // A drawn id that is still pending is drawn again: replacing it would leave its caller
    // waiting for ever.
    std::uniform_int_distribution<qint64> ids(0, (qint64(1) << 31) - 1);
    // Ids stay below 2^31, which a JavaScript number holds exactly.
    qint64 id = ids(m_random);
    while (m_pending.contains(id))
        id = ids(m_random);
    return id;
}

Task<QVariant> AsyncJSHandler::evaluate(QVariantList arguments)
{
    const qint64 id = drawFreeId();
    const Completion<QVariant> result;
    // Filed before the script starts, so that even an immediate answer finds its entry.
    m_pending.insert(id, result);
    const QVariantMap call{{QStringLiteral("id"), id}, {QStringLiteral("name"), QStringLiteral("findText")}, {QStringLiteral("args"), arguments}};
    detachTask(m_controller->evaluateJavascript(ScriptValue::call(QStringLiteral("pelto.callAsyncFunc"), {call})),
               QStringLiteral("pelto.callAsyncFunc"));
    return result.wait();
}

void AsyncJSHandler::answer(const QVariantList &arguments)
{
    if (arguments.isEmpty())
        return;
    const QVariantMap response = arguments.first().toMap();
    const qint64 id = response.value(QStringLiteral("id")).toLongLong();
    // A missing id would read as 0, which is also an id that can be drawn, so its presence is
    // tested separately.
    if (!response.contains(QStringLiteral("id")) || !m_pending.contains(id))
        return;
    // Taking the entry out means a second answer with the same id is ignored.
    m_pending.take(id).complete(response.value(QStringLiteral("result")));
}
