#pragma once

#include <QString>
#include <QWidget>

class IconButton;
class ListMetadata;
class QFrame;
class QGraphicsDropShadowEffect;
class QPropertyAnimation;
class QLineEdit;
class QScrollArea;
class QVBoxLayout;

// The left column's menu of everything the article column can show: the built-in lists, the
// mark notes, the categories and the tags, in a list or a card style, narrowed by a filter
// field. A tap shows the list; a long press makes it the list shown after start.
class CategoryListMenu : public QWidget
{
    Q_OBJECT
public:
    static const QString kCardTipID;
    static const QString kDefaultListTipID;

    explicit CategoryListMenu(QWidget *header = nullptr, QWidget *parent = nullptr);

    QLineEdit *filterField() const { return m_filter; }
    bool isFiltering() const;
    static constexpr int kRaiseMs = 200;
    static constexpr qreal kRaisedBlur = 6;

    // True while the entries are scrolled away from the top; the filter bar is raised then.
    bool isScrolled() const { return m_scrolled; }
    // The blur of the filter bar's shadow: 0 flat, kRaisedBlur raised.
    qreal filterBarElevation() const;
    QScrollArea *scrollArea() const { return m_scroll; }
    // The current entries, rebuilt whenever what they show changes.
    QWidget *entries() const { return m_entries; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *buildFilterBar();
    void rebuildEntries();
    void followSettings();
    void setScrolled(bool scrolled);
    void styleFilterBar();
    QWidget *buildListStyle(bool filtering);
    QWidget *buildCardStyle(bool filtering);
    QWidget *buildCategorySection(bool cards);
    QWidget *buildTagSection();

    QFrame *m_filterBar = nullptr;
    QFrame *m_filterBox = nullptr;
    QLineEdit *m_filter = nullptr;
    IconButton *m_clear = nullptr;
    QGraphicsDropShadowEffect *m_shadow = nullptr;
    QPropertyAnimation *m_raise = nullptr;
    QScrollArea *m_scroll = nullptr;
    QVBoxLayout *m_contentLayout = nullptr;
    QWidget *m_entries = nullptr;
    QString m_builtStyle;
    bool m_scrolled = false;
};
