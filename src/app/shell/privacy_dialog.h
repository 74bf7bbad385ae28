#pragma once

#include <QCoroTask>

class QWidget;

// The service agreement and privacy question; true when the user agreed. It cannot be
// dismissed by tapping outside or dragging.
QCoro::Task<bool> askPrivacyConsent(QWidget *context);
