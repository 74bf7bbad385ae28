/*
 * Turns two kinds of export options into JSON text and back. Encoding passes the credential
 * through SecretProtection first and gives no text at all when that fails. Decoding runs through
 * one template, which parses the object, lets a builder read the fields and turns a DecodeError
 * into an error text in the result. A flag beside the options tells the caller that a credential
 * was found stored without protection.
 */
#include "prefs/export_options.h"

#include "prefs/secret_protection.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <stdexcept>
#include <utility>

namespace {
const QString kUrl = QStringLiteral("url");
const QString kIncludeCategoryAsTag = QStringLiteral("includeCategoryAsTag");
const QString kIncludeTag = QStringLiteral("includeTag");
const QString kExtractContent = QStringLiteral("extractContent");
const QString kSecrets = QStringLiteral("secrets");
const QString kPageID = QStringLiteral("pageID");

// Thrown by the parsing helpers and caught in decode, so callers meet malformed input as a text
// and not as an exception.
class DecodeError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// QJsonObject sorts its keys; the stored records keep their fields in declaration order.
QString orderedObject(std::initializer_list<std::pair<QString, QJsonValue>> fields)
{
    QString out = QStringLiteral("{");
    for (const auto &[key, value] : fields) {
        // The text is longer than 1 as soon as a field follows the opening brace, so a comma
        // precedes each field but the first.
        if (out.size() > 1)
            out += QLatin1Char(',');
        // A one-key object leaves quoting and escaping to Qt; cutting off its braces turns
        // {"includeTag":true} into "includeTag":true.
        const QByteArray pair = QJsonDocument(QJsonObject{{key, value}}).toJson(QJsonDocument::Compact);
        out += QString::fromUtf8(pair.mid(1, pair.size() - 2));
    }
    return out + QLatin1Char('}');
}

QJsonObject parseObject(const QString &json)
{
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(json.toUtf8(), &error);
    // The offset counts bytes of the UTF-8 form, not characters of the QString.
    if (error.error != QJsonParseError::NoError)
        throw DecodeError(error.errorString().toStdString() + " at offset " + std::to_string(error.offset));
    if (!doc.isObject())
        throw DecodeError("not a JSON object");
    return doc.object();
}

// Absent and null read as the fallback; any other type is an error. Messages name the field,
// never its value, which may be a credential.
QString textField(const QJsonObject &o, const QString &key)
{
    const QJsonValue v = o.value(key);
    if (v.isUndefined() || v.isNull())
        return {};
    if (!v.isString())
        throw DecodeError(key.toStdString() + " is not a string");
    return v.toString();
}

bool boolField(const QJsonObject &o, const QString &key, bool fallback)
{
    const QJsonValue v = o.value(key);
    if (v.isUndefined() || v.isNull())
        return fallback;
    if (!v.isBool())
        throw DecodeError(key.toStdString() + " is not a bool");
    return v.toBool();
}

QString credentialField(const QJsonObject &o, const QString &key, bool *storedInClear)
{
    // An empty credential does not count as stored in clear, and a flag that is already raised
    // stays raised. Text that cannot be unprotected reads as an empty credential, not as a
    // decoding error.
    const QString stored = textField(o, key);
    *storedInClear = *storedInClear || (!stored.isEmpty() && !SecretProtection::isProtected(stored));
    return SecretProtection::unprotect(stored).value_or(QString());
}

template<typename T, typename Build>
DecodedOptions<T> decode(const QString &json, Build build)
{
    DecodedOptions<T> out;
    try {
        out.options = build(parseObject(json), &out.storedInClear);
    } catch (const DecodeError &e) {
        out.error = QString::fromStdString(e.what());
        // The builder may have raised the flag before a later field threw, as with an unprotected
        // url followed by an includeTag that is no bool. The options were never assigned then and
        // keep their defaults, so the flag must not speak for them.
        out.storedInClear = false;
    }
    return out;
}
} // namespace

std::optional<QString> ExportOptionsJson::encode(const FlomoStyleAPIOptions &options)
{
    const std::optional<QString> url = SecretProtection::protect(options.url);
    if (!url)
        return std::nullopt;
    // The order of this list is the order in the stored text.
    return orderedObject({{kUrl, *url},
                          {kIncludeCategoryAsTag, options.includeCategoryAsTag},
                          {kIncludeTag, options.includeTag},
                          {kExtractContent, options.extractContent}});
}

std::optional<QString> ExportOptionsJson::encode(const NotionAPIOptions &options)
{
    const std::optional<QString> secrets = SecretProtection::protect(options.secrets);
    if (!secrets)
        return std::nullopt;
    // Only the secrets go through protection; the page ID is written as it is.
    return orderedObject({{kSecrets, *secrets}, {kPageID, options.pageID}});
}

DecodedOptions<FlomoStyleAPIOptions> ExportOptionsJson::decodeFlomo(const QString &json)
{
    return decode<FlomoStyleAPIOptions>(json, [](const QJsonObject &o, bool *storedInClear) {
        FlomoStyleAPIOptions options;
        options.url = credentialField(o, kUrl, storedInClear);
        // A record that lacks the two switches reads them as on, while a missing extractContent
        // reads as empty text.
        options.includeCategoryAsTag = boolField(o, kIncludeCategoryAsTag, true);
        options.includeTag = boolField(o, kIncludeTag, true);
        options.extractContent = textField(o, kExtractContent);
        return options;
    });
}

DecodedOptions<NotionAPIOptions> ExportOptionsJson::decodeNotion(const QString &json)
{
    return decode<NotionAPIOptions>(json, [](const QJsonObject &o, bool *storedInClear) {
        NotionAPIOptions options;
        options.secrets = credentialField(o, kSecrets, storedInClear);
        options.pageID = textField(o, kPageID);
        return options;
    });
}
