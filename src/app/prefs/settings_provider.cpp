#include "prefs/settings_provider.h"

#include "prefs/preference.h"
#include "prefs/secret_protection.h"
#include "prefs/toolbar_menu_keys.h"
#include "util/logger.h"

#include <QDebug>
#include <QGuiApplication>
#include <QScreen>
#include <QWindow>

#include <algorithm>

namespace {
namespace Key {
const QString checkClipboardOnAppStartup = QStringLiteral("checkClipboardOnAppStartup");
const QString dismissedTipMessages = QStringLiteral("dismissedTipMessages");
const QString exportOptionFlomo = QStringLiteral("exportOptionFlomo");
const QString exportOptionNotion = QStringLiteral("exportOptionNotion");
const QString inBoxApi = QStringLiteral("exportOptionInBoxNote.api");
const QString inBoxIncludeTag = QStringLiteral("exportOptionInBoxNote.includeTag");
const QString inBoxIncludeCategoryAsTag = QStringLiteral("exportOptionInBoxNote.includeCategoryAsTag");
const QString markdownTemplate = QStringLiteral("export.marknote.md.tpl");
const QString markdownTemplateEnabled = QStringLiteral("export.marknote.md.tplEnabled");
const QString markdownDelimiter = QStringLiteral("export.marknote.md.delimiter");
const QString pdfExporter = QStringLiteral("exportOption.PDF.Exporter");
const QString exportDirectory = QStringLiteral("exportDirectory");
const QString exportImageDirectory = QStringLiteral("exportImageDirectory");
const QString readerToolBarOrderedMenuKeys = QStringLiteral("readerToolBarOrderedMenuKeys");
const QString pinReaderToolBar = QStringLiteral("pinReaderToolBar");
const QString pinArticleMarkNoteListRightSide = QStringLiteral("pinArticleMarkNoteListRightSide");
const QString animationDisabled = QStringLiteral("animationDisabled");
const QString boldList = QStringLiteral("boldList");
const QString compactList = QStringLiteral("compactList");
const QString articleListViewStyle = QStringLiteral("articleList.view.style");
const QString splitUnread = QStringLiteral("articleList.default.splitUnread");
const QString defaultList = QStringLiteral("defaultList");
const QString sortOptionPrefix = QStringLiteral("sort_option_");
const QString panelBuiltInArticleList = QStringLiteral("panel.builtInArticleList.expanded");
const QString panelCategory = QStringLiteral("panel.category.expanded");
const QString panelTag = QStringLiteral("panel.tag.expanded");
const QString latestReadArticleID = QStringLiteral("latestReadArticleID");
const QString latestReadArticleProgress = QStringLiteral("latestReadArticleProgress");
const QString latestReadArticleKeepReading = QStringLiteral("latestReadArticleKeepReading");
const QString openLatestReadArticleAtStartup = QStringLiteral("openLatestReadArticleAtStartup");
const QString hasShowPrivacyDialog = QStringLiteral("hasShowPrivacyDialog");
const QString useResponsiveUI = QStringLiteral("useResponsiveUI");
const QString useAppFont = QStringLiteral("useAppFont");
const QString newArticleKind = QStringLiteral("article.newCreate.kind");
const QString newArticleFavouriteType = QStringLiteral("article.newCreate.favouriteType");
const QString storageCacheLimition = QStringLiteral("storage.cache.limition");
} // namespace Key

const QString kAppFontFamily = QStringLiteral("SourceHanSerifCN");
const QString kDefaultViewStyle = QStringLiteral("list");
constexpr double kResponsiveMinShortSide = 700;
const QSizeF kInitialWindowSize(1280, 720);

bool boolOr(const QString &key, bool fallback)
{
    return Preference::getBool(key).value_or(fallback);
}

QString textOr(const QString &key, const QString &fallback = {})
{
    return Preference::getString(key).value_or(fallback);
}

int clipboardModeFrom(qint64 mode)
{
    return mode == 1 || mode == 2 ? int(mode) : 0;
}

// The window the runner opened; before it exists, the size it opens at (shrunk to the
// screen like the runner does).
QSizeF mainWindowSize()
{
    if (!qGuiApp)
        return kInitialWindowSize;
    const QWindowList windows = QGuiApplication::topLevelWindows();
    for (const QWindow *window : windows) {
        if (window->isVisible())
            return window->size();
    }
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        return kInitialWindowSize.boundedTo(screen->availableSize());
    return kInitialWindowSize;
}

SettingsProvider::WindowSizeSource &windowSizeSource()
{
    static SettingsProvider::WindowSizeSource source;
    return source;
}

const QString &exportDirectoryKey(ExportFileKind kind)
{
    return kind == ExportFileKind::image ? Key::exportImageDirectory : Key::exportDirectory;
}

// Nothing is written when the credential could not be protected, so what was stored before
// stays as it was.
void writeProtected(const QString &key, const std::optional<QString> &text)
{
    if (text)
        Preference::setString(key, *text);
    else
        Logger::d(QStringLiteral("Not stored, its credential could not be protected: ") + key);
}

// A record that an older build stored with its credential in the clear is saved again,
// protected, as soon as it is read.
template<typename T>
std::optional<T> loadOptions(const QString &key, DecodedOptions<T> (*decode)(const QString &))
{
    const std::optional<QString> json = Preference::getString(key);
    if (!json)
        return std::nullopt;
    const DecodedOptions<T> decoded = decode(*json);
    if (!decoded.options) {
        qWarning().noquote() << QStringLiteral("Failed to decode json string: ") + decoded.error;
        return std::nullopt;
    }
    if (decoded.storedInClear)
        writeProtected(key, ExportOptionsJson::encode(*decoded.options));
    return decoded.options;
}
} // namespace

