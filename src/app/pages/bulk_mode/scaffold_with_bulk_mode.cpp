/*
 * Builds the bar for bulk selection: a count and, beside it, buttons made by a builder function
 * that the caller supplies. The bar calls the builder again when the provider or the theme
 * changes, so a builder reads the selection afresh and its buttons need no updating. The mark-note
 * buttons either act on the provider directly or start detached coroutines. Deletion goes through
 * a confirmation and a blocking job before it leaves bulk mode.
 */
#include "pages/bulk_mode/scaffold_with_bulk_mode.h"

#include "notices/toast.h"
#include "ui/navigation/placeholder_page.h"
#include "store/lists/bulk_mode_provider.h"
#include "store/ops/mark_note_store_manager.h"
#include "ui/controls/flow_layout.h"
#include "ui/controls/icon_button_with_text.h"
#include "ui/overlays/blocking_loading_dialog.h"
#include "ui/overlays/dialogs.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/icon_font.h"
#include "util/detached_task.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>

namespace {

constexpr char16_t kCircleCrossedOut = 0xe14b; // block
constexpr char16_t kSelectAll = 0xe162;
constexpr char16_t kDeleteForever = 0xe92b;
const QColor kDeleteRed = QColor::fromRgba(0xFFB71C1C);
constexpr int kCountLeft = 18;
constexpr int kCountGap = 8;

IconButtonWithText *control(char16_t icon, const QString &caption, bool enabled, std::function<void()> onPressed,
                            QColor color = {})
{
    IconButtonWithText::Options options;
    options.color = color;
    // A disabled button is one without a handler: onPressed stays unset and the passed function is
    // dropped.
    if (enabled)
        options.onPressed = std::move(onPressed);
    return new IconButtonWithText(icon, caption, options);
}

// The count stays 16 px whatever the system's text size.
class SelectionCount : public QLabel
{
public:
    explicit SelectionCount(QWidget *parent) : QLabel(parent)
    {
        setTextFormat(Qt::PlainText);
        QFont font = currentTheme().font(16);
        // Replaces whatever size the theme's font came with; its other attributes are kept.
        font.setPixelSize(16);
        setFont(font);
        setTextColor(this, currentTheme().scheme.onSurface);
    }
};

// Rebuilt from the provider on every change, so the count and the enabled states follow the
// selection and the colours follow the theme.
class ControlBar : public QWidget
{
public:
    ControlBar(BulkModeProvider *provider, bool showExitButton, ScaffoldWithBulkMode::ControlsBuilder controls, QWidget *parent)
        : QWidget(parent), m_provider(provider), m_showExitButton(showExitButton), m_controls(controls)
    {
        setObjectName(QStringLiteral("bulkActionBar"));
        auto *row = new QHBoxLayout(this);
        row->setContentsMargins(kCountLeft, 0, 0, 0);
        row->setSpacing(kCountGap);
        m_count = new SelectionCount(this);
        row->addWidget(m_count);
        // The buttons get a widget and layout of their own because rebuild() empties that layout
        // completely, while the count in the outer row stays.
        m_block = new QWidget(this);
        m_flow = new FlowLayout(m_block, 0, 0);
        row->addWidget(m_block, 1, Qt::AlignVCenter);
        connect(provider, &ChangeNotifier::changed, this, &ControlBar::rebuild);
        connect(&AppThemeHub::instance(), &AppThemeHub::changed, this, &ControlBar::rebuild);
        rebuild();
    }

private:
    void rebuild()
    {
        if (!m_provider->isBulkMode())
            return; // on its way out
        m_count->setText(QStringLiteral("选中 ") + QString::number(m_provider->totalSelected()) + QStringLiteral(" 项"));
        setTextColor(m_count, currentTheme().scheme.onSurface);
        // A pressed control may be what asked for the rebuild: it goes after its own press.
        while (QLayoutItem *item = m_flow->takeAt(0)) {
            if (QWidget *old = item->widget()) {
                // deleteLater() leaves the old button a child of the block until the event loop
                // runs, so without hiding it would still be drawn among the new ones.
                old->hide();
                old->deleteLater();
            }
            // takeAt() hands over the layout item, and deleting that item does not delete its
            // widget, so the two are freed separately.
            delete item;
        }
        for (QWidget *widget : m_controls(this, m_provider, m_showExitButton)) {
            widget->setParent(m_block);
            m_flow->addWidget(widget);
            // setParent() hides a widget, and one added to a parent already on screen stays hidden
            // until it is shown.
            widget->show();
        }
    }

