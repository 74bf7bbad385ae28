/*
 * Decides which custom theme the reader page gets, from two switches, a selected theme per tone
 * and a temporary preview. Switches and selected uuids live in the preferences and are read at
 * construction and reset; the theme records come from the database in load(), so a selection can
 * be known before its record is. Setters write the preference and then signal, and setTheme stores
 * record and uuid together. Creating or updating a row touches only the database, and the loaded
 * copy follows through updateThemeIfUsing.
 */
#include "store/providers/customize_reader_theme_setting_provider.h"

#include "model/uuid_generator.h"
#include "prefs/preference.h"
#include "prefs/reader_theme_settings.h"
#include "prefs/theme_mode_provider.h"
#include "session/session_participants.h"

#include <QDir>
#include <QStandardPaths>

namespace {
// Without a selected uuid the database is not asked.
std::optional<ReaderTheme> loadTheme(const std::optional<QString> &uuid)
{
    return uuid ? ReaderThemeDB::getOneBy(*uuid) : std::nullopt;
}

// True when the stored value changed.
bool storeUUID(std::optional<QString> &field, const std::optional<QString> &value, const QString &key)
{
    // An unchanged value stops here, so the preference is not written and the setters send no
    // signal. Clearing the selection removes the key instead of storing an empty text.
    if (field == value)
        return false;
    field = value;
    if (value)
        Preference::setString(key, *value);
    else
        Preference::remove(key);
    return true;
}
} // namespace

CustomizeReaderThemeSettingProvider *CustomizeReaderThemeSettingProvider::instance()
{
    static CustomizeReaderThemeSettingProvider *provider = new CustomizeReaderThemeSettingProvider();
    return provider;
}

CustomizeReaderThemeSettingProvider::CustomizeReaderThemeSettingProvider()
{
    readPreferences();
    // Registered when instance() is first called, as that call builds the one provider.
    Preference::setResetter(Preference::Resetter::CustomizeReaderThemeSetting, [] { instance()->reset(); });
}

void CustomizeReaderThemeSettingProvider::registerSessionParticipant()
{
    const SessionHook load = SessionHooks::sync([](const SessionContext &) { instance()->load(); });
    // There is no logout hook; dropping the loaded themes is the work of reset(), which the
    // constructor registered with Preference.
    SessionParticipants::set(SessionSlot::ReaderThemes, {.open = load, .login = load, .logout = {}});
}

void CustomizeReaderThemeSettingProvider::readPreferences()
{
    m_enable = ReaderThemeSettings::enable.get();
    m_enableDark = ReaderThemeSettings::enableDark.get();
    m_lightThemeUUID = Preference::getString(ReaderThemeSettings::kLightThemeUUIDKey);
    m_darkThemeUUID = Preference::getString(ReaderThemeSettings::kDarkThemeUUIDKey);
}

void CustomizeReaderThemeSettingProvider::reset()
{
    // Only the uuids and switches are filled again here. The records stay empty until load() runs,
    // and a preview in progress is kept.
    readPreferences();
    m_lightTheme.reset();
    m_darkTheme.reset();
}

void CustomizeReaderThemeSettingProvider::load()
{
    if (m_lightThemeUUID)
        m_lightTheme = loadTheme(m_lightThemeUUID);
    if (m_darkThemeUUID)
        m_darkTheme = loadTheme(m_darkThemeUUID);
    Q_EMIT changed();
}

void CustomizeReaderThemeSettingProvider::setEnable(bool value)
{
    if (m_enable == value)
        return;
    m_enable = value;
    ReaderThemeSettings::enable.set(value);
    Q_EMIT changed();
}

void CustomizeReaderThemeSettingProvider::setEnableDark(bool value)
{
    if (m_enableDark == value)
        return;
    m_enableDark = value;
    ReaderThemeSettings::enableDark.set(value);
    Q_EMIT changed();
}

void CustomizeReaderThemeSettingProvider::setLightThemeUUID(const std::optional<QString> &value)
{
    // Changes the selection alone: the loaded record is not touched, so callers that need both in
    // step use setTheme or drop the record themselves.
    if (storeUUID(m_lightThemeUUID, value, ReaderThemeSettings::kLightThemeUUIDKey))
        Q_EMIT changed();
}

void CustomizeReaderThemeSettingProvider::setDarkThemeUUID(const std::optional<QString> &value)
{
    if (storeUUID(m_darkThemeUUID, value, ReaderThemeSettings::kDarkThemeUUIDKey))
        Q_EMIT changed();
}

std::optional<ReaderTheme> CustomizeReaderThemeSettingProvider::effectiveTheme(bool darkMode) const
{
    // The preview wins whatever the tone and even with both switches off. Without it, a dark app
    // with enable on and enableDark off gets no theme, because each switch counts for its own tone
    // only.
    if (m_previewTheme)
        return m_previewTheme;
    if (darkMode)
        return m_enableDark ? m_darkTheme : std::nullopt;
    return m_enable ? m_lightTheme : std::nullopt;
}

