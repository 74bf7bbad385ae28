#pragma once

#include <QString>

// A new version-4 uuid in its 36-character form, from the system's secure random source.
QString uuidGenerator();
