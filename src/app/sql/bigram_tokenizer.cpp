/*
 * Splits text into overlapping two-character tokens, for the index through FTS5 and for search
 * words through tokensOf. registerOn fetches the FTS5 interface of a connection and adds the
 * tokenizer to it; from then on SQLite calls tokenize with UTF-8 text. Both paths fold case with
 * fold and skip pairs with a blank, and they must keep doing so in the same way, or searches would
 * look for tokens that the index does not hold.
 */
#include "sql/bigram_tokenizer.h"

#include "sql/db_error.h"

#include <sqlite3.h>

#include <QByteArray>

#include <array>

namespace {

struct CodePoint {
    char32_t value = 0;
    int start = 0; // byte offsets in the input
    int end = 0;
};

// Lenient UTF-8: a broken sequence counts as one replacement character, so every byte lies in
// exactly one code point and offsets stay inside the input.
bool nextCodePoint(const unsigned char *text, int length, int &at, CodePoint &out)
{
    if (at >= length)
        return false;
    out.start = at;
    const unsigned char lead = text[at++];
    int extra = 0;
    char32_t value = lead;
    if (lead >= 0xF0 && lead < 0xF8) {
        extra = 3;
        value = lead & 0x07;
    } else if (lead >= 0xE0) {
        // Leads from 0xF8 up also land here. They take no following bytes, and the check after the
        // loop turns them into U+FFFD.
        extra = lead < 0xF0 ? 2 : 0;
        value = lead & 0x0F;
    } else if (lead >= 0xC0) {
        extra = 1;
        value = lead & 0x1F;
    } else if (lead >= 0x80) {
        value = 0xFFFD;
    }
    for (int i = 0; i < extra; ++i) {
        // The byte that breaks the sequence is not consumed and starts the next code point: E5 41
        // gives U+FFFD for bytes 0 to 1, then "A" for 1 to 2.
        if (at >= length || (text[at] & 0xC0) != 0x80) {
            value = 0xFFFD;
            break;
        }
        // Each following byte adds six bits: E4 BD A0 goes from 0x4 through 0x13D to 0x4F60.
        value = (value << 6) | (text[at++] & 0x3F);
    }
    if (lead >= 0xF8)
        value = 0xFFFD;
    out.value = value;
    out.end = at;
    return true;
}

void appendUtf8(QByteArray &out, char32_t value)
{
    if (value < 0x80) {
        out.append(char(value));
    } else if (value < 0x800) {
        out.append(char(0xC0 | (value >> 6)));
        out.append(char(0x80 | (value & 0x3F)));
    } else if (value < 0x10000) {
        out.append(char(0xE0 | (value >> 12)));
        out.append(char(0x80 | ((value >> 6) & 0x3F)));
        out.append(char(0x80 | (value & 0x3F)));
    } else {
        out.append(char(0xF0 | (value >> 18)));
        out.append(char(0x80 | ((value >> 12) & 0x3F)));
        out.append(char(0x80 | ((value >> 6) & 0x3F)));
        out.append(char(0x80 | (value & 0x3F)));
    }
}

// A four-byte sequence can decode to more than 0x10FFFF, the last Unicode code point; such a value
// has no case and stays as it is.
char32_t fold(char32_t value)
{
    return value > 0x10FFFF ? value : QChar::toCaseFolded(value);
}

int tokenize(Fts5Tokenizer *, void *context, int, const char *text, int length,
             int (*emit)(void *, int, const char *, int, int, int))
{
    const auto *bytes = reinterpret_cast<const unsigned char *>(text);
    int at = 0;
    CodePoint previous;
    bool havePrevious = false;
    QByteArray token;
    CodePoint current;
    while (nextCodePoint(bytes, length, at, current)) {
        current.value = fold(current.value);
        if (havePrevious && previous.value != U' ' && current.value != U' ') {
            token.clear();
            appendUtf8(token, previous.value);
            appendUtf8(token, current.value);
            // The offsets span both characters in the original text, so neighbouring tokens
            // overlap: "岚栖x" yields "岚栖" at bytes 0 to 6 and "栖x" at 3 to 7. A result other than
            // SQLITE_OK ends the run and goes back to FTS5.
            const int rc = emit(context, 0, token.constData(), int(token.size()), previous.start, current.end);
            if (rc != SQLITE_OK)
                return rc;
        }
        // A blank becomes the previous character too, so no pair reaches across it: "a b" yields
        // no token.
        previous = current;
        havePrevious = true;
    }
    return SQLITE_OK;
}

int create(void *, const char **, int, Fts5Tokenizer **out)
{
    // Stateless: any non-null handle will do.
    static int handle = 0;
    *out = reinterpret_cast<Fts5Tokenizer *>(&handle);
    return SQLITE_OK;
}

// Nothing to free, as every handle is the same static variable.
void destroy(Fts5Tokenizer *) {}

fts5_api *fts5ApiOf(sqlite3 *db)
{
    fts5_api *api = nullptr;
    sqlite3_stmt *statement = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT fts5(?1)", -1, &statement, nullptr) != SQLITE_OK)
        return nullptr;
    // FTS5 hands out its interface by writing to a pointer bound under exactly this type name; if
    // the call fails, api stays null and registerOn throws.
    sqlite3_bind_pointer(statement, 1, &api, "fts5_api_ptr", nullptr);
    sqlite3_step(statement);
    sqlite3_finalize(statement);
    return api;
}

} // namespace

void BigramTokenizer::registerOn(sqlite3 *db)
{
    fts5_api *api = fts5ApiOf(db);
    if (!api)
        throw DbError(SQLITE_ERROR, QStringLiteral("SQLite lacks the full-text module FTS5"));
    static fts5_tokenizer tokenizer{create, destroy, tokenize};
    const int rc = api->xCreateTokenizer(api, kName, nullptr, &tokenizer, nullptr);
    if (rc != SQLITE_OK)
        throw DbError(rc, QString::fromUtf8(sqlite3_errstr(rc)));
}

QStringList BigramTokenizer::tokensOf(const QString &word)
{
    QList<char32_t> points;
    // UCS-4 makes a character outside the basic plane count as one, as it does in tokenize, rather
    // than as two surrogates.
    for (char32_t point : word.toUcs4())
        points.append(fold(point));
    QStringList tokens;
    for (qsizetype i = 1; i < points.size(); ++i) {
        if (points[i - 1] == U' ' || points[i] == U' ')
            continue;
        const std::array<char32_t, 2> pair{points[i - 1], points[i]};
        const QString token = QString::fromUcs4(pair.data(), 2);
        // Repeated pairs are kept once: "ABAB" gives "ab" and "ba".
        if (!tokens.contains(token))
            tokens.append(token);
    }
    return tokens;
}
