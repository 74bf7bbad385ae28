#pragma once

#include <QByteArray>
#include <QFile>

#include <functional>
#include <memory>

#include <sys/stat.h>

// Opens `path` for reading (relative to `folderFd`, or as given with AT_FDCWD) without ever
// following a symbolic link, and only when `accept` takes what the opened file is; a file
// swapped for a link between a check and the open cannot slip through.
std::unique_ptr<QFile> openNoFollow(int folderFd, const QByteArray &path, const std::function<bool(const struct stat &)> &accept);
