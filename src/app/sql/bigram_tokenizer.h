#pragma once

#include <QString>
#include <QStringList>

struct sqlite3;

// The full-text tokenizer "lq_bigram": every pair of neighbouring characters, case-folded, is
// one token, so any text of two or more characters (Chinese without word breaks included) is
// found through the index. Pairs that hold a blank are left out: a search word never holds
// one. Every connection of the program registers it, since the triggers that keep the index
// in step run on whichever connection writes an article.
namespace BigramTokenizer {

inline constexpr const char *kName = "lq_bigram";

// Throws DbError when the connection lacks the full-text module.
void registerOn(sqlite3 *db);

// The distinct tokens of a word, case-folded, in order of first appearance; empty for a word
// of fewer than two characters.
QStringList tokensOf(const QString &word);

} // namespace BigramTokenizer
