#include "util/utf8_keyword_scanner.h"

#include "util/search_text.h"

#include <QStringView>

#include <array>
#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#elif defined(__SSE2__)
#include <emmintrin.h>
#endif
#include <cstring>
#include <utility>

namespace {

// Blocks whose characters have no case: a caseless expression matches such a character only
// by itself, as a comparison of bytes does. The fullwidth letters lie between the ranges kept.
constexpr std::array<std::pair<char32_t, char32_t>, 14> kCaselessBlocks{{
    {0x2000, 0x206F},   // general punctuation
    {0x2E80, 0x2FDF},   // radicals
    {0x3000, 0x312F},   // CJK symbols and punctuation, kana, bopomofo
    {0x3190, 0x31BF},   // kanbun, extended bopomofo
    {0x31F0, 0x31FF},   // katakana extensions
    {0x3400, 0x4DBF},   // ideographs, extension A
    {0x4E00, 0x9FFF},   // ideographs
    {0xAC00, 0xD7A3},   // Hangul syllables
    {0xF900, 0xFAFF},   // compatibility ideographs
    {0xFE30, 0xFE4F},   // CJK compatibility forms
    {0xFF01, 0xFF20},   // fullwidth punctuation and digits
    {0xFF3B, 0xFF40},
    {0xFF5B, 0xFF65},
    {0x20000, 0x3FFFF}, // ideographs outside the basic plane
}};

bool isCaseless(char32_t c)
{
    for (const auto &[first, last] : kCaselessBlocks) {
        if (c >= first && c <= last)
            return true;
    }
    return false;
}

bool keepsExpressionMeaning(char32_t c)
{
    return c == U'^' || c == U'{' || c == U'}' || c == U'|';
}

// Whether every character of the word is one that bytes judge as the expression does.
bool bytesCanMatch(QStringView word)
{
    for (qsizetype i = 0; i < word.size(); ++i) {
        char32_t c = word.at(i).unicode();
        if (QChar::isHighSurrogate(c) && i + 1 < word.size() && word.at(i + 1).isLowSurrogate()) {
            c = QChar::surrogateToUcs4(word.at(i), word.at(i + 1));
            ++i;
        } else if (QChar::isSurrogate(c)) {
            return false;
        }
        if (c < 0x80 ? keepsExpressionMeaning(c) : !isCaseless(c))
            return false;
    }
    return true;
}

char foldAscii(char c)
{
    return c >= 'A' && c <= 'Z' ? char(c + ('a' - 'A')) : c;
}

bool isAsciiLetter(char c)
{
    return foldAscii(c) >= 'a' && foldAscii(c) <= 'z';
}

// Bytes of a character beyond ASCII never fall in A-Z, so folding every byte keeps the text's
// characters where they were. Many bytes at a time: the text of a library is read whole.
void foldAsciiLetters(QByteArrayView text, char *out)
{
    qsizetype i = 0;
#if defined(__SSE2__)
    // Signed comparisons: a byte beyond ASCII is negative, so below "A".
    const __m128i belowA = _mm_set1_epi8('A' - 1);
    const __m128i aboveZ = _mm_set1_epi8('Z' + 1);
    const __m128i caseBit = _mm_set1_epi8(0x20);
    for (; i + 16 <= text.size(); i += 16) {
        const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i *>(text.data() + i));
        const __m128i upper = _mm_and_si128(_mm_cmpgt_epi8(x, belowA), _mm_cmplt_epi8(x, aboveZ));
        _mm_storeu_si128(reinterpret_cast<__m128i *>(out + i), _mm_or_si128(x, _mm_and_si128(upper, caseBit)));
    }
#endif
    constexpr quint64 kOnes = 0x0101010101010101ULL;
    constexpr quint64 kHighBits = 0x80 * kOnes;
    for (; i + 8 <= text.size(); i += 8) {
        quint64 x;
        std::memcpy(&x, text.data() + i, 8);
        const quint64 low7 = x & ~kHighBits;
        // A byte's high bit: at least "A", above "Z", and ASCII at all.
        const quint64 atLeastA = low7 + (0x80 - 'A') * kOnes;
        const quint64 aboveZ = low7 + (0x80 - 'Z' - 1) * kOnes;
        const quint64 upper = (atLeastA ^ aboveZ) & ~x & kHighBits;
        x |= upper >> 2;
        std::memcpy(out + i, &x, 8);
    }
    for (; i < text.size(); ++i)
        out[i] = foldAscii(text[i]);
}

// The first position from at on, below end - k + 1, where needle may begin: its first and last
// bytes are checked at sixteen (or thirty-two) positions at once, and the middle only where
// both agree. A library's texts are read whole for every broad search, and memmem checks about
// one position at a time. at is moved on to where the blocks stop.
#if defined(__SSE2__)
qsizetype findInBlocks16(const char *s, qsizetype n, QByteArrayView needle, qsizetype &at)
{
    const qsizetype k = needle.size();
    const __m128i first = _mm_set1_epi8(needle[0]);
    const __m128i last = _mm_set1_epi8(needle[k - 1]);
    for (; at + k - 1 + 16 <= n; at += 16) {
        const __m128i startBytes = _mm_loadu_si128(reinterpret_cast<const __m128i *>(s + at));
        const __m128i endBytes = _mm_loadu_si128(reinterpret_cast<const __m128i *>(s + at + k - 1));
        unsigned mask = unsigned(_mm_movemask_epi8(_mm_and_si128(_mm_cmpeq_epi8(first, startBytes), _mm_cmpeq_epi8(last, endBytes))));
        while (mask != 0) {
            const int bit = __builtin_ctz(mask);
            if (std::memcmp(s + at + bit + 1, needle.data() + 1, size_t(k - 2)) == 0)
                return at + bit;
            mask &= mask - 1;
        }
    }
    return -1;
}
#endif

