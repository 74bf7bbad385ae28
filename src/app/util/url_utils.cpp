#include "util/url_utils.h"

#include <QHostAddress>

#include "util/text_utils.h"

const QRegularExpression &urlRegExp()
{
    // Unicode properties so that \s also stops at ideographic and other non-ASCII spaces.
    static const QRegularExpression re(QStringLiteral("http(s)?://[^\\s，。！]+"),
                                       QRegularExpression::UseUnicodePropertiesOption);
    return re;
}

std::optional<QString> parseURLFromString(const QString &text)
{
    const QRegularExpressionMatch m = urlRegExp().match(replaceLoneSurrogates(text));
    if (!m.hasMatch() || m.capturedLength() == 0)
        return std::nullopt;
    return m.captured();
}

namespace {
bool isLocalIPv4(quint32 address)
{
    const auto in = [address](quint32 network, int bits) { return (address >> (32 - bits)) == (network >> (32 - bits)); };
    return in(0x7F000000, 8)       // 127/8, loopback
           || in(0x00000000, 8)    // 0/8, "this" network
           || in(0x0A000000, 8)    // 10/8
           || in(0xAC100000, 12)   // 172.16/12
           || in(0xC0A80000, 16)   // 192.168/16
           || in(0xA9FE0000, 16)   // 169.254/16, link-local
           || in(0x64400000, 10);  // 100.64/10, shared address space
}

bool isLocalAddress(const QHostAddress &address)
{
    bool mapped = false;
    const quint32 ipv4 = address.toIPv4Address(&mapped);
    if (mapped)
        return isLocalIPv4(ipv4);
    if (address.protocol() != QAbstractSocket::IPv6Protocol)
        return false;
    const Q_IPV6ADDR bytes = address.toIPv6Address();
    return address.isLoopback() || address == QHostAddress(QHostAddress::AnyIPv6) || address.isLinkLocal()
           || (bytes[0] & 0xFE) == 0xFC; // fc00::/7, unique local
}
} // namespace

std::optional<QString> localNetworkHost(const QUrl &url)
{
    // QUrl gives the host as the browser will use it: lower case, IPv4 forms such as
    // "2130706433" or "0x7f.1" written out, IPv6 without brackets.
    const QString host = url.host(QUrl::FullyDecoded).toLower();
    if (host.isEmpty())
        return std::nullopt;
    const QString name = host.endsWith(u'.') ? host.chopped(1) : host;
    if (name == QLatin1String("localhost") || name.endsWith(QLatin1String(".localhost")))
        return host;
    const QHostAddress address(name);
    if (address.isNull() || !isLocalAddress(address))
        return std::nullopt;
    return address.protocol() == QAbstractSocket::IPv6Protocol ? u'[' + host + u']' : host;
}
