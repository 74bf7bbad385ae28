#pragma once

#include <QString>

#include <optional>

// Keeps credentials (the Notion secret, note-app web-hook addresses) out of the preference
// file in the clear: AES-256-GCM under a random key of this installation, which lives in a
// file of the data folder that only the user may read.
namespace SecretProtection {

// "lqenc1:" + Base64 of nonce, cipher text and tag; empty text stays empty. None when the
// key cannot be had: the caller then stores nothing rather than the clear text.
std::optional<QString> protect(const QString &plain);
// The clear text of a protected value; a value without the marker is an older build's
// clear text and comes back as it is. None when the value cannot be decrypted.
std::optional<QString> unprotect(const QString &stored);
bool isProtected(const QString &stored);

QString keyFilePath();

} // namespace SecretProtection
