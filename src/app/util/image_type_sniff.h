#pragma once

#include <QByteArray>
#include <QString>

// The type of a picture from its first bytes, tried in the order "jpg", "png", "gif", "webp",
// "bmp", "ico", "tiff", "psd", "exr", "tga"; the empty text when none matches. Only the
// extension a saved picture gets depends on it, so a wrong guess never loses the bytes.
QString sniffImageType(const QByteArray &bytes);