SettingsProvider *SettingsProvider::instance()
{
    static SettingsProvider *store = new SettingsProvider();
    return store;
}

SettingsProvider::SettingsProvider()
{
    load();
}

void SettingsProvider::setWindowSizeSource(WindowSizeSource source)
{
    windowSizeSource() = std::move(source);
}

void SettingsProvider::reload()
{
    load();
    Q_EMIT changed();
}

void SettingsProvider::load()
{
    loadClipboardMode();
    const QStringList dismissed = Preference::getStringList(Key::dismissedTipMessages).value_or(QStringList());
    m_dismissedTipMessages = QSet<QString>(dismissed.cbegin(), dismissed.cend());
    m_flomoAPIOptions = loadOptions(Key::exportOptionFlomo, &ExportOptionsJson::decodeFlomo);
    m_notionAPIOptions = loadOptions(Key::exportOptionNotion, &ExportOptionsJson::decodeNotion);
    loadToolbarOrder();
    protectClearInBoxAddress();
}

// Older builds stored the clipboard mode as a bool, so the entry is read untyped.
void SettingsProvider::loadClipboardMode()
{
    const QVariant stored = Preference::get(Key::checkClipboardOnAppStartup);
    if (stored.typeId() == QMetaType::Bool)
        m_checkClipboardOnAppStartup = stored.toBool() ? 1 : 0;
    else if (stored.typeId() == QMetaType::LongLong)
        m_checkClipboardOnAppStartup = clipboardModeFrom(stored.toLongLong());
    else
        m_checkClipboardOnAppStartup = 0;
}

void SettingsProvider::protectClearInBoxAddress()
{
    const std::optional<QString> stored = Preference::getString(Key::inBoxApi);
    if (stored && !stored->isEmpty() && !SecretProtection::isProtected(*stored))
        writeProtected(Key::inBoxApi, SecretProtection::protect(*stored));
}

