#pragma once

#include <QObject>

// The base of small value holders that tell listeners when they change.
class ChangeNotifier : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

Q_SIGNALS:
    void changed();
};
