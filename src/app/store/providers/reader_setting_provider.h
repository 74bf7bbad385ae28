#pragma once

#include "prefs/pref_setting.h"
#include "store/providers/reader_fonts.h"
#include "util/change_notifier.h"

#include <QString>

// The reader's typography and page options of the current account, with the chosen font.
// The reader page host listens and pushes every change to the page.
class ReaderSettingProvider : public ChangeNotifier
{
    Q_OBJECT
public:
    static constexpr double kMinFontSize = 14, kMaxFontSize = 40;
    static constexpr double kMinLineHeight = 1, kMaxLineHeight = 2.5;
    static constexpr double kMinLetterSpacing = 0, kMaxLetterSpacing = 20;

    static ReaderSettingProvider *instance();
    // Re-reads every field from the account's preferences; tells nobody.
    void reset();

    double fontSize() const { return m_fontSize; }
    double lineHeight() const { return m_lineHeight; }
    double letterSpacing() const { return m_letterSpacing; }
    double paragraphSpacing() const { return m_paragraphSpacing; }
    double textIndent() const { return m_textIndent; }
    QString textAlign() const { return m_textAlign; }
    bool touchForPagination() const { return m_touchForPagination; }
    bool imagelessMode() const { return m_imagelessMode; }
    bool scrollByVolumeButton() const { return m_scrollByVolumeButton; }

    // The three bounded ones clamp; the value compared is the one given, before the clamp.
    void setFontSize(double v);
    void setLineHeight(double v);
    void setLetterSpacing(double v);
    void setParagraphSpacing(double v);
    void setTextIndent(double v);
    void setTextAlign(const QString &v);
    // These two write and notify even when unchanged.
    void setTouchForPagination(bool v);
    void setImagelessMode(bool v);

    FontReference currentFont() const { return FontReference::parse(m_currentFontPath); }
    QString currentFontPath() const { return currentFont().path; }
    FontFileType currentFontFileType() const { return currentFont().kind; }
    QString currentFontName() const { return m_currentFontName; }
    void setCurrentFontPath(const QString &path, FontFileType kind, const QString &name);

private:
    ReaderSettingProvider();
    // The reference the store holds: an absent or empty one is the built-in font.
    static QString storedFontReference();
    void setBounded(double &field, double v, double (*clamp)(double), const PrefSetting<double> &setting);
    void setFree(double &field, double v, const PrefSetting<double> &setting);

    double m_fontSize = 18;
    double m_letterSpacing = 1;
    double m_lineHeight = 1.6;
    QString m_textAlign;
    double m_textIndent = 0;
    double m_paragraphSpacing = 1;
    QString m_currentFontPath;
    QString m_currentFontName;
    bool m_scrollByVolumeButton = false;
    bool m_touchForPagination = false;
    bool m_imagelessMode = false;
};