#if defined(__x86_64__) && defined(__GNUC__)
#define LQ_SCANNER_AVX2 1
__attribute__((target("avx2"))) qsizetype findInBlocks32(const char *s, qsizetype n, QByteArrayView needle, qsizetype &at)
{
    const qsizetype k = needle.size();
    const __m256i first = _mm256_set1_epi8(needle[0]);
    const __m256i last = _mm256_set1_epi8(needle[k - 1]);
    for (; at + k - 1 + 32 <= n; at += 32) {
        const __m256i startBytes = _mm256_loadu_si256(reinterpret_cast<const __m256i *>(s + at));
        const __m256i endBytes = _mm256_loadu_si256(reinterpret_cast<const __m256i *>(s + at + k - 1));
        unsigned mask = unsigned(_mm256_movemask_epi8(_mm256_and_si256(_mm256_cmpeq_epi8(first, startBytes), _mm256_cmpeq_epi8(last, endBytes))));
        while (mask != 0) {
            const int bit = __builtin_ctz(mask);
            if (std::memcmp(s + at + bit + 1, needle.data() + 1, size_t(k - 2)) == 0)
                return at + bit;
            mask &= mask - 1;
        }
    }
    return -1;
}

bool hasAvx2()
{
    static const bool has = __builtin_cpu_supports("avx2");
    return has;
}
#endif

// Where needle first occurs in text from from on, or -1.
qsizetype find(QByteArrayView text, QByteArrayView needle, qsizetype from = 0)
{
    const char *s = text.data();
    const qsizetype n = text.size();
    const qsizetype k = needle.size();
    if (k == 0)
        return from <= n ? from : -1;
    qsizetype at = from;
    if (k >= 2) {
#if defined(LQ_SCANNER_AVX2)
        if (hasAvx2()) {
            if (const qsizetype found = findInBlocks32(s, n, needle, at); found >= 0)
                return found;
        }
#endif
#if defined(__SSE2__)
        if (const qsizetype found = findInBlocks16(s, n, needle, at); found >= 0)
            return found;
#endif
    }
    if (at + k > n)
        return -1;
    const void *found = memmem(s + at, size_t(n - at), needle.data(), size_t(k));
    return found ? static_cast<const char *>(found) - s : -1;
}

bool contains(QByteArrayView text, QByteArrayView needle)
{
    return find(text, needle) >= 0;
}

} // namespace

std::optional<Utf8KeywordScanner> Utf8KeywordScanner::forKeyword(const SearchKeyword &keyword)
{
    if (!keyword.isValid())
        return std::nullopt;
    Utf8KeywordScanner scanner;
    for (const QString &word : keyword.words()) {
        if (!bytesCanMatch(word))
            return std::nullopt;
        QByteArray bytes = word.toUtf8();
        for (char &c : bytes) {
            scanner.m_foldsLetters |= isAsciiLetter(c);
            c = foldAscii(c);
            scanner.m_hasKOrS |= c == 'k' || c == 's';
        }
        scanner.m_words.append(bytes);
    }
    return scanner;
}

Utf8KeywordScanner::Scan Utf8KeywordScanner::scan(QByteArrayView text)
{
    Scan result;
    if (m_words.isEmpty())
        return result;
    // The two characters outside ASCII that fold onto an ASCII letter: KELVIN SIGN, LATIN SMALL
    // LETTER LONG S.
    if (m_hasKOrS && (contains(text, "\xE2\x84\xAA") || contains(text, "\xC5\xBF"))) {
        result.decided = false;
        return result;
    }
    if (m_foldsLetters) {
        m_folded.resize(text.size());
        foldAsciiLetters(text, m_folded.data());
        text = QByteArrayView(m_folded);
    }
    QList<qsizetype> next(m_words.size());
    for (qsizetype w = 0; w < m_words.size(); ++w)
        next[w] = find(text, m_words.at(w));
    qsizetype cursor = 0;
    while (true) {
        qsizetype chosen = -1;
        for (qsizetype w = 0; w < m_words.size(); ++w) {
            if (next[w] >= 0 && (chosen < 0 || next[w] < next[chosen]))
                chosen = w;
        }
        if (chosen < 0)
            break;
        ++result.count;
        cursor = next[chosen] + m_words.at(chosen).size();
        for (qsizetype w = 0; w < m_words.size(); ++w) {
            if (next[w] >= 0 && next[w] < cursor)
                next[w] = cursor <= text.size() ? find(text, m_words.at(w), cursor) : -1;
        }
    }
    return result;
}
