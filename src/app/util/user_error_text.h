#pragma once

#include "util/user_facing_error.h"

#include <QFileDevice>
#include <QNetworkReply>
#include <QString>

#include <exception>

// Short Chinese texts for the failures users meet, to follow a message's own prefix
// ("网页加载失败：" + text). The system's raw text is for the log, never for the screen.

// The words for a write that found no room, wherever it failed.
QString diskFullText();

// An HTTP status of 400 or more names the failure; without one the transport error does.
QString networkErrorText(QNetworkReply::NetworkError error, int httpStatus = 0);
QString networkErrorText(const QNetworkReply &reply);

// With the file's path, a file that could not be opened for want of rights says so.
QString fileErrorText(QFileDevice::FileError error, const QString &path = {});
QString fileErrorText(const QFileDevice &file);

// SQLite's primary or extended result code.
QString sqliteErrorText(int resultCode);

// The failure's own Chinese text when it has one, else a general one.
QString failureText(const std::exception &error);
