/*
 * Carries the result of the two table steps out of the transaction, so that memory and the shown
 * list are touched only after it has returned.
 */
#include "store/providers/label_removal.h"

#include "db/session_database.h"
#include "store/lists/app_state_controller.h"

void removeLabel(const QString &uuid, LabelRemoval tables, const std::function<void()> &forget)
{
    struct Outcome {
        bool removed = false;
        bool articlesChanged = false;
    };
    const Outcome outcome = SessionDb::transaction([&](Database &) {
        Outcome o;
        o.removed = tables.removeRow(uuid) > 0;
        if (o.removed)
            o.articlesChanged = tables.removeFromArticles(uuid) > 0;
        return o;
    });
    if (!outcome.removed)
        return;
    // Memory is cleared before the reload below, so that the reload already finds the label gone.
    forget();
    if (outcome.articlesChanged)
        AppStateController::instance()->reloadCurrentStore();
}
