#pragma once

#include "reader/reader_extensions.h"
#include "util/task.h"

#include <QList>
#include <QMetaObject>
#include <QPointer>
#include <QWidget>

#include <memory>

class QVariantAnimation;
#include "reader/reader_content_controller.h"
class ReaderPageController;
class TextSearchBar;
class WebViewAdpater;
class WebViewAdpaterController;

// The reader screen: the prepared page's view, the toolbar over it, the scroll-to-top or
// page controls at the bottom right, the search bar, and the page's calls answered. It keeps
// its state while articles change; closing it saves the reading progress first.
class NativeReader : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kToolbarHeight = 56;

    explicit NativeReader(ReaderContentController *controller, QWidget *parent = nullptr);
    ~NativeReader() override;

    ReaderContentController *controller() const { return m_controller; }
    ReaderPageController *pageController() const { return m_pages; }
    QWidget *toolbar() const { return m_toolbar; }
    QWidget *pageSurface() const { return m_surface; }
    QWidget *bottomControls() const { return m_bottom; }
    TextSearchBar *searchBar() const { return m_searchBar; }
    bool isToolbarHidden() const;

    // The reader's own hide (a tool, the search, the note editor): the page learns that the
    // bars are away, so that its next tap brings them back.
    void hideToolbar();
    void showToolbar(bool showUpward, bool paged);
    // The screen's page is ready: handlers, pushes and the search's page handler.
    void onPageReady(WebViewAdpaterController *controller);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void slideToolbarAway();
    void place();
    void rebuildBottomControls();
    void syncSearchBar();
    void openSearch();
    void subscribePushes();
    ReaderToolbarInputs toolbarInputs();
    static Task<> closeReader(QPointer<ReaderContentController> controller);

    QPointer<ReaderContentController> m_controller;
    ReaderPageController *m_pages;
    QWidget *m_surface = nullptr;
    QWidget *m_toolbar = nullptr;
    QWidget *m_bottom = nullptr;
    TextSearchBar *m_searchBar = nullptr;
    QVariantAnimation *m_toolbarMove;
    QVariantAnimation *m_bottomMove;
    WebViewAdpaterController *m_page = nullptr;
    std::unique_ptr<ReaderMarkerMenu> m_markerMenu;
    QList<QMetaObject::Connection> m_pushes;
    bool m_paged = false;
    int m_bottomKey = -1;
};