std::optional<ReaderTheme> CustomizeReaderThemeSettingProvider::effectiveTheme() const
{
    return effectiveTheme(ThemeModeProvider::instance()->isDarkMode());
}

void CustomizeReaderThemeSettingProvider::setTheme(const ReaderTheme &theme)
{
    // The theme's own tone picks the slot, not the app's current one. storeUUID is called directly
    // rather than through the uuid setter, so listeners hear once, with record and uuid both in
    // place, and also when the same uuid comes with edited colours.
    if (theme.isDarkTheme) {
        m_darkTheme = theme;
        storeUUID(m_darkThemeUUID, theme.uuid, ReaderThemeSettings::kDarkThemeUUIDKey);
    } else {
        m_lightTheme = theme;
        storeUUID(m_lightThemeUUID, theme.uuid, ReaderThemeSettings::kLightThemeUUIDKey);
    }
    Q_EMIT changed();
}

void CustomizeReaderThemeSettingProvider::setPreviewTheme(const ReaderTheme &theme)
{
    m_previewTheme = theme;
    Q_EMIT changed();
}

void CustomizeReaderThemeSettingProvider::endPreview()
{
    m_previewTheme.reset();
    Q_EMIT changed();
}

QList<ReaderTheme> CustomizeReaderThemeSettingProvider::getList() const
{
    return ReaderThemeDB::list(QStringLiteral(" deletedAt is NULL"));
}

qint64 CustomizeReaderThemeSettingProvider::create(ReaderTheme &theme)
{
    // Replaces any uuid the theme came with, so a copied theme becomes a row of its own. The
    // caller's object is changed too: it leaves with the new uuid and id.
    theme.uuid = uuidGenerator();
    if (!theme.bgImageLocal.isEmpty())
        theme.localImageUploadStatus = 1;
    const qint64 id = ReaderThemeDB::create(theme);
    theme.id = id;
    return id;
}

qint64 CustomizeReaderThemeSettingProvider::update(const QString &uuid, ReaderThemeDB::ThemeChanges changes)
{
    // The changes were taken by value, so clearing the field here does not reach the caller's
    // copy.
    changes.bgImage.reset();
    return ReaderThemeDB::update(uuid, changes);
}

void CustomizeReaderThemeSettingProvider::updateThemeIfUsing(const ReaderTheme &theme)
{
    // Tone and uuid must both match the selection, and an absent selection matches nothing. For a
    // theme not in use no signal is sent.
    if (theme.isDarkTheme && m_darkThemeUUID == theme.uuid) {
        m_darkTheme = theme;
    } else if (!theme.isDarkTheme && m_lightThemeUUID == theme.uuid) {
        m_lightTheme = theme;
    } else {
        return;
    }
    Q_EMIT changed();
}

void CustomizeReaderThemeSettingProvider::removeThemeIfMatchUUID(const QString &uuid)
{
    if (m_darkThemeUUID == uuid) {
        // The record goes first because the setter signals: listeners then find neither the theme
        // nor its uuid.
        m_darkTheme.reset();
        setDarkThemeUUID(std::nullopt);
    } else if (m_lightThemeUUID == uuid) {
        m_lightTheme.reset();
        setLightThemeUUID(std::nullopt);
    }
}

std::optional<quint32> CustomizeReaderThemeSettingProvider::getColorFromStore(const QString &key)
{
    return ReaderThemeSettings::getColorFromStore(key);
}

std::optional<QString> CustomizeReaderThemeSettingProvider::backgroundImageDir()
{
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (documents.isEmpty())
        return std::nullopt;
    const QString folder = QDir(documents).filePath(QStringLiteral("readerBgImage"));
    // Made on every ask rather than once: the documents folder may have been moved or cleared.
    if (!QDir().mkpath(folder))
        return std::nullopt;
    return folder;
}

// Keeps what follows the last separator of either sort: for C:\pics\a.png that is index 7, leaving
// a.png. Without a separator both searches give -1 and the whole text is the name; a path ending
// in a separator leaves no name and gives none. Whether the file exists is not checked.
std::optional<QString> CustomizeReaderThemeSettingProvider::getActuallyImagePath(const QString &path)
{
    // Either separator: a path written on Windows names its folders with backslashes.
    const QString name = path.mid(qMax(path.lastIndexOf(u'/'), path.lastIndexOf(u'\\')) + 1);
    const std::optional<QString> folder = backgroundImageDir();
    if (name.isEmpty() || !folder)
        return std::nullopt;
    return QDir(*folder).filePath(name);
}
