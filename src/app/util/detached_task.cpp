#include "util/detached_task.h"

#include "util/logger.h"

#include <exception>

namespace {

QCoro::Task<> logFailure(QCoro::Task<> task, QString what)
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

void detachTask(QCoro::Task<> task, const QString &what)
{
    logFailure(std::move(task), what);
}
