#pragma once

#include "pages/categories/category_tag_filter.h"
#include "util/set_notifier.h"

#include <QList>

class CategoryChip;
class QScrollArea;
class QStackedWidget;
class TagChip;

// The sheet "分类 & 标签": one article's categories and tags, each tap written to the article
// at once. Its selections are a working copy of the article's lists, read when it opens.
class CategorySelectionDialog : public CategoryTagFilterMixin
{
    Q_OBJECT
public:
    static constexpr int kCreatedItemDelayMs = 400;

    // Completes when the sheet is closed.
    static Task<> show(QWidget *context, qint64 articleId);
    using QWidget::show;

    explicit CategorySelectionDialog(qint64 articleId, QWidget *parent = nullptr);

    bool isLoading() const { return m_loading; }
    const SetNotifier &selectedCategories() const { return m_categories; }
    const SetNotifier &selectedTags() const { return m_tags; }
    // The chips shown now: the recently used row and the full list of each tab.
    QList<CategoryChip *> recentCategoryChips() const;
    QList<CategoryChip *> categoryChips() const;
    QList<TagChip *> recentTagChips() const;
    QList<TagChip *> tagChips() const;
    QWidget *settingsButton() const { return m_settings; }

    // A tap on a chip: an item the article has leaves it, another one joins it.
    Task<> toggleCategory(QString uuid);
    Task<> toggleTag(QString uuid);

protected:
    Task<> onCategoryCreated(Category category) override;
    Task<> onTagCreated(Tag tag) override;
    void filterChanged() override { scheduleRefresh(); }

private:
    void load();
    Task<> addCategory(QString uuid);
    Task<> addTag(QString uuid);
    Task<> writeTags();
    // Rebuilt after the event that asked, never under the chip being tapped.
    void scheduleRefresh();
    void refresh();
    QWidget *buildCategoryPage();
    QWidget *buildTagPage();

    qint64 m_articleId;
    bool m_loading = true;
    bool m_refreshPending = false;
    SetNotifier m_categories;
    SetNotifier m_tags;
    QWidget *m_settings = nullptr;
    QStackedWidget *m_pages = nullptr;
    QScrollArea *m_categoryScroll = nullptr;
    QScrollArea *m_tagScroll = nullptr;
};
