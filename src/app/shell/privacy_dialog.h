#pragma once

#include "util/task.h"

class QWidget;

// The service agreement and privacy question; true when the user agreed. It cannot be
// dismissed by tapping outside or dragging.
Task<bool> askPrivacyConsent(QWidget *context);