// The stored order is cleaned in memory only; the preference changes through the setter.
void SettingsProvider::loadToolbarOrder()
{
    m_readerToolBarOrderedMenuKeys.clear();
    const std::optional<QStringList> stored = Preference::getStringList(Key::readerToolBarOrderedMenuKeys);
    if (!stored) {
        m_readerToolBarOrderedMenuKeys = ToolbarMenuKeys::allMenuOrderedKeys();
        return;
    }
    for (const QString &key : *stored) {
        if (!ToolbarMenuKeys::isKnown(key))
            Logger::d(QStringLiteral("ToolbarMenu[") + key + QStringLiteral("] Removed"));
        else if (!m_readerToolBarOrderedMenuKeys.contains(key))
            m_readerToolBarOrderedMenuKeys.append(key);
    }
    for (const QString &key : ToolbarMenuKeys::allMenuOrderedKeys()) {
        if (m_readerToolBarOrderedMenuKeys.contains(key))
            continue;
        m_readerToolBarOrderedMenuKeys.append(key);
        Logger::d(QStringLiteral("new ToolbarMenu[") + key + QStringLiteral("] Added"));
    }
}

void SettingsProvider::setCheckClipboardOnAppStartup(int mode)
{
    const int kept = clipboardModeFrom(mode);
    if (kept == m_checkClipboardOnAppStartup)
        return;
    m_checkClipboardOnAppStartup = kept;
    Preference::setInt(Key::checkClipboardOnAppStartup, kept);
    Q_EMIT changed();
}

bool SettingsProvider::isTipMessageDissmissed(const QString &id) const
{
    return m_dismissedTipMessages.contains(id);
}

void SettingsProvider::setTipMessageDismissed(const QString &id)
{
    m_dismissedTipMessages.insert(id);
    QStringList list(m_dismissedTipMessages.cbegin(), m_dismissedTipMessages.cend());
    list.sort();
    Preference::setStringList(Key::dismissedTipMessages, list);
    Q_EMIT changed();
}

// A record made here from nothing has the flags off; one read from storage without them has
// them on (see ExportOptionsJson).
void SettingsProvider::updateFlomoAPIOptions(const WebHookOptionsUpdate &update)
{
    FlomoStyleAPIOptions options = m_flomoAPIOptions.value_or(FlomoStyleAPIOptions{});
    options.url = update.url.value_or(options.url);
    options.includeTag = update.includeTag.value_or(options.includeTag);
    options.includeCategoryAsTag = update.includeCategoryAsTag.value_or(options.includeCategoryAsTag);
    m_flomoAPIOptions = options;
    writeProtected(Key::exportOptionFlomo, ExportOptionsJson::encode(options));
    Q_EMIT changed();
}

void SettingsProvider::updateNotionAPIOptions(const NotionOptionsUpdate &update)
{
    NotionAPIOptions options = m_notionAPIOptions.value_or(NotionAPIOptions{});
    options.pageID = update.pageID.value_or(options.pageID);
    options.secrets = update.secrets.value_or(options.secrets);
    m_notionAPIOptions = options;
    writeProtected(Key::exportOptionNotion, ExportOptionsJson::encode(options));
    Q_EMIT changed();
}

FlomoStyleAPIOptions SettingsProvider::inBoxNoteOptions() const
{
    FlomoStyleAPIOptions options;
    options.url = SecretProtection::unprotect(textOr(Key::inBoxApi)).value_or(QString());
    options.includeTag = boolOr(Key::inBoxIncludeTag, false);
    options.includeCategoryAsTag = boolOr(Key::inBoxIncludeCategoryAsTag, false);
    return options;
}

void SettingsProvider::updateInBoxNoteOptions(const WebHookOptionsUpdate &update)
{
    if (update.url)
        writeProtected(Key::inBoxApi, SecretProtection::protect(*update.url));
    if (update.includeCategoryAsTag)
        Preference::setBool(Key::inBoxIncludeCategoryAsTag, *update.includeCategoryAsTag);
    if (update.includeTag)
        Preference::setBool(Key::inBoxIncludeTag, *update.includeTag);
    Q_EMIT changed();
}

MarkdownConverterOptions SettingsProvider::markNoteMarkdownOptions() const
{
    MarkdownConverterOptions options;
    options.templateText = textOr(Key::markdownTemplate);
    options.templateEnabled = boolOr(Key::markdownTemplateEnabled, false);
    options.delimiter = textOr(Key::markdownDelimiter);
    return options;
}

