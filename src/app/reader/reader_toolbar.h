#pragma once

#include "model/article.h"
#include "reader/reader_toolbar_layout.h"
#include "util/task.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class ArticleLinkRoad;
class IconButtonWithText;
class QGridLayout;
class QVariantAnimation;
class ReaderPageSwitches;

// The tools over the open article, laid out in whole cells for the reader's width, in the
// user's order; what does not fit goes into a second grid under "更多菜单".
class ReaderToolBar : public QWidget
{
    Q_OBJECT
public:
    struct Inputs
    {
        // Placed before the tools (the reader's side-panel toggle); owned by the toolbar.
        QList<QWidget *> leading;
        char16_t readModeIcon = 0;
        std::function<void()> onOpenOriginPage;
        std::function<void()> onCopyLink;
        std::function<void()> onReadModeSetting;
        std::function<void()> onSearch;
        std::function<void()> onHideToolbar;
        std::function<void(QString markUuid)> onMarkNoteSelected;
        // Absent outside the main layout: no re-extract tool then.
        QPointer<ArticleLinkRoad> reextractHandler;
        // The reading progress of the page, none while it has none.
        std::function<Task<std::optional<double>>()> readProgress;
        // The open page's host, for the typography sheet's direct pushes.
        std::shared_ptr<ReaderPageSwitches> pageSwitches;
    };

    explicit ReaderToolBar(Inputs inputs, QWidget *parent = nullptr);
    ~ReaderToolBar() override;

    // The shown article; the reader hands every new state of it over.
    void setArticle(std::shared_ptr<const Article> article);

    const ReaderToolbarLayout &currentLayout() const { return m_layout; }
    bool isMoreMenuOpen() const { return m_moreFactor > 0; }
    void toggleMoreMenu();
    QSize sizeHint() const override;

    // The keys of the tools shown in the present state, in order.
    QStringList presentToolKeys() const;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    struct State;
    State snapshot() const;
    void rebuildIfChanged();
    void rebuild();
    QWidget *makeTool(const QString &key);
    IconButtonWithText *makeMoreButton();
    void layoutGrid(QGridLayout *grid, const QList<QWidget *> &cells, int columns);
    int rowHeight() const;
    void applyMoreFactor(qreal factor);

    void pressFavourite(bool openCategories);
    void pressMarkList();
    void pressMarkAsRead();
    void pressRecycle();
    void pressReextract();

    Inputs m_inputs;
    std::shared_ptr<const Article> m_article;
    std::unique_ptr<State> m_builtFor;
    ReaderToolbarLayout m_layout;
    QWidget *m_first;
    QGridLayout *m_firstGrid;
    QWidget *m_clip;
    QWidget *m_second;
    QGridLayout *m_secondGrid;
    QVariantAnimation *m_moreAnimation;
    qreal m_moreFactor = 0;
};
