#pragma once

#include "prefs/export_options.h"

#include <QObject>
#include <QSet>
#include <QSizeF>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

// The application-wide settings and the one signal their listeners watch. Every value belongs
// to the current account through the preference prefix. The plain settings are PrefSettings,
// grouped by concern (ListSettings, ReaderSettings, StartupSettings, NewArticleSettings,
// AppSettings, ExportSettings); they read the preference store on each call, so they follow an
// account switch. Only values that need decoding or are read very often are held here, and
// reload() re-reads them after every account change.
class SettingsProvider : public QObject
{
    Q_OBJECT
public:
    // Each field left unset keeps the stored value.
    struct WebHookOptionsUpdate {
        std::optional<QString> url = std::nullopt;
        std::optional<bool> includeTag = std::nullopt;
        std::optional<bool> includeCategoryAsTag = std::nullopt;
    };
    struct NotionOptionsUpdate {
        std::optional<QString> pageID = std::nullopt;
        std::optional<QString> secrets = std::nullopt;
    };
    struct MarkdownOptionsUpdate {
        std::optional<QString> templateText = std::nullopt;
        std::optional<bool> templateEnabled = std::nullopt;
        std::optional<QString> delimiter = std::nullopt;
    };
    // The main window's size in logical pixels, for the first-start layout choice.
    using WindowSizeSource = std::function<QSizeF()>;

    static constexpr int kDefaultAnimationMs = 300;

    static SettingsProvider *instance();
    static void setWindowSizeSource(WindowSizeSource source);

    void reload();

    int checkClipboardOnAppStartup() const { return m_checkClipboardOnAppStartup; }
    void setCheckClipboardOnAppStartup(int mode);

    bool isTipMessageDissmissed(const QString &id) const;
    void setTipMessageDismissed(const QString &id);

    const std::optional<FlomoStyleAPIOptions> &flomoAPIOptions() const { return m_flomoAPIOptions; }
    const std::optional<NotionAPIOptions> &notionAPIOptions() const { return m_notionAPIOptions; }
    void updateFlomoAPIOptions(const WebHookOptionsUpdate &update);
    void updateNotionAPIOptions(const NotionOptionsUpdate &update);

    FlomoStyleAPIOptions inBoxNoteOptions() const;
    void updateInBoxNoteOptions(const WebHookOptionsUpdate &update);

    MarkdownConverterOptions markNoteMarkdownOptions() const;
    void updateMarkNoteMarkdownOptions(const MarkdownOptionsUpdate &update);

    QStringList readerToolBarOrderedMenuKeys() const { return m_readerToolBarOrderedMenuKeys; }
    void setReaderToolBarOrderedMenuKeys(const QStringList &keys);

    // The value of the first read of AppSettings::animationDisabled, kept for the life of the
    // process.
    bool animationDisabled_Cache();
    int animationDuration(int durationMs = kDefaultAnimationMs) const;

    // AppSettings::useResponsiveUI, decided once from the first window size and kept.
    bool useResponsiveUI();

Q_SIGNALS:
    void changed();

private:
    SettingsProvider();
    void load();
    void loadClipboardMode();
    void loadToolbarOrder();
    void protectClearInBoxAddress();

    int m_checkClipboardOnAppStartup = 0;
    QSet<QString> m_dismissedTipMessages;
    std::optional<FlomoStyleAPIOptions> m_flomoAPIOptions;
    std::optional<NotionAPIOptions> m_notionAPIOptions;
    QStringList m_readerToolBarOrderedMenuKeys;
    std::optional<bool> m_animationDisabledCache;
};
