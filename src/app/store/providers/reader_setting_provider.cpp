/*
 * Keeps the reader preferences in memory, so that the getters need not read the store. reset()
 * fills the fields; a setter changes its field, writes the preference and then emits changed(), so
 * a listener finds the new value in both places. The font is held as one reference string, kind
 * digit and path together, which the accessors parse on each call; its name is a separate field.
 */
#include "store/providers/reader_setting_provider.h"

#include "prefs/preference.h"
#include "prefs/typography_settings.h"

namespace Ty = TypographySettings;

ReaderSettingProvider *ReaderSettingProvider::instance()
{
    static ReaderSettingProvider *provider = new ReaderSettingProvider();
    return provider;
}

ReaderSettingProvider::ReaderSettingProvider()
{
    // Called on this object, because instance() must not be entered again while its static is
    // still being initialised.
    reset();
    Preference::setResetter(Preference::Resetter::ReaderSetting, [] { instance()->reset(); });
}

QString ReaderSettingProvider::storedFontReference()
{
    const QString stored = Ty::currentFontPath.get();
    if (!stored.isEmpty())
        return stored;
    // With nothing stored the result is the digit 1 followed by the default path, worked out anew
    // at each reset(), as the font folder may have become known since.
    return FontReference{FontFileType::BuiltIn, ReaderFonts::defaultFontPath()}.toString();
}

void ReaderSettingProvider::reset()
{
    m_fontSize = Ty::fontSize.get();
    m_letterSpacing = Ty::letterSpacing.get();
    m_lineHeight = Ty::lineHeight.get();
    m_textAlign = Ty::textAlign.get();
    m_textIndent = Ty::textIndent.get();
    m_paragraphSpacing = Ty::paragraphSpacing.get();
    m_currentFontPath = storedFontReference();
    m_currentFontName = Ty::currentFontName.get();
    m_scrollByVolumeButton = Ty::scrollByVolumeButton.get();
    m_touchForPagination = Ty::touchForPagination.get();
    m_imagelessMode = Ty::imagelessMode.get();
}

void ReaderSettingProvider::setBounded(double &field, double v, double (*clamp)(double), const PrefSetting<double> &setting)
{
    if (v == field)
        return;
    // The bound applies after the comparison, so a value beyond the limit that clamps back to the
    // one held is still written and announced.
    field = clamp(v);
    setting.set(field);
    Q_EMIT changed();
}

void ReaderSettingProvider::setFree(double &field, double v, const PrefSetting<double> &setting)
{
    if (v == field)
        return;
    // No range is applied: the caller's value is kept as given.
    field = v;
    setting.set(v);
    Q_EMIT changed();
}

void ReaderSettingProvider::setFontSize(double v)
{
    setBounded(m_fontSize, v, Ty::clampFontSize, Ty::fontSize);
}

void ReaderSettingProvider::setLineHeight(double v)
{
    setBounded(m_lineHeight, v, Ty::clampLineHeight, Ty::lineHeight);
}

void ReaderSettingProvider::setLetterSpacing(double v)
{
    setBounded(m_letterSpacing, v, Ty::clampLetterSpacing, Ty::letterSpacing);
}

void ReaderSettingProvider::setParagraphSpacing(double v)
{
    setFree(m_paragraphSpacing, v, Ty::paragraphSpacing);
}

void ReaderSettingProvider::setTextIndent(double v)
{
    setFree(m_textIndent, v, Ty::textIndent);
}

void ReaderSettingProvider::setTextAlign(const QString &v)
{
    if (v == m_textAlign)
        return;
    m_textAlign = v;
    Ty::textAlign.set(v);
    Q_EMIT changed();
}

void ReaderSettingProvider::setTouchForPagination(bool v)
{
    m_touchForPagination = v;
    Ty::touchForPagination.set(v);
    Q_EMIT changed();
}

void ReaderSettingProvider::setImagelessMode(bool v)
{
    m_imagelessMode = v;
    Ty::imagelessMode.set(v);
    Q_EMIT changed();
}

void ReaderSettingProvider::setCurrentFontPath(const QString &path, FontFileType kind, const QString &name)
{
    const QString reference = FontReference{kind, path}.toString();
    // Kind and path decide together: the same path under another kind counts as a change, a new
    // name alone does not.
    if (reference == m_currentFontPath)
        return;
    m_currentFontPath = reference;
    m_currentFontName = name;
    // The name first: a reader of the path finds the name that belongs to it.
    Ty::currentFontName.set(name);
    Ty::currentFontPath.set(reference);
    Q_EMIT changed();
}
