#include "util/detached_task.h"

#include "util/logger.h"

#include <exception>

namespace {

Task<> logFailure(Task<> task, QString what)
{
    try {
        co_await std::move(task);
    } catch (const std::exception &e) {
        Logger::d(what + QStringLiteral(" failed: ") + QString::fromUtf8(e.what()));
    } catch (...) {
        Logger::d(what + QStringLiteral(" failed"));
    }
}

} // namespace

void detachTask(Task<> task, QString what)
{
    // The only task left unawaited on purpose: it runs on and frees itself when done.
    static_cast<void>(logFailure(std::move(task), std::move(what)));
}
