#pragma once

#include <QString>

#include <optional>

// Options of a note service that takes a web-hook post (flomo, and inBox built from its own keys).
struct FlomoStyleAPIOptions {
    QString url;
    bool includeCategoryAsTag = false;
    bool includeTag = false;
    QString extractContent;

    bool operator==(const FlomoStyleAPIOptions &) const = default;
};

struct NotionAPIOptions {
    QString secrets;
    QString pageID;

    bool operator==(const NotionAPIOptions &) const = default;
};

struct MarkdownConverterOptions {
    QString templateText;
    bool templateEnabled = false;
    QString delimiter;

    bool operator==(const MarkdownConverterOptions &) const = default;
};

// What a stored option text decodes to. storedInClear: the credential field was written in
// the clear by an older build and should be saved again in protected form.
template<typename T>
struct DecodedOptions {
    std::optional<T> options;
    QString error;
    bool storedInClear = false;
};

// The stored JSON forms. The web-hook address and the Notion secret are credentials and are
// written protected (SecretProtection); everything else as it stands. None when the
// credential could not be protected.
namespace ExportOptionsJson {

std::optional<QString> encode(const FlomoStyleAPIOptions &options);
std::optional<QString> encode(const NotionAPIOptions &options);

// Flags missing from a stored record read as true: records of older builds had them on.
DecodedOptions<FlomoStyleAPIOptions> decodeFlomo(const QString &json);
DecodedOptions<NotionAPIOptions> decodeNotion(const QString &json);

} // namespace ExportOptionsJson
