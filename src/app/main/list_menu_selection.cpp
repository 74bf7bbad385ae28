/*
 * Keeps the one selected menu entry of the process and carries out taps on entries. For a list
 * backed by an article store, a tap starts loading the first page, hands the store to the app
 * state and then moves the selection, which notifies listeners only when the entry differs. The
 * mark-note list takes its content from an installable source and leaves the selection alone while
 * there is none.
 */
#include "main/list_menu_selection.h"

#include "main/list_menu_rules.h"
#include "model/category.h"
#include "model/tag.h"
#include "notices/toast.h"
#include "prefs/list_settings.h"
#include "store/lists/app_state_controller.h"
#include "store/lists/article_store.h"
#include "store/lists/favourite_history_stores.h"
#include "store/lists/list_metadata.h"
#include "store/ops/article_views.h"
#include "util/detached_task.h"

ListMenuSelection *ListMenuSelection::instance()
{
    // Allocated once and never deleted, so no destructor runs at program exit, when other objects
    // may already be gone.
    static auto *selection = new ListMenuSelection();
    return selection;
}

void ListMenuSelection::ensureStarted()
{
    if (m_started)
        return;
    m_started = true;
    // Set without emitting changed(), so a caller reads current() after this call and does not
    // wait for a signal.
    m_current = ListMenuRules::initialSelection(ListSettings::defaultList.get());
}

void ListMenuSelection::select(const StoreListID &id)
{
    // A selection made before any menu has started counts as the start, so a later ensureStarted
    // cannot overwrite it with the setting.
    m_started = true;
    if (m_current.kind == id.kind && m_current.id == id.id)
        return;
    m_current = id;
    Q_EMIT changed();
}

namespace ListMenuActions {

namespace {

MarkNoteStoreSource &markNoteSource()
{
    static MarkNoteStoreSource source;
    return source;
}

void show(const std::shared_ptr<ArticleStore> &store, const QString &name, ListIcon icon, const StoreListID &id)
{
    // The load is detached, so the store can be on show before its first page has arrived.
    detachTask(store->loadMore(true), QStringLiteral("first page of a list chosen in the list menu"));
    AppStateController::instance()->setArticleStore(store, name, icon);
    ListMenuSelection::instance()->select(id);
}

} // namespace

void showBuiltInList(const ArticleListMeta *meta)
{
    show(meta->makeStore(), meta->name(), meta->icon(), {StoreListID::kPreset, meta->id()});
}

void showMarkNotes(const ListMetadata *meta)
{
    const MarkNoteStoreSource &source = markNoteSource();
    // Calling an empty std::function would throw std::bad_function_call.
    if (!source) {
        showToastInfo(QStringLiteral("标注列表尚未开放"));
        return;
    }
    AppStateController::instance()->setMarkNotehResult(meta->name(), source());
    ListMenuSelection::instance()->select({StoreListID::kPreset, meta->id()});
}

void showCategory(const Category &category)
{
    show(std::make_shared<SingleCategoryArticleStore>(category.name, category.uuid), category.name, ListIcon::Category,
         {StoreListID::kCategory, category.uuid});
}

void showTag(const Tag &tag)
{
    show(std::make_shared<SingleTagArticleStore>(tag.name, tag.uuid), tag.name, ListIcon::Tag, {StoreListID::kTag, tag.uuid});
}

void setMarkNoteStoreSource(MarkNoteStoreSource source)
{
    markNoteSource() = std::move(source);
}

void setAsDefault(const QString &storeListID, const QString &name)
{
    ListSettings::defaultList.set(storeListID);
    showToastSucceed(ListMenuRules::defaultListToast(name));
}

} // namespace ListMenuActions