void SettingsProvider::updateMarkNoteMarkdownOptions(const MarkdownOptionsUpdate &update)
{
    if (update.templateText)
        Preference::setString(Key::markdownTemplate, *update.templateText);
    if (update.templateEnabled)
        Preference::setBool(Key::markdownTemplateEnabled, *update.templateEnabled);
    if (update.delimiter)
        Preference::setString(Key::markdownDelimiter, *update.delimiter);
    Q_EMIT changed();
}

QString SettingsProvider::pdfExporter() const
{
    return textOr(Key::pdfExporter);
}

std::optional<QString> SettingsProvider::exportDirectory(ExportFileKind kind) const
{
    return Preference::getString(exportDirectoryKey(kind));
}

void SettingsProvider::setExportDirectory(const QString &path, ExportFileKind kind)
{
    Preference::setString(exportDirectoryKey(kind), path);
    Q_EMIT changed();
}

void SettingsProvider::setReaderToolBarOrderedMenuKeys(const QStringList &keys)
{
    m_readerToolBarOrderedMenuKeys.clear();
    for (const QString &key : keys) {
        if (!m_readerToolBarOrderedMenuKeys.contains(key))
            m_readerToolBarOrderedMenuKeys.append(key);
    }
    Preference::setStringList(Key::readerToolBarOrderedMenuKeys, keys);
    Q_EMIT changed();
}

bool SettingsProvider::pinReaderToolbar() const
{
    return boolOr(Key::pinReaderToolBar, true);
}

void SettingsProvider::togglePinReaderToolbar()
{
    Preference::setBool(Key::pinReaderToolBar, !pinReaderToolbar());
    Q_EMIT changed();
}

bool SettingsProvider::pinArticleMarkNoteListRightSide() const
{
    return boolOr(Key::pinArticleMarkNoteListRightSide, false);
}

void SettingsProvider::setPinArticleMarkNoteListRightSide(bool pinned)
{
    Preference::setBool(Key::pinArticleMarkNoteListRightSide, pinned);
    Q_EMIT changed();
}

bool SettingsProvider::animationDisabled() const
{
    return boolOr(Key::animationDisabled, false);
}

void SettingsProvider::setAnimationDisabled(bool disabled)
{
    Preference::setBool(Key::animationDisabled, disabled);
    Q_EMIT changed();
}

bool SettingsProvider::animationDisabled_Cache()
{
    if (!m_animationDisabledCache)
        m_animationDisabledCache = animationDisabled();
    return *m_animationDisabledCache;
}

int SettingsProvider::animationDuration(int durationMs) const
{
    return animationDisabled() ? 0 : durationMs;
}

bool SettingsProvider::boldList() const
{
    return boolOr(Key::boldList, true);
}

void SettingsProvider::setBoldList(bool bold)
{
    if (bold == boldList())
        return;
    Preference::setBool(Key::boldList, bold);
    Q_EMIT changed();
}

bool SettingsProvider::compactList() const
{
    return boolOr(Key::compactList, true);
}

void SettingsProvider::setCompactList(bool compact)
{
    if (compact == compactList())
        return;
    Preference::setBool(Key::compactList, compact);
    Q_EMIT changed();
}

QString SettingsProvider::articleListViewStyle() const
{
    return textOr(Key::articleListViewStyle, kDefaultViewStyle);
}

void SettingsProvider::setArticleListViewStyle(const QString &style)
{
    if (style == articleListViewStyle())
        return;
    Preference::setString(Key::articleListViewStyle, style);
    Q_EMIT changed();
}

bool SettingsProvider::splitUnreadInDefaultArticleList() const
{
    return boolOr(Key::splitUnread, true);
}

void SettingsProvider::setSplitUnreadInDefaultArticleList(bool split)
{
    if (split == splitUnreadInDefaultArticleList())
        return;
    Preference::setBool(Key::splitUnread, split);
    Q_EMIT changed();
}

QString SettingsProvider::defaultList() const
{
    return textOr(Key::defaultList);
}

void SettingsProvider::setDefaultList(const QString &listId)
{
    if (listId == defaultList())
        return;
    Preference::setString(Key::defaultList, listId);
    Q_EMIT changed();
}

