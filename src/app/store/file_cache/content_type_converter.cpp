/*
 * Turns a Content-Type header value into a file extension. MediaType::parse cuts the header down
 * to its type and subtype, checks both and lower-cases them; the extension is then looked up in a
 * fixed table, with the subtype itself as the answer for types the table lacks. Because of that
 * fallback, header text can become the extension, so the character check in parse is what keeps a
 * slash or a blank out of it. A header that does not parse ends as an empty string.
 */
#include "store/file_cache/content_type_converter.h"

#include <QHash>

#include <algorithm>

namespace {

// Accepts ASCII letters, digits and the punctuation listed at the end; a slash, a semicolon, a
// blank or a control character fails.
bool isTokenChar(QChar c)
{
    // Must come before the narrowing to char: U+0141 would lose its high byte, become 0x41 and
    // pass as 'A'.
    if (c.unicode() > 0x7f)
        return false;
    const char ch = char(c.unicode());
    if ((ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9'))
        return true;
    return QByteArrayView("!#$%&'*+-.^_`|~").contains(ch);
}

bool isToken(QStringView text)
{
    // all_of is true for an empty range, so without the first test "image/" would pass with an
    // empty subtype.
    return !text.isEmpty() && std::all_of(text.begin(), text.end(), isTokenChar);
}

// Only the media types whose extension is not simply their subtype.
const QHash<QString, QString> &extensionsDifferingFromSubtype()
{
    // Built on the first call and shared afterwards. Keys must be in lower case, because the
    // lookup is case-sensitive and parse delivers lower case.
    static const QHash<QString, QString> table = {
        {QStringLiteral("application/vnd.android.package-archive"), QStringLiteral("apk")},
        {QStringLiteral("application/epub+zip"), QStringLiteral("epub")},
        {QStringLiteral("application/gzip"), QStringLiteral("gz")},
        {QStringLiteral("application/java-archive"), QStringLiteral("jar")},
        {QStringLiteral("application/ld+json"), QStringLiteral("jsonld")},
        {QStringLiteral("application/msword"), QStringLiteral("doc")},
        {QStringLiteral("application/octet-stream"), QStringLiteral("bin")},
        {QStringLiteral("application/ogg"), QStringLiteral("ogx")},
        {QStringLiteral("application/vnd.amazon.ebook"), QStringLiteral("azw")},
        {QStringLiteral("application/vnd.apple.installer+xml"), QStringLiteral("mpkg")},
        {QStringLiteral("application/vnd.mozilla.xul+xml"), QStringLiteral("xul")},
        {QStringLiteral("application/vnd.ms-excel"), QStringLiteral("xls")},
        {QStringLiteral("application/vnd.ms-fontobject"), QStringLiteral("eot")},
        {QStringLiteral("application/vnd.ms-powerpoint"), QStringLiteral("ppt")},
        {QStringLiteral("application/vnd.oasis.opendocument.presentation"), QStringLiteral("odp")},
        {QStringLiteral("application/vnd.oasis.opendocument.spreadsheet"), QStringLiteral("ods")},
        {QStringLiteral("application/vnd.oasis.opendocument.text"), QStringLiteral("odt")},
        {QStringLiteral("application/vnd.openxmlformats-officedocument.presentationml.presentation"), QStringLiteral("pptx")},
        {QStringLiteral("application/vnd.openxmlformats-officedocument.spreadsheetml.sheet"), QStringLiteral("xlsx")},
        {QStringLiteral("application/vnd.openxmlformats-officedocument.wordprocessingml.document"), QStringLiteral("docx")},
        {QStringLiteral("application/vnd.rar"), QStringLiteral("rar")},
        {QStringLiteral("application/vnd.visio"), QStringLiteral("vsd")},
        {QStringLiteral("application/x-7z-compressed"), QStringLiteral("7z")},
        {QStringLiteral("application/x-abiword"), QStringLiteral("abw")},
        {QStringLiteral("application/x-bzip"), QStringLiteral("bz")},
        {QStringLiteral("application/x-bzip2"), QStringLiteral("bz2")},
        {QStringLiteral("application/x-tar"), QStringLiteral("tar")},
        {QStringLiteral("application/xhtml+xml"), QStringLiteral("xhtml")},
        {QStringLiteral("application/x-freearc"), QStringLiteral("arc")},
        {QStringLiteral("application/x-sh"), QStringLiteral("sh")},
        {QStringLiteral("application/x-shockwave-flash"), QStringLiteral("swf")},
        {QStringLiteral("application/x-csh"), QStringLiteral("csh")},
        {QStringLiteral("audio/3gpp"), QStringLiteral("3gp")},
        {QStringLiteral("audio/3gpp2"), QStringLiteral("3g2")},
        {QStringLiteral("audio/x-aac"), QStringLiteral("aac")},
        {QStringLiteral("audio/x-m4a"), QStringLiteral("m4a")},
        {QStringLiteral("audio/mpeg"), QStringLiteral("mp3")},
        {QStringLiteral("audio/ogg"), QStringLiteral("oga")},
        {QStringLiteral("audio/webm"), QStringLiteral("weba")},
        {QStringLiteral("image/jpeg"), QStringLiteral("jpg")},
        {QStringLiteral("image/svg+xml"), QStringLiteral("svg")},
        {QStringLiteral("image/vnd.microsoft.icon"), QStringLiteral("ico")},
        {QStringLiteral("text/calendar"), QStringLiteral("ics")},
        {QStringLiteral("text/javascript"), QStringLiteral("js")},
        {QStringLiteral("text/plain"), QStringLiteral("txt")},
        {QStringLiteral("video/3gpp"), QStringLiteral("3gp")},
        {QStringLiteral("video/3gpp2"), QStringLiteral("3g2")},
        {QStringLiteral("video/mp2t"), QStringLiteral("ts")},
        {QStringLiteral("video/ogg"), QStringLiteral("ogv")},
        {QStringLiteral("video/x-msvideo"), QStringLiteral("avi")},
        {QStringLiteral("video/quicktime"), QStringLiteral("mov")},
    };
    return table;
}

} // namespace

// "Image/JPEG; q=1" becomes type "image" and subtype "jpeg". The pieces are views into the
// caller's text until the return copies them.
std::optional<MediaType> MediaType::parse(QStringView contentType)
{
    const qsizetype semicolon = contentType.indexOf(u';');
    // Trimming drops the blanks around the pair, as in "text/html ; charset=utf-8"; blanks inside
    // it stay and fail the token check.
    const QStringView essence = (semicolon < 0 ? contentType : contentType.first(semicolon)).trimmed();
    const qsizetype slash = essence.indexOf(u'/');
    // An empty header also ends here, since it holds no slash.
    if (slash < 0)
        return std::nullopt;
    const QStringView type = essence.first(slash);
    // Splits at the first slash only: "a/b/c" leaves "b/c" as the subtype, and isToken rejects it
    // for its slash.
    const QStringView subtype = essence.sliced(slash + 1);
    if (!isToken(type) || !isToken(subtype))
        return std::nullopt;
    return MediaType{type.toString().toLower(), subtype.toString().toLower()};
}

QString ContentTypeConverter::fileExtension(const MediaType &mediaType)
{
    // The second argument is the default for types not listed: "image/jpeg" gives "jpg" from the
    // table, "image/png" gives "png" from its subtype.
    return extensionsDifferingFromSubtype().value(mediaType.essence(), mediaType.subtype);
}

QString ContentTypeConverter::fileExtensionForHeader(const QString &contentType)
{
    const std::optional<MediaType> mediaType = MediaType::parse(contentType);
    return mediaType ? fileExtension(*mediaType) : QString();
}
