#include "model/uuid_generator.h"

#include <QUuid>

QString uuidGenerator()
{
    // Qt draws version-4 uuids from QRandomGenerator::system(), the platform's secure source.
    return QUuid::createUuid().toString(QUuid::WithoutBraces);
}
