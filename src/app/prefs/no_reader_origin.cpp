/*
 * Keeps the current account's set of web origins in memory and mirrors it to one preference entry
 * as a JSON list. The set is read when the single instance is built and again when the registered
 * resetter runs on an account change, so lookups by link need no preference access. An edit
 * changes the set first, then writes the whole list back, and emits changed() last, so listeners
 * that query the store see the new state.
 */
#include "prefs/no_reader_origin.h"

#include "model/article.h"
#include "prefs/preference.h"
#include "util/logger.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <algorithm>
#include <tuple>

namespace {
const QString kNoReaderOrigin = QStringLiteral("noReaderOrigin");

// A damaged list must never stop an article from opening or an account switch, so it reads
// as the empty set (or as the elements that still make sense) and says so in the log.
QSet<Origin> decodeOrigins(const QString &json)
{
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(json.toUtf8(), &error);
    // An empty text is already a parse error; a well-formed document such as {} gets past the
    // parser and is refused by isArray().
    if (error.error != QJsonParseError::NoError || !doc.isArray()) {
        const QString why = error.error != QJsonParseError::NoError ? error.errorString() : QStringLiteral("not a list");
        Logger::d(QStringLiteral("noReaderOrigin unreadable, taken as empty: ") + why);
        return {};
    }
    QSet<Origin> origins;
    const QJsonArray list = doc.array();
    for (const QJsonValue &item : list) {
        // toObject() turns an element that is no object into an empty one, which fromJson()
        // refuses, so a bad entry costs only itself.
        if (const std::optional<Origin> origin = Origin::fromJson(item.toObject()))
            origins.insert(*origin);
        else
            Logger::d(QStringLiteral("noReaderOrigin: an entry that is not an origin was skipped"));
    }
    return origins;
}

bool lessByHost(const Origin &a, const Origin &b)
{
    return std::tie(a.host, a.scheme, a.port) < std::tie(b.host, b.scheme, b.port);
}
} // namespace

NoReaderOrigin *NoReaderOrigin::instance()
{
    static NoReaderOrigin *store = new NoReaderOrigin();
    return store;
}

NoReaderOrigin::NoReaderOrigin()
{
    // Not reset(): that goes through instance(), whose static is still being initialised while
    // this constructor runs.
    resetFromPreference();
    Preference::setResetter(Preference::Resetter::NoReaderOrigin, &NoReaderOrigin::reset);
}

void NoReaderOrigin::reset()
{
    instance()->resetFromPreference();
}

void NoReaderOrigin::resetFromPreference()
{
    const std::optional<QString> stored = Preference::getString(kNoReaderOrigin);
    // An account with nothing stored gets an empty set instead of keeping the previous account's
    // origins.
    m_origins = stored ? decodeOrigins(*stored) : QSet<Origin>();
    Q_EMIT changed();
}

bool NoReaderOrigin::contains(const QString &link) const
{
    const std::optional<Origin> origin = Origin::fromLink(link);
    return origin && m_origins.contains(*origin);
}

ReaderMode NoReaderOrigin::readerModeOf(const Article &article) const
{
    return article.whichReaderMode(contains(article.link));
}

void NoReaderOrigin::add(const QString &link)
{
    const std::optional<Origin> origin = Origin::fromLink(link);
    if (!origin)
        return;
    m_origins.insert(*origin);
    store();
    Q_EMIT changed();
}

bool NoReaderOrigin::remove(const QString &link)
{
    return removeOrigin(Origin::fromLink(link));
}

bool NoReaderOrigin::removeOrigin(const std::optional<Origin> &origin)
{
    if (!origin)
        return false;
    // An origin that is not in the set still leads to a write and a signal; the result speaks of
    // the write, not of whether the origin was listed.
    m_origins.remove(*origin);
    const bool stored = store();
    Q_EMIT changed();
    return stored;
}

QList<Origin> NoReaderOrigin::toSortedList() const
{
    QList<Origin> list(m_origins.cbegin(), m_origins.cend());
    std::sort(list.begin(), list.end(), lessByHost);
    return list;
}

bool NoReaderOrigin::store()
{
    QJsonArray list;
    for (const Origin &origin : toSortedList())
        list.append(origin.toJson());
    return Preference::setString(kNoReaderOrigin, QString::fromUtf8(QJsonDocument(list).toJson(QJsonDocument::Compact)));
}
