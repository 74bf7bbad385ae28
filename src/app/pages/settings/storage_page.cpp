/*
 * Shows how much space the cached images take, lets the user choose a limit and empties the cache
 * after a confirmation. A count writes m_usedBytes and emits cacheStatsChanged, which makes the
 * usage row rewrite its title. The limit line follows the settings provider and the clear row
 * follows the cache's clearing flag, so each part is updated from its own source. Both actions are
 * coroutines that a click starts and detaches.
 */
#include "pages/settings/storage_page.h"

#include "ui/controls/accent_text_button.h"
#include "ui/theme/app_theme.h"
#include "ui/overlays/dialogs.h"
#include "ui/controls/first_frame.h"
#include "ui/controls/help_message_container.h"
#include "ui/theme/icon_font.h"
#include "ui/controls/list_tile.h"
#include "ui/controls/loading_indicator.h"
#include "ui/navigation/pelto_page_route.h"
#include "ui/overlays/popup_menu.h"
#include "ui/controls/provider_helpers.h"
#include "ui/controls/text_button.h"
#include "ui/navigation/page_frame.h"
#include "pages/settings/storage_usage.h"
#include "store/file_cache/cache_file_db.h"
#include "store/file_cache/file_cache_store.h"
#include "prefs/settings_provider.h"
#include "prefs/settings_provider.h"
#include "util/detached_task.h"
#include "util/logger.h"
#include "prefs/app_settings.h"

#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

namespace {

constexpr int kSpinnerSize = 22;
constexpr qreal kSpinnerStroke = 2;
constexpr int kSpinnerAlpha = 80;
constexpr QMargins kHelpMargin{12, 8, 12, 8};
constexpr qreal kHelpTextSize = 13;

const QString kHelpText = QStringLiteral(
    "当图片占用空间超出限制时，应用将优先清除那些很久没使用到的数据。\n"
    "已删除的数据在需要用到时会尝试重新下载，但有些情况可能会下载失败，比如图片已经被网站删除，或图片链接已经失效的情况。");

const QString kConfirmContent = QStringLiteral(
    "此举会清空当前设备的文章图片数据，后面如果使用到相关图片时，应用会尝试重新下载，但是有些图片可能无法再下载到。\n"
    "如果磁盘空间充足，不建议清空图片数据，设置一个空间上限即可。");

QLabel *subtitleLabel(const QString &text)
{
    auto *label = new QLabel(text);
    label->setWordWrap(true);
    return label;
}

} // namespace

Task<> StoragePage::open(QWidget *context)
{
    PeltoPageRouteOptions options;
    options.responsive = true;
    const auto build = [](QWidget *) { return new StoragePage; };
    co_await pushPage(context, build, options, PageStack::Root);
}

StoragePage::StoragePage(QWidget *parent) : QWidget(parent)
{
    FileCacheStore::instance(); // the clear row watches its busy flag from the start
    auto *body = new QWidget;
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(buildUsageRow());
    column->addWidget(buildClearRow());
    column->addWidget(buildHelpBox());
    column->addStretch();

    layOutScrollingPage(this, QStringLiteral("数据存储"), body);

    QPointer<StoragePage> self(this);
    // The count runs synchronously, so it is put off until the page has been drawn and does not
    // delay its appearance. The page may be gone by then, hence the guarded pointer.
    runAfterFirstFrame(this, [self] {
        if (self)
            self->updateCacheStats();
    });
}

QWidget *StoragePage::buildUsageRow()
{
    m_limitButton = accentTextButton(QStringLiteral("调整限制"));
    m_limitButton->setToolTip(QStringLiteral("调整限制"));
    connect(m_limitButton, &QAbstractButton::clicked, this, [this] { detachTask(chooseLimit(), QStringLiteral("cache limit")); });

    SettingsProvider *settings = SettingsProvider::instance();
    ListTile::Options options;
    options.leadingIcon = Icons::kStorage;
    // No count has been made yet, so the title starts as an empty string.
    options.title = StorageUsage::usageText(m_usedBytes);
    // The first function reads the limit and the second turns it into a label, so a new limit
    // replaces the subtitle and not the whole tile.
    options.subtitleWidget = selectProvider(
        settings, [](QWidget *, SettingsProvider *) { return AppSettings::storageCacheLimitionInMB.get(); },
        [](QWidget *, qint64 limit, QWidget *) { return subtitleLabel(StorageUsage::limitText(limit)); });
    options.trailing = m_limitButton;
    m_usageRow = new ListTile(options);
    // With the tile as context, the slot goes away together with the label it writes to.
    connect(this, &StoragePage::cacheStatsChanged, m_usageRow,
            [this] { m_usageRow->titleLabel()->setText(StorageUsage::usageText(m_usedBytes)); });
    return m_usageRow;
}

