#pragma once

#include "model/article_kind.h"
#include "prefs/export_file_kind.h"
#include "prefs/export_options.h"

#include <QObject>
#include <QSet>
#include <QSizeF>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

// The application-wide settings. Every value belongs to the current account through the
// preference prefix; getters read the preference store on each call so that they follow an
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

    QString pdfExporter() const;

    std::optional<QString> exportDirectory(ExportFileKind kind) const;
    void setExportDirectory(const QString &path, ExportFileKind kind);

    QStringList readerToolBarOrderedMenuKeys() const { return m_readerToolBarOrderedMenuKeys; }
    void setReaderToolBarOrderedMenuKeys(const QStringList &keys);
    bool pinReaderToolbar() const;
    void togglePinReaderToolbar();

    bool pinArticleMarkNoteListRightSide() const;
    void setPinArticleMarkNoteListRightSide(bool pinned);

    bool animationDisabled() const;
    void setAnimationDisabled(bool disabled);
    // The value of the first read, kept for the life of the process.
    bool animationDisabled_Cache();
    int animationDuration(int durationMs = kDefaultAnimationMs) const;

    bool boldList() const;
    void setBoldList(bool bold);
    bool compactList() const;
    void setCompactList(bool compact);
    QString articleListViewStyle() const;
    void setArticleListViewStyle(const QString &style);
    bool splitUnreadInDefaultArticleList() const;
    void setSplitUnreadInDefaultArticleList(bool split);
    QString defaultList() const;
    void setDefaultList(const QString &listId);

    std::optional<QString> getSortOptionForList(const QString &listId) const;
    void setSortOptionForList(const QString &listId, const QString &option);

    bool panelBuiltInArticleExpanded() const;
    bool panelCategoryExpanded() const;
    bool panelTagExpanded() const;

    void setLatestReadArticle(qint64 id, bool keepReading, double progress);
    std::optional<qint64> latestReadArticleID() const;
    double latestReadArticleProgress() const;
    bool latestReadArticleKeepReading() const;
    bool openLatestReadArticleAtStartup() const;
    void setOpenLatestReadArticleAtStartup(bool open);

    bool hasShowPrivacyDialog() const;
    void markPrivacyDialogHasShow();

    // Decided once, from the first window size, and kept.
    bool useResponsiveUI();
    void setUseResponsiveUI(bool responsive);

    bool useAppFont() const;
    // None means the system font.
    std::optional<QString> appFontFamily() const;

    ArticleKind newArticleKind() const;
    void setNewArticleKind(ArticleKind kind);
    int newArticleFavouriteType() const;
    void setNewArticleFavouriteType(int favouriteType);

    // -1: no limit.
    qint64 storageCacheLimitionInMB() const;
    void setStorageCacheLimitionInMB(qint64 megabytes);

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
