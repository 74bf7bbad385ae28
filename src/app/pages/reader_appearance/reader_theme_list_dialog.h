#pragma once

#include "db/reader_theme_db.h"
#include "model/reader_theme.h"
#include "util/task.h"

#include <QList>
#include <QWidget>

class QScrollArea;
class QLabel;
class QVariantAnimation;
class SwitchButton;
class IconButton;
class ReaderThemeCard;

// The dialog in which the reader's colour themes are chosen, made, edited and deleted, and
// custom themes switched on or off, for the light and the dark tone: one sideways list of each,
// swapped with a slide. The lists are read once at opening and then kept in step by hand.
class ReaderThemeListDialog : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kMaxThemes = 30;
    static constexpr int kBandHeight = 280;
    static constexpr int kListHeight = 220;

    // The one way in: the reader toolbar's "颜色主题". Completes when the dialog has closed.
    static Task<> open(QWidget *context);

    explicit ReaderThemeListDialog(QWidget *parent = nullptr);

    bool isDarkThemeList() const { return m_isDarkThemeList; }
    const QList<ReaderTheme> &themes(bool dark) const { return dark ? m_dark : m_light; }
    QList<ReaderThemeCard *> cards(bool dark) const;
    // The add card of a list; null while the list is full.
    QWidget *addCard(bool dark) const;
    SwitchButton *enableSwitch() const { return m_switch; }
    QLabel *headerTitle() const { return m_title; }
    // The front list rests at 0, the dark list in front at 1.
    qreal swapProgress() const { return m_swap; }

    bool hasLoaded() const { return m_loaded; }
    void loadThemeList();
    void swapList();
    void select(const ReaderTheme &theme);
    Task<> editTheme(bool dark, int index);
    Task<> deleteTheme(ReaderTheme theme);
    Task<> createTheme(bool dark);
    void openHelp();

    // What an edit hands to the store: the upload status always, and each field only where the
    // edited theme differs from the stored one. The remote picture name is never part of it.
    static ReaderThemeDB::ThemeChanges changesOf(const ReaderTheme &stored, const ReaderTheme &edited);
    static QString helpAddress();

Q_SIGNALS:
    void loaded();

protected:
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QScrollArea *makeListArea();
    Task<> openCardMenu(bool dark, int index, QWidget *anchor);
    void rebuildList(bool dark);
    void refreshHeader();
    void refreshMarks();
    void placeLists();
    void setHiddenForEdit(bool hidden);
    bool isInUse(const ReaderTheme &theme) const;

    bool m_isDarkThemeList = false;
    bool m_loaded = false;
    QList<ReaderTheme> m_light;
    QList<ReaderTheme> m_dark;
    QWidget *m_headerCard;
    QLabel *m_headerIcon;
    QLabel *m_title;
    SwitchButton *m_switch;
    QWidget *m_listArea;
    QScrollArea *m_lightArea;
    QScrollArea *m_darkArea;
    QVariantAnimation *m_swapAnimation;
    qreal m_swap = 0;
};

// A theme drawn in its own colours: its name, "正在使用" while it is the theme in use of its
// list, "左右分页" for horizontal pages, the tone's icon and a menu button. A tap selects it.
class ReaderThemeCard : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kWidth = 170;
    ReaderThemeCard(const ReaderTheme &theme, bool inUse, QWidget *parent = nullptr);

    const ReaderTheme &theme() const { return m_theme; }
    bool isInUse() const { return m_inUse; }
    void setInUse(bool inUse);
    IconButton *menuButton() const { return m_menu; }

Q_SIGNALS:
    void tapped();
    void menuRequested();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    ReaderTheme m_theme;
    bool m_inUse;
    IconButton *m_menu;
};
