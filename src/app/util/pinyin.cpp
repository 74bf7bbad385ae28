#include "util/pinyin.h"

#include "util/logger.h"

#include <unicode/translit.h>
#include <unicode/uscript.h>
#include <unicode/unistr.h>

#include <QList>
#include <QThreadPool>

#include <memory>
#include <mutex>

namespace {
std::unique_ptr<icu::Transliterator> createTransliterator()
{
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::Transliterator> t(icu::Transliterator::createInstance(
        icu::UnicodeString::fromUTF8("Han-Latin; Latin-ASCII; Lower"), UTRANS_FORWARD, status));
    if (U_FAILURE(status)) {
        Logger::d(QStringLiteral("Pinyin transliterator unavailable: ") + QString::fromUtf8(u_errorName(status)));
        return nullptr;
    }
    return t;
}

// One per thread: ICU transliterators are not thread-safe.
icu::Transliterator *transliterator()
{
    thread_local std::unique_ptr<icu::Transliterator> t = createTransliterator();
    return t.get();
}

bool isHan(char32_t cp)
{
    UErrorCode status = U_ZERO_ERROR;
    return uscript_getScript(UChar32(cp), &status) == USCRIPT_HAN && U_SUCCESS(status);
}

// Pinyin of one Han character, letters only.
std::optional<QString> syllable(icu::Transliterator &t, char32_t cp)
{
    icu::UnicodeString s{UChar32(cp)};
    t.transliterate(s);
    std::string utf8;
    s.toUTF8String(utf8);
    QString out;
    for (const QChar c : QString::fromStdString(utf8)) {
        if (c.isLetter())
            out.append(c);
    }
    if (out.isEmpty() || (out.size() == 1 && out.at(0).unicode() == cp))
        return std::nullopt;
    return out;
}

template<typename Emit>
std::optional<QString> convert(const QString &text, Emit emit)
{
    // Made at the first Han character: a text without one needs no converter.
    icu::Transliterator *t = nullptr;
    QString out;
    for (const char32_t cp : text.toUcs4()) {
        if (isHan(cp) && !t && !(t = transliterator()))
            return std::nullopt;
        // A Han character without a known reading stays as it is.
        std::optional<QString> s = isHan(cp) ? syllable(*t, cp) : std::nullopt;
        if (s)
            emit(out, *s);
        else
            out.append(QString::fromUcs4(&cp, 1));
    }
    return out;
}
} // namespace

void warmUpPinYin()
{
    static std::once_flag started;
    // The transliterator made on the worker is dropped with it; ICU keeps the built rules.
    std::call_once(started, [] { QThreadPool::globalInstance()->start([] { transliterator(); }); });
}

QString tryGetPinYin(const QString &text)
{
    return convert(text, [](QString &out, const QString &s) { out += s; }).value_or(text);
}

QString tryGetShortPinYin(const QString &text)
{
    return convert(text, [](QString &out, const QString &s) { out += s.at(0); }).value_or(text);
}
