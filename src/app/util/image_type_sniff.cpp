#include "util/image_type_sniff.h"

#include <array>
#include <functional>

namespace {

bool startsWith(const QByteArray &bytes, QByteArrayView prefix)
{
    return bytes.startsWith(prefix);
}

quint8 byteAt(const QByteArray &bytes, int index)
{
    return index < bytes.size() ? quint8(bytes.at(index)) : 0;
}

quint16 le16(const QByteArray &bytes, int index)
{
    return quint16(byteAt(bytes, index) | (byteAt(bytes, index + 1) << 8));
}

bool isJpeg(const QByteArray &b) { return startsWith(b, "\xFF\xD8\xFF"); }
bool isPng(const QByteArray &b) { return startsWith(b, "\x89PNG\r\n\x1A\n"); }
bool isGif(const QByteArray &b) { return startsWith(b, "GIF87a") || startsWith(b, "GIF89a"); }
bool isWebp(const QByteArray &b) { return b.size() >= 12 && startsWith(b, "RIFF") && b.mid(8, 4) == "WEBP"; }
bool isBmp(const QByteArray &b) { return b.size() >= 14 && startsWith(b, "BM"); }
// ICONDIR: reserved 0, type 1 (icon), at least one image.
bool isIco(const QByteArray &b) { return b.size() >= 6 && le16(b, 0) == 0 && le16(b, 2) == 1 && le16(b, 4) > 0; }
bool isTiff(const QByteArray &b) { return startsWith(b, QByteArrayView("II*\0", 4)) || startsWith(b, QByteArrayView("MM\0*", 4)); }
bool isPsd(const QByteArray &b) { return startsWith(b, "8BPS"); }
bool isExr(const QByteArray &b) { return startsWith(b, "\x76\x2F\x31\x01"); }

// TGA has no signature. A file that ends with the version 2 footer is one; otherwise the
// 18-byte header must hold values only a TGA header holds: a colour-map type of 0 or 1, a
// known image type, a non-zero size and a usual pixel depth.
bool isTga(const QByteArray &b)
{
    if (b.endsWith(QByteArrayView("TRUEVISION-XFILE.\0", 18)))
        return true;
    if (b.size() < 18)
        return false;
    const quint8 colourMapType = byteAt(b, 1);
    const quint8 imageType = byteAt(b, 2);
    const quint8 depth = byteAt(b, 16);
    const bool knownType = imageType == 1 || imageType == 2 || imageType == 3 || imageType == 9
                           || imageType == 10 || imageType == 11;
    const bool usualDepth = depth == 8 || depth == 15 || depth == 16 || depth == 24 || depth == 32;
    return colourMapType <= 1 && knownType && usualDepth && le16(b, 12) > 0 && le16(b, 14) > 0;
}

struct Decoder
{
    const char *type;
    bool (*matches)(const QByteArray &);
};

constexpr std::array kDecoders{
    Decoder{"jpg", isJpeg}, Decoder{"png", isPng},   Decoder{"gif", isGif}, Decoder{"webp", isWebp},
    Decoder{"bmp", isBmp},  Decoder{"ico", isIco},   Decoder{"tiff", isTiff}, Decoder{"psd", isPsd},
    Decoder{"exr", isExr},  Decoder{"tga", isTga},
};

} // namespace

QString sniffImageType(const QByteArray &bytes)
{
    for (const Decoder &decoder : kDecoders) {
        if (decoder.matches(bytes))
            return QString::fromLatin1(decoder.type);
    }
    return {};
}
