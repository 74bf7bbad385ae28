#pragma once

#include <QString>

#include <QCoroTask>

// Lets a task run on without anyone waiting for it; a failure is written to the log under
// the given name instead of vanishing.
void detachTask(QCoro::Task<> task, const QString &what);
