/*
 * Holds the choices of a search and tells listeners through changed() when a setter has stored
 * one. The field switches all end in setFields(), so one switch gives one notification. The filter
 * setters for mode and missing values return early, without a signal, when there is nothing to
 * change.
 */
#include "store/search/search_options.h"

QString searchTypeText(SearchType type)
{
    switch (type) {
    case SearchType::Article: return QStringLiteral("SearchType.Article");
    case SearchType::MarkNote: return QStringLiteral("SearchType.MarkNote");
    case SearchType::RecycleBin: return QStringLiteral("SearchType.RecycleBin");
    }
    return {};
}

QString arrayMatchText(ArrayMatch match)
{
    return match == ArrayMatch::All ? QStringLiteral("ArrayMatch.All") : QStringLiteral("ArrayMatch.Any");
}

void SearchOptionsController::setSearchType(SearchType type)
{
    m_searchType = type;
    Q_EMIT changed();
}

void SearchOptionsController::setFields(int fields)
{
    m_fields = fields;
    Q_EMIT changed();
}

void SearchOptionsController::setField(int bit, bool on)
{
    // With m_fields at 7, switching bit 2 off gives 5 and switching it on again gives 7; the other
    // bits keep their state. Switching off the last bit leaves 0.
    setFields(on ? (m_fields | bit) : (m_fields & ~bit));
}

QString SearchOptionsController::toString() const
{
    const auto flag = [](bool on) { return on ? QStringLiteral("true") : QStringLiteral("false"); };
    return QStringLiteral("SearchOptionsController{searchType: ") + searchTypeText(m_searchType)
           + QStringLiteral(", searchContent: ") + flag(searchContent()) + QStringLiteral(", searchSummary: ")
           + flag(searchSummary()) + QStringLiteral(", searchTitle: ") + flag(searchTitle()) + u'}';
}

void SelectableFilterController::addOrRemove(const QString &uuid)
{
    // removeOne() returns false for an absent uuid, which is then appended. So the list holds no
    // duplicates, and a uuid removed and chosen again moves to the end.
    if (!m_values.removeOne(uuid))
        m_values.append(uuid);
    Q_EMIT changed();
}

void SelectableFilterController::setMode(ArrayMatch mode)
{
    if (m_mode == mode)
        return;
    // m_includeNoValues is left alone: it reads as false in mode All and takes effect again on the
    // return to Any.
    m_mode = mode;
    Q_EMIT changed();
}

void SelectableFilterController::setIncludeNoValues(bool include)
{
    if (m_mode == ArrayMatch::All || m_includeNoValues == include)
        return;
    m_includeNoValues = include;
    Q_EMIT changed();
}
