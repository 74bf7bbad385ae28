/*
 * Holds the tags in a list, with a hash from uuid to position in that list. A step that moves tags
 * must rebuild the hash before the next lookup: index() does only that, sortAndIndex() does it
 * after sorting. Loading leaves the sorting to the first list() call, while create(), update() and
 * remove() write the database first, then sort at once and emit changed().
 */
#include "store/providers/tag_provider.h"

#include "db/article_db.h"
#include "db/session_database.h"
#include "session/session_participants.h"
#include "db/tag_db.h"
#include "model/uuid_generator.h"
#include "store/lists/app_state_controller.h"
#include "store/providers/label_removal.h"
#include "store/lists/column_sort_indicator.h"
#include "util/pinyin.h"

#include <algorithm>

TagProvider *TagProvider::instance()
{
    static TagProvider *provider = new TagProvider();
    return provider;
}

// The lookup goes through get(), so a recently used uuid whose tag has been removed finds nothing
// and is dropped by getItems().
TagProvider::TagProvider()
    : m_recentlyUsed(QStringLiteral("recentlyUsed.tags"), kRecentlyUsedCapacity, [this](const QString &uuid) { return get(uuid); })
{
}

void TagProvider::registerSessionParticipant()
{
    const SessionHook load = SessionHooks::sync([](const SessionContext &) { instance()->load(); });
    SessionParticipants::set(SessionSlot::Tags,
                             {.open = load, .login = load, .logout = SessionHooks::sync([](const SessionContext &) { instance()->reset(); })});
}

void TagProvider::load()
{
    m_tags.clear();
    m_indexByUuid.clear();
    m_tags = TagDB::list(QStringLiteral("deletedAt is NULL"));
    // Sorted when first listed: a start needs the tags, not yet the pinyin of their names.
    m_sorted = false;
    // get() and exist() must work before the first list() call, so the unsorted positions are
    // indexed too.
    index();
    m_recentlyUsed.load();
    Q_EMIT changed();
}

void TagProvider::reset()
{
    m_tags.clear();
    m_indexByUuid.clear();
    m_recentlyUsed.reset();
    Q_EMIT changed();
}

void TagProvider::sortAndIndex() const
{
    for (Tag &tag : m_tags)
        tag.shortPinYin = tryGetShortPinYin(tag.name);
    // std::sort promises no order among equal keys, so tags with the same initials may change
    // places between sorts.
    std::sort(m_tags.begin(), m_tags.end(),
              [](const Tag &a, const Tag &b) { return compareCodeUnits(a.shortPinYin, b.shortPinYin) < 0; });
    m_sorted = true;
    index();
}

void TagProvider::index() const
{
    m_indexByUuid.clear();
    for (qsizetype i = 0; i < m_tags.size(); ++i)
        m_indexByUuid.insert(m_tags.at(i).uuid, i);
}

const QList<Tag> &TagProvider::list() const
{
    // Sorting moves elements although the method is const, so a position taken from m_indexByUuid
    // before this call may no longer fit.
    if (!m_sorted)
        sortAndIndex();
    return m_tags;
}

std::optional<Tag> TagProvider::get(const QString &uuid) const
{
    const auto it = m_indexByUuid.constFind(uuid);
    if (it == m_indexByUuid.cend())
        return std::nullopt;
    return m_tags.at(*it);
}

bool TagProvider::hasSameNameItem(const QString &name) const
{
    return std::any_of(m_tags.cbegin(), m_tags.cend(), [&](const Tag &t) { return t.name == name; });
}

Tag TagProvider::create(const QString &name)
{
    Tag tag;
    tag.uuid = uuidGenerator();
    tag.name = name;
    tag.id = TagDB::create(tag);
    m_tags.append(tag);
    sortAndIndex();
    Q_EMIT changed();
    // Looked up by uuid, since the sort may have moved the tag away from the end; the copy
    // returned also carries the shortPinYin set there.
    return *get(tag.uuid);
}

void TagProvider::update(const QString &uuid, const QString &name)
{
    if (TagDB::update(uuid, name) == 0)
        return;
    const auto it = m_indexByUuid.constFind(uuid);
    if (it != m_indexByUuid.cend())
        m_tags[*it].name = name;
    sortAndIndex();
    Q_EMIT changed();
    AppStateController::instance()->notifyCurrentStoreUI();
}

void TagProvider::remove(const QString &uuid)
{
    removeLabel(uuid, {&TagDB::remove, &ArticleDB::deleteTag}, [this, &uuid] {
        const auto it = m_indexByUuid.constFind(uuid);
        if (it == m_indexByUuid.cend())
            return;
        // Tags behind the removed one move down a place, so the hash is stale until sortAndIndex()
        // has rebuilt it.
        m_tags.removeAt(*it);
        sortAndIndex();
        Q_EMIT changed();
    });
}
