#pragma once

#include "util/task.h"

// The desktop has no storage permission to ask for; what can stop a picked file from being
// kept is a data folder that cannot be written. True when it can; otherwise the user is told
// which folder it is, and the answer is false.
Task<bool> checkOrRequestStoragePermission();
