#pragma once

#include "store/lists/favourite_history_stores.h"

#include <QMargins>
#include <QSet>
#include <QWidget>

#include <memory>

class FlowLayout;
class IconButton;
class QAbstractButton;
class QScrollArea;
class SwitchButton;

// The tag filter panel above a favourites list: the tags that the list's rows use, as chips,
// combined as any one of them or, with "同时包含" on, all of them. Every change applies at once.
// It starts from the store's last filter, its mode included, so that a reopened panel shows
// what the list is filtered by.
class ArticleListTagFilter : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kChipSpacing = 8;
    static constexpr int kChipsTop = 14;

    ArticleListTagFilter(std::shared_ptr<FavouriteHistoryList> store, QMargins spacing, int greatestHeight, QWidget *parent = nullptr);

    // The shown list when it is a store with a tag filter; none for a search result, the mark
    // notes or a list without the filter.
    static std::shared_ptr<FavouriteHistoryList> storeOfShownList();

    // Another list: its used tags and its filter, fetched anew.
    void setStore(std::shared_ptr<FavouriteHistoryList> store);
    FavouriteHistoryList *store() const { return m_store.get(); }

    TagFilterMode mode() const { return m_mode; }
    bool includeZeroTag() const { return m_includeZeroTag; }
    // The selected uuids in the order of the used tags.
    QStringList selectedTags() const;
    // "#未设置标签的文章" first, then one chip per used tag.
    QList<QAbstractButton *> chips() const;
    SwitchButton *matchAllSwitch() const { return m_matchAll; }
    IconButton *helpButton() const { return m_helpButton; }
    QWidget *helpOverlay() const { return m_help; }

    QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void buildHelpOverlay();
    void followTags();
    void rebuildChips();
    void refreshChips();
    void setMatchAll(bool on);
    void toggleZeroTag();
    void toggleTag(const QString &uuid);
    void apply();
    void applyTheme();

    std::shared_ptr<FavouriteHistoryList> m_store;
    int m_greatestHeight;
    QList<Tag> m_usedTags;
    QSet<QString> m_selected;
    bool m_includeZeroTag = false;
    TagFilterMode m_mode = TagFilterMode::MatchOneOf;

    SwitchButton *m_matchAll;
    IconButton *m_helpButton;
    QScrollArea *m_scroll;
    QWidget *m_chipBox;
    FlowLayout *m_chipFlow;
    QWidget *m_help;
};
