/*
 * Keeps the settings that need decoding or are read often in memory, and passes the others through
 * to their PrefSettings. Loading fills the held values from Preference, repairs what it finds, and
 * may write back a credential that was stored in the clear. Setters change the held value first,
 * then the store, then emit changed(), so a listener that reads back sees the new state.
 * Credentials are stored only in protected form, and a failed protection skips the write.
 */
#include "prefs/settings_provider.h"

#include "prefs/app_settings.h"
#include "prefs/export_settings.h"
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
const QString readerToolBarOrderedMenuKeys = QStringLiteral("readerToolBarOrderedMenuKeys");
} // namespace Key

constexpr double kResponsiveMinShortSide = 700;
const QSizeF kInitialWindowSize(1280, 720);

// Values other than 1 and 2 become 0, so 7 and -1 both give 0. The test is made on the 64-bit
// value, before narrowing, so a large stored number cannot wrap into a valid mode.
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
    // boundedTo() limits width and height separately: with 1366 x 700 available the result is 1280
    // x 700.
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        return kInitialWindowSize.boundedTo(screen->availableSize());
    return kInitialWindowSize;
}

// Empty until setWindowSizeSource() is called; useResponsiveUI() then falls back to
// mainWindowSize().
SettingsProvider::WindowSizeSource &windowSizeSource()
{
    static SettingsProvider::WindowSizeSource source;
    return source;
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
    // Text that cannot be decoded is left in the store and only treated as absent, so the caller
    // holds no options while the stored record survives until the next update writes over it.
    if (!decoded.options) {
        qWarning().noquote() << QStringLiteral("Failed to decode json string: ") + decoded.error;
        return std::nullopt;
    }
    // The options are returned whether or not this rewrite succeeds; if it fails, the clear record
    // stays and the next load tries again.
    if (decoded.storedInClear)
        writeProtected(key, ExportOptionsJson::encode(*decoded.options));
    return decoded.options;
}
} // namespace

void notifySettingsChanged()
{
    Q_EMIT SettingsProvider::instance()->changed();
}

SettingsProvider *SettingsProvider::instance()
{
    // Created on first use and never deleted, so no destructor runs at exit while other objects
    // may still refer to it. The constructor loads the settings, so the first call decides when
    // they are first read.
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
    // Replaces each held value except m_animationDisabledCache, which outlives an account switch.
    // The signal comes afterwards so that listeners do not read the previous account's values.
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
    // A stored true becomes 1 and false becomes 0, while an integer passes through the range
    // check. A missing entry or another type gives 0. The old form is not rewritten here; that
    // happens when a different mode is set.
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
    // The marker check keeps an address that is already protected from being encrypted a second
    // time, since this runs on every load. An empty address holds nothing to protect.
    const std::optional<QString> stored = ExportSettings::inBoxApi.stored();
    if (stored && !stored->isEmpty() && !SecretProtection::isProtected(*stored))
        writeProtected(ExportSettings::inBoxApi.key(), SecretProtection::protect(*stored));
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
    // Keeps the user's order while dropping unknown and repeated keys; the second loop then
    // appends the known keys still missing. With A, B and C known, a stored B, X, B becomes B
    // after this loop and B, A, C after the next.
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
    // The mode is normalised before the comparison, so asking for 7 while 0 is held neither writes
    // nor signals.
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
    // A QSet has no stable order, so the list is sorted to store the same ids in the same sequence
    // each time.
    QStringList list(m_dismissedTipMessages.cbegin(), m_dismissedTipMessages.cend());
    list.sort();
    Preference::setStringList(Key::dismissedTipMessages, list);
    Q_EMIT changed();
}