std::optional<QString> SettingsProvider::getSortOptionForList(const QString &listId) const
{
    return Preference::getString(Key::sortOptionPrefix + listId);
}

void SettingsProvider::setSortOptionForList(const QString &listId, const QString &option)
{
    Preference::setString(Key::sortOptionPrefix + listId, option);
}

bool SettingsProvider::panelBuiltInArticleExpanded() const
{
    return boolOr(Key::panelBuiltInArticleList, true);
}

bool SettingsProvider::panelCategoryExpanded() const
{
    return boolOr(Key::panelCategory, true);
}

bool SettingsProvider::panelTagExpanded() const
{
    return boolOr(Key::panelTag, true);
}

void SettingsProvider::setLatestReadArticle(qint64 id, bool keepReading, double progress)
{
    Preference::setInt(Key::latestReadArticleID, id);
    Preference::setDouble(Key::latestReadArticleProgress, progress);
    Preference::setBool(Key::latestReadArticleKeepReading, keepReading);
}

std::optional<qint64> SettingsProvider::latestReadArticleID() const
{
    return Preference::getInt(Key::latestReadArticleID);
}

double SettingsProvider::latestReadArticleProgress() const
{
    return Preference::getDouble(Key::latestReadArticleProgress).value_or(0);
}

bool SettingsProvider::latestReadArticleKeepReading() const
{
    return boolOr(Key::latestReadArticleKeepReading, false);
}

bool SettingsProvider::openLatestReadArticleAtStartup() const
{
    return boolOr(Key::openLatestReadArticleAtStartup, false);
}

void SettingsProvider::setOpenLatestReadArticleAtStartup(bool open)
{
    Preference::setBool(Key::openLatestReadArticleAtStartup, open);
    Q_EMIT changed();
}

bool SettingsProvider::hasShowPrivacyDialog() const
{
    return boolOr(Key::hasShowPrivacyDialog, false);
}

void SettingsProvider::markPrivacyDialogHasShow()
{
    Preference::setBool(Key::hasShowPrivacyDialog, true);
}

bool SettingsProvider::useResponsiveUI()
{
    if (const std::optional<bool> stored = Preference::getBool(Key::useResponsiveUI))
        return *stored;
    const QSizeF size = windowSizeSource() ? windowSizeSource()() : mainWindowSize();
    const bool responsive = std::min(size.width(), size.height()) > kResponsiveMinShortSide;
    setUseResponsiveUI(responsive);
    return responsive;
}

void SettingsProvider::setUseResponsiveUI(bool responsive)
{
    Preference::setBool(Key::useResponsiveUI, responsive);
    Q_EMIT changed();
}

bool SettingsProvider::useAppFont() const
{
    return boolOr(Key::useAppFont, true);
}

std::optional<QString> SettingsProvider::appFontFamily() const
{
    if (useAppFont())
        return kAppFontFamily;
    return std::nullopt;
}

ArticleKind SettingsProvider::newArticleKind() const
{
    return Preference::getInt(Key::newArticleKind) == 0 ? ArticleKind::Read : ArticleKind::Unread;
}

void SettingsProvider::setNewArticleKind(ArticleKind kind)
{
    Preference::setInt(Key::newArticleKind, kind == ArticleKind::Read ? 0 : 1);
    Q_EMIT changed();
}

int SettingsProvider::newArticleFavouriteType() const
{
    const qint64 stored = Preference::getInt(Key::newArticleFavouriteType).value_or(-1);
    return stored == 0 || stored == 1 ? int(stored) : -1;
}

void SettingsProvider::setNewArticleFavouriteType(int favouriteType)
{
    Preference::setInt(Key::newArticleFavouriteType, favouriteType);
    Q_EMIT changed();
}

qint64 SettingsProvider::storageCacheLimitionInMB() const
{
    return Preference::getInt(Key::storageCacheLimition).value_or(-1);
}

void SettingsProvider::setStorageCacheLimitionInMB(qint64 megabytes)
{
    Preference::setInt(Key::storageCacheLimition, megabytes > 0 ? megabytes : -1);
    Q_EMIT changed();
}
