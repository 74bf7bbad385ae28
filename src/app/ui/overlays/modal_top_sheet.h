#pragma once

#include "util/task.h"

#include <QVariant>

class QWidget;

// Slides `content` down from the top edge of the nearest page stack; completes with the value
// the content closes it with, or an invalid one when it was dismissed.
Task<QVariant> showModalTopSheet(QWidget *context, QWidget *content);
