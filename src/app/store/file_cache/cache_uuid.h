#pragma once

#include <QString>
#include <QUuid>

// Version-4 UUIDs from the system's secure random source.
inline QString uuidGenerator()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces);
}