    BulkModeProvider *m_provider;
    bool m_showExitButton;
    ScaffoldWithBulkMode::ControlsBuilder m_controls;
    QLabel *m_count;
    QWidget *m_block;
    FlowLayout *m_flow;
};

// The ids are taken by value so that the list lives in the coroutine's own frame across the await.
Task<> deleteMarkNotesJob(QList<qint64> ids)
{
    const bool deleted = co_await MarkNoteStoreManager::deleteByIDs(ids);
    Q_UNUSED(deleted)
}

Task<> askToDeleteMarkNotes(QPointer<QWidget> context, BulkModeProvider *provider)
{
    // Read once, before the dialog opens, so the number the user confirms and the notes deleted
    // are the same even if the selection changes meanwhile.
    const QList<qint64> ids = provider->allSelected();
    ConfirmDialogOptions options;
    options.content = QStringLiteral("确定要删除 ") + QString::number(ids.size()) + QStringLiteral(" 条标注？");
    options.confirmBtnTxt = QStringLiteral("删除");
    const QString title = QStringLiteral("确认删除标注");
    const bool confirmed = co_await showConfirmDialog(context, title, options);
    // The bar may have been destroyed while the dialog was open, which leaves context null.
    // Returning here does not touch the selection.
    if (!confirmed || !context)
        co_return;
    // The lambda is not a coroutine itself: it passes the ids to one that keeps its own copy, so
    // the running job does not depend on the lambda staying alive.
    const BlockingLoadingDialog::Job job = [ids](QWidget *) { return deleteMarkNotesJob(ids); };
    const QString jobName = QStringLiteral("BulkMarkNoteDeleteForever");
    const BlockingJobResult result = co_await BlockingLoadingDialog::show(context, job, jobName);
    if (!result)
        showToastError(QStringLiteral("删除失败"));
    // Reached after a failed job too, so bulk mode ends either way once the deletion was
    // confirmed.
    provider->exitBulkMode();
}

} // namespace

namespace ScaffoldWithBulkMode {

// ControlsBuilder is a plain function pointer, so a builder cannot capture state and must get all
// it needs from its three arguments.
QWidget *buildControlBar(BulkModeProvider *provider, QWidget *parent, bool showExitButton, ControlsBuilder controls)
{
    return new ControlBar(provider, showExitButton, controls, parent);
}

QList<QWidget *> buildMenuForMarkNote(QWidget *context, BulkModeProvider *provider, bool showExitButton)
{
    // With nothing selected, the cancel, delete and export buttons get no handler, while close and
    // select-all still work.
    const bool any = !provider->emptySelected();
    // The handlers run long after this function has returned; the guard turns null if the bar is
    // destroyed first.
    QPointer<QWidget> guard(context);
    QList<QWidget *> controls;
    if (showExitButton)
        controls << control(Icons::kClose, QStringLiteral("关闭"), true, [provider] { provider->exitBulkMode(); });
    controls << control(kCircleCrossedOut, QStringLiteral("取消选择"), any, [provider] { provider->clearSelected(); });
    controls << control(kSelectAll, QStringLiteral("全选"), true,
                        [provider] { detachTask(provider->selectAllIDs(), QStringLiteral("select all mark notes")); });
    controls << control(
        kDeleteForever, QStringLiteral("删除标注"), any,
        [guard, provider] { detachTask(askToDeleteMarkNotes(guard, provider), QStringLiteral("BulkMarkNoteDeleteForever")); },
        kDeleteRed);
    // The mark-note export options arrive with export; until then the page says so.
    controls << control(AppGlyphs::material(AppGlyphs::kExport), QStringLiteral("导出所选"), any, [guard] {
        if (guard)
            detachTask(PlaceholderPage::open(guard, QStringLiteral("导出所选")), QStringLiteral("bulk mark-note export"));
    });
    return controls;
}

QWidget *markNoteBar(QWidget *parent)
{
    // Fixes everything but the parent, which gives the one-argument form that bulk mode takes as
    // its bar builder.
    return buildControlBar(BulkModeProvider::instance(), parent, true, &buildMenuForMarkNote);
}

} // namespace ScaffoldWithBulkMode