QWidget *StoragePage::buildClearRow()
{
    FileCacheStore *cache = FileCacheStore::instance();
    // Each run of this builder makes a new tile, so a pointer to an earlier row must not be kept
    // across a rebuild.
    m_clearScope = new ProviderScope(
        [this, cache](QWidget *, QWidget *) {
            const bool clearing = cache->isClearing();
            ListTile::Options options;
            if (clearing) {
                LoadingIndicator *spinner = loadingIndicator({false, kSpinnerSize, kSpinnerSize, kSpinnerStroke});
                spinner->setColor(withAlpha(currentTheme().scheme.onPrimary, kSpinnerAlpha));
                spinner->setFixedSize(kSpinnerSize, kSpinnerSize);
                options.leading = spinner;
            } else {
                options.leadingIcon = Icons::kClearAll;
            }
            options.title = QStringLiteral("清除文章图片数据");
            options.subtitle = QStringLiteral("清除当前设备所有文章图片数据");
            options.onTap = [this] { detachTask(clearImageData(), QStringLiteral("clear image data")); };
            auto *row = new ListTile(options);
            // A disabled row takes no taps, so a second clear cannot be started from here while
            // one is running.
            row->setEnabled(!clearing);
            return row;
        },
        nullptr);
    connect(cache, &FileCacheStore::clearingChanged, m_clearScope, &ProviderScope::rebuild);
    return m_clearScope;
}

QWidget *StoragePage::buildHelpBox()
{
    auto *text = new QLabel(kHelpText);
    text->setWordWrap(true);
    text->setFont(currentTheme().font(kHelpTextSize));
    return new HelpMessageContainer(text, kHelpMargin, kHelpMargin);
}

ListTile *StoragePage::clearRow() const
{
    // Looked up on each call because a rebuild replaces the row; the cast gives null if the scope
    // holds no ListTile.
    return qobject_cast<ListTile *>(m_clearScope->built());
}

void StoragePage::updateCacheStats()
{
    try {
        // The member is assigned only after the count has returned, so an exception leaves the old
        // value in place, and the early return skips the signal.
        m_usedBytes = StorageUsage::usedBytes(CacheFileDB::countCacheSize());
    } catch (const std::exception &e) {
        Logger::d(QStringLiteral("StoragePage: counting the image cache failed: ") + QString::fromUtf8(e.what()));
        return;
    }
    Q_EMIT cacheStatsChanged();
}

Task<> StoragePage::clearImageData()
{
    QPointer<StoragePage> self(this);
    ConfirmDialogOptions options;
    options.content = kConfirmContent;
    options.confirmBtnTxt = QStringLiteral("清空图片数据");
    const QString title = QStringLiteral("确认清除文章图片数据");
    const bool confirmed = co_await showConfirmDialog(this, title, options);
    // The page can be closed while the dialog is open; then even a confirmed answer is dropped and
    // nothing is cleared.
    if (!confirmed || !self)
        co_return;
    // The clear belongs to the shared store and not to the page. If the page goes away during this
    // wait, only the recount below is skipped.
    co_await FileCacheStore::instance()->clearCache(0);
    if (self)
        self->updateCacheStats();
}

Task<> StoragePage::chooseLimit()
{
    QList<PopupMenuEntry> entries;
    const qint64 current = AppSettings::storageCacheLimitionInMB.get();
    for (const StorageUsage::LimitChoice &choice : StorageUsage::limitChoices())
        entries.append({choice.label, choice.megabytes, StorageUsage::isCurrentLimit(choice, current)});
    // A menu closed without a choice gives an invalid variant, and the stored limit stays. After
    // the wait only the setting is touched, so the page need not exist any more. The unlimited
    // entry brings -1024, which the setting's rule stores as -1.
    const QVariant chosen = co_await showPopupMenu(m_limitButton, entries);
    if (chosen.isValid())
        AppSettings::storageCacheLimitionInMB.set(chosen.toLongLong());
}
