#pragma once

#include <QString>
#include <QStringView>

#include <optional>

// A media type such as "image/png", in lower case, parameters dropped.
struct MediaType {
    QString type;
    QString subtype;

    // Both parts must be RFC 9110 tokens; anything else (a slash too many, a blank, a
    // path) gives none, so a server's header can never put a separator into a file name.
    static std::optional<MediaType> parse(QStringView contentType);
    QString essence() const { return type + u'/' + subtype; }
};

namespace ContentTypeConverter {

// The usual file extension (without a dot) for the media type; the subtype when the
// table does not list it.
QString fileExtension(const MediaType &mediaType);

// The extension for a Content-Type header value: "" when the header is missing or
// does not parse.
QString fileExtensionForHeader(const QString &contentType);

} // namespace ContentTypeConverter