// A record made here from nothing has the flags off; one read from storage without them has
// them on (see ExportOptionsJson).
void SettingsProvider::updateFlomoAPIOptions(const WebHookOptionsUpdate &update)
{
    // Works on a copy of the held record, or on a fresh one, so fields the update leaves unset
    // keep their values. The copy becomes the held record even if the write is then skipped; a
    // later reload() brings back what is stored.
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
    // Follows the same steps as the flomo update: an unset page id or secret is carried over,
    // while one set to empty text replaces the old value.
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
    // The address is decrypted on each call and not held in memory. One that cannot be decrypted
    // comes back empty, so a caller cannot tell it from an address that was never set.
    options.url = SecretProtection::unprotect(ExportSettings::inBoxApi.get()).value_or(QString());
    options.includeTag = ExportSettings::inBoxIncludeTag.get();
    options.includeCategoryAsTag = ExportSettings::inBoxIncludeCategoryAsTag.get();
    return options;
}

void SettingsProvider::updateInBoxNoteOptions(const WebHookOptionsUpdate &update)
{
    // Each field is stored on its own. If the address cannot be protected, the old one stays while
    // the two flags still change.
    if (update.url)
        writeProtected(ExportSettings::inBoxApi.key(), SecretProtection::protect(*update.url));
    if (update.includeCategoryAsTag)
        ExportSettings::inBoxIncludeCategoryAsTag.set(*update.includeCategoryAsTag);
    if (update.includeTag)
        ExportSettings::inBoxIncludeTag.set(*update.includeTag);
    Q_EMIT changed();
}

MarkdownConverterOptions SettingsProvider::markNoteMarkdownOptions() const
{
    MarkdownConverterOptions options;
    options.templateText = ExportSettings::markdownTemplate.get();
    options.templateEnabled = ExportSettings::markdownTemplateEnabled.get();
    options.delimiter = ExportSettings::markdownDelimiter.get();
    return options;
}

void SettingsProvider::updateMarkNoteMarkdownOptions(const MarkdownOptionsUpdate &update)
{
    // Unset fields are skipped, so an empty template or delimiter is a real value and is stored as
    // such.
    if (update.templateText)
        ExportSettings::markdownTemplate.set(*update.templateText);
    if (update.templateEnabled)
        ExportSettings::markdownTemplateEnabled.set(*update.templateEnabled);
    if (update.delimiter)
        ExportSettings::markdownDelimiter.set(*update.delimiter);
    Q_EMIT changed();
}

void SettingsProvider::setReaderToolBarOrderedMenuKeys(const QStringList &keys)
{
    // Repeats are dropped from the held list, while the preference receives the keys as given and
    // is cleaned on the next load. Unknown keys are not removed here, and missing ones are not
    // added until then.
    m_readerToolBarOrderedMenuKeys.clear();
    for (const QString &key : keys) {
        if (!m_readerToolBarOrderedMenuKeys.contains(key))
            m_readerToolBarOrderedMenuKeys.append(key);
    }
    Preference::setStringList(Key::readerToolBarOrderedMenuKeys, keys);
    Q_EMIT changed();
}

bool SettingsProvider::animationDisabled_Cache()
{
    // The first call fixes the answer, so a later change of the setting shows in
    // animationDuration(), which reads it each time, but not here.
    if (!m_animationDisabledCache)
        m_animationDisabledCache = AppSettings::animationDisabled.get();
    return *m_animationDisabledCache;
}

int SettingsProvider::animationDuration(int durationMs) const
{
    return AppSettings::animationDisabled.get() ? 0 : durationMs;
}

bool SettingsProvider::useResponsiveUI()
{
    // A stored choice ends the matter, so the window is measured only while none exists.
    if (const std::optional<bool> stored = AppSettings::useResponsiveUI.stored())
        return *stored;
    const QSizeF size = windowSizeSource() ? windowSizeSource()() : mainWindowSize();
    // The shorter side must exceed 700: 1280 x 720 gives true, 1280 x 700 gives false. The result
    // is stored at once, so resizing the window later does not change the layout choice.
    const bool responsive = std::min(size.width(), size.height()) > kResponsiveMinShortSide;
    AppSettings::useResponsiveUI.set(responsive);
    return responsive;
}
