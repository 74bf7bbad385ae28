#pragma once

#include "store/lists/store_list_id.h"
#include "util/change_notifier.h"

#include <functional>
#include <memory>

class ArticleListMeta;
class ListMetadata;
class MarkNoteListContent;
struct Category;
struct Tag;

// The entry of the list menu drawn as selected, one for the whole run and every menu: the
// first menu fills it from the start-list setting, afterwards only taps move it.
class ListMenuSelection : public ChangeNotifier
{
    Q_OBJECT
public:
    static ListMenuSelection *instance();

    // Reads the start-list setting on the first call of the run; later calls keep what is set.
    void ensureStarted();
    const StoreListID &current() const { return m_current; }
    void select(const StoreListID &id);

private:
    ListMenuSelection() = default;
    StoreListID m_current;
    bool m_started = false;
};

// What a tap or a long press on an entry of the list menu does. A tap shows a fresh store of
// the list (a tap on the selected entry so refreshes it), loading its first page, and selects
// the entry.
namespace ListMenuActions {

void showBuiltInList(const ArticleListMeta *meta);
void showMarkNotes(const ListMetadata *meta);
void showCategory(const Category &category);
void showTag(const Tag &tag);

// The store of all mark notes lives with the mark notes; until it is installed the entry
// only says that the list is not there yet.
using MarkNoteStoreSource = std::function<std::shared_ptr<MarkNoteListContent>()>;
void setMarkNoteStoreSource(MarkNoteStoreSource source);

// Writes the start-list setting, leaving the selection where it is.
void setAsDefault(const QString &storeListID, const QString &name);

} // namespace ListMenuActions
