#pragma once

#include "db/reader_theme_db.h"
#include "model/reader_theme.h"
#include "util/change_notifier.h"

#include <QList>
#include <QString>

#include <optional>

// Which reader colour theme is in force: custom themes on or off per app tone, the selected
// theme of each list (by uuid, per account) loaded as records, and a preview that wins while
// a theme is being edited. Also the front door for making and editing theme rows.
class CustomizeReaderThemeSettingProvider : public ChangeNotifier
{
    Q_OBJECT
public:
    static CustomizeReaderThemeSettingProvider *instance();
    // Loads the selected themes at every open and login.
    static void registerSessionParticipant();

    // Re-reads the account's selection and drops the loaded themes; tells nobody.
    void reset();
    void load();

    bool enable() const { return m_enable; }
    bool enableDark() const { return m_enableDark; }
    void setEnable(bool value);
    void setEnableDark(bool value);
    const std::optional<QString> &lightThemeUUID() const { return m_lightThemeUUID; }
    const std::optional<QString> &darkThemeUUID() const { return m_darkThemeUUID; }
    void setLightThemeUUID(const std::optional<QString> &value);
    void setDarkThemeUUID(const std::optional<QString> &value);
    const std::optional<ReaderTheme> &lightTheme() const { return m_lightTheme; }
    const std::optional<ReaderTheme> &darkTheme() const { return m_darkTheme; }
    const std::optional<ReaderTheme> &previewTheme() const { return m_previewTheme; }

    // The theme the reader page shows: the preview, else the selected theme of the app's
    // tone while custom themes are on for it; none means the page's own colours.
    std::optional<ReaderTheme> effectiveTheme(bool darkMode) const;
    std::optional<ReaderTheme> effectiveTheme() const;

    // Selects the theme for its own list.
    void setTheme(const ReaderTheme &theme);
    void setPreviewTheme(const ReaderTheme &theme);
    void endPreview();

    QList<ReaderTheme> getList() const;
    // Gives the theme a new uuid, marks a local picture for upload, inserts it; returns the id.
    qint64 create(ReaderTheme &theme);
    // The remote picture name is left to the upload step.
    qint64 update(const QString &uuid, ReaderThemeDB::ThemeChanges changes);
    void updateThemeIfUsing(const ReaderTheme &theme);
    void removeThemeIfMatchUUID(const QString &uuid);

    static std::optional<quint32> getColorFromStore(const QString &key);

    // readerBgImage in the user's documents folder, made when missing; none when there is no
    // documents folder or the folder cannot be made.
    static std::optional<QString> backgroundImageDir();
    // A theme's picture on this computer: the file of the same base name in that folder, so
    // a path stored on another device, or before the folder moved, still finds it. None for an
    // empty path or without the folder.
    static std::optional<QString> getActuallyImagePath(const QString &path);

private:
    CustomizeReaderThemeSettingProvider();
    void readPreferences();

    bool m_enable = false;
    bool m_enableDark = false;
    std::optional<ReaderTheme> m_previewTheme;
    std::optional<QString> m_lightThemeUUID;
    std::optional<QString> m_darkThemeUUID;
    std::optional<ReaderTheme> m_lightTheme;
    std::optional<ReaderTheme> m_darkTheme;
};
