#include "util/utf8_keyword_scanner.h"

#include "util/search_text.h"

#include <QStringView>

#include <array>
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

// A library's texts are read whole for every broad search: they are read thirty-two bytes at a
// time, in the widest instructions the processor has (a copy of each function per kind).
using Block = signed char __attribute__((vector_size(32)));
constexpr qsizetype kBlock = sizeof(Block);
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__)
#define LQ_WIDEST_VECTORS __attribute__((target_clones("avx2", "default")))
#else
#define LQ_WIDEST_VECTORS
#endif

bool anyLane(const Block &block)
{
    quint64 words[kBlock / 8];
    std::memcpy(words, &block, kBlock);
    quint64 any = 0;
    for (quint64 word : words)
        any |= word;
    return any != 0;
}

// Bytes of a character beyond ASCII never fall in A-Z, so folding every byte keeps the text's
// characters where they were.
LQ_WIDEST_VECTORS void foldAsciiLetters(QByteArrayView text, char *out)
{
    qsizetype i = 0;
    for (; i + kBlock <= text.size(); i += kBlock) {
        // Signed bytes: one beyond ASCII is negative, so below "A".
        Block x;
        std::memcpy(&x, text.data() + i, kBlock);
        const Block folded = x | ((x >= 'A') & (x <= 'Z') & 0x20);
        std::memcpy(out + i, &folded, kBlock);
    }
    for (; i < text.size(); ++i)
        out[i] = foldAscii(text[i]);
}

// Where needle (two bytes or more) first occurs from at on, or -1 with at moved on to where the
// blocks stop. Its first and last bytes are checked at every position of a block at once, and
// the middle only where both agree; memmem checks about one position at a time.
LQ_WIDEST_VECTORS qsizetype findInBlocks(const char *s, qsizetype n, QByteArrayView needle, qsizetype &at)
{
    const qsizetype k = needle.size();
    const Block first = Block{} + static_cast<signed char>(needle[0]);
    const Block last = Block{} + static_cast<signed char>(needle[k - 1]);
    for (; at + k - 1 + kBlock <= n; at += kBlock) {
        Block starts;
        Block ends;
        std::memcpy(&starts, s + at, kBlock);
        std::memcpy(&ends, s + at + k - 1, kBlock);
        const Block candidates = (starts == first) & (ends == last);
        if (!anyLane(candidates))
            continue;
        for (qsizetype lane = 0; lane < kBlock; ++lane) {
            if (candidates[lane] && std::memcmp(s + at + lane + 1, needle.data() + 1, size_t(k - 2)) == 0)
                return at + lane;
        }
    }
    return -1;
}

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
        if (const qsizetype found = findInBlocks(s, n, needle, at); found >= 0)
            return found;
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
