/*
 * Lays out the reader screen and connects the page in it with the toolbar, the bottom controls,
 * the search bar and the marker menu. The constructor builds the widgets; onPageReady() then
 * registers the page's handlers once, and the destructor takes them away and starts a detached
 * close that outlives the widget. Two animations hold how far the toolbar and the bottom controls
 * are hidden, from 0 for shown to 1 for hidden, and place() turns these values and the pin setting
 * into geometry. Changes in the page controller rebuild the bottom controls, and changes in the
 * text finder open, move or close the search bar.
 */
#include "reader/native_reader.h"

#include "reader/marker_placement.h"

#include "html/html_utils.h"
#include "notices/toast.h"
#include "prefs/app_settings.h"
#include "prefs/reader_settings.h"
#include "prefs/settings_provider.h"
#include "reader/prepared_reader_view.h"
#include "reader/reader_article_provider.h"
#include "reader/reader_content_controller.h"
#include "reader/reader_page_controller.h"
#include "reader/reader_page_handlers.h"
#include "reader/text_finder_controller.h"
#include "reader/text_search_bar.h"
#include "store/file_cache/file_cache_store.h"
#include "store/providers/customize_reader_theme_setting_provider.h"
#include "store/providers/reader_setting_provider.h"
#include "ui/controls/icon_button.h"
#include "ui/overlays/dialogs.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/icon_font.h"
#include "util/detached_task.h"
#include "webview/cef_web_view_controller.h"
#include "webview/web_view_adapter.h"

#include <QClipboard>
#include <QEasingCurve>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QSlider>
#include <QVBoxLayout>
#include <QVariantAnimation>

#include <cmath>

namespace {

constexpr int kSlideMs = 300;
constexpr int kBottomRight = 23;
constexpr int kBottomBottom = 35;
constexpr int kControlGap = 12;

int slideDuration()
{
    // With a duration of 0 the animation ends as soon as it starts, so the bars jump to their end
    // position and the same code serves both cases.
    return AppSettings::animationDisabled.get() ? 0 : kSlideMs;
}

QVariantAnimation *slide(QWidget *owner)
{
    auto *animation = new QVariantAnimation(owner);
    animation->setStartValue(0.0);
    animation->setEndValue(1.0);
    animation->setEasingCurve(QEasingCurve::InCubic);
    return animation;
}

// value 0 rests shown, 1 rests hidden.
bool restsAt(const QVariantAnimation *animation, double value)
{
    // The value is computed in floating point, so it is compared with a small tolerance instead of
    // exactly.
    return animation->state() != QAbstractAnimation::Running && std::abs(animation->currentValue().toDouble() - value) < 1e-9;
}

// Where the animation rests or is going: a slide asked for mid-way turns it round.
double heading(const QVariantAnimation *animation)
{
    return animation->state() == QAbstractAnimation::Running ? animation->endValue().toDouble() : animation->currentValue().toDouble();
}

void run(QVariantAnimation *animation, bool forward)
{
    // The slide starts from the value reached so far, so turning round does not jump. A hide
    // reversed at 0.4 runs from 0.4 to 0.0, and takes the full duration for the shorter way.
    const double from = animation->currentValue().isValid() ? animation->currentValue().toDouble() : 0.0;
    animation->stop();
    animation->setDuration(slideDuration());
    animation->setStartValue(from);
    animation->setEndValue(forward ? 1.0 : 0.0);
    animation->start();
}

// The arguments are taken by value, since the coroutine needs its own copies while it waits. If
// the window is gone, no dialog is shown.
Task<> showLongArticleDialog(QPointer<QWidget> window, QString content, QString title)
{
    if (!window)
        co_return;
    const bool closed = co_await showNoteDialog(window, std::move(content), std::move(title));
    Q_UNUSED(closed);
}

} // namespace

NativeReader::NativeReader(ReaderContentController *controller, QWidget *parent)
    : QWidget(parent), m_controller(controller), m_pages(new ReaderPageController(this)), m_toolbarMove(slide(this)),
      m_bottomMove(slide(this))
{
    setObjectName(QStringLiteral("nativeReader"));
    // The counterpart is releaseFromScreen() at the end of closeReader(), so the hold lasts beyond
    // this widget until the progress is saved and the article is cleared.
    controller->holdForScreen();
    m_toolbarMove->setCurrentTime(0);
    m_bottomMove->setCurrentTime(0);
    // With a headless browser the adapter reports its page later through onWebViewCreated. Without
    // one a plain widget fills the place, and the end of this constructor calls onPageReady()
    // itself with the prepared page.
    if (CefWebViewController *cef = controller->headlessWebViewController()) {
        WebViewAdpater::Options options;
        options.controller = cef;
        QPointer<NativeReader> self(this);
        options.onWebViewCreated = [self](CefWebViewController *created) {
            if (self)
                self->onPageReady(created);
        };
        m_surface = new WebViewAdpater(std::move(options), this);
    } else {
        m_surface = new QWidget(this);
    }
    m_surface->setObjectName(QStringLiteral("readerPageSurface"));
    m_toolbar = ReaderExtensions::makeToolbar(toolbarInputs(), this);
    m_bottom = new QWidget(this);
    m_bottom->setObjectName(QStringLiteral("readerBottomControls"));
    m_markerMenu = ReaderExtensions::makeMarkerMenu(this, controller);

    // place() uses the surface, the toolbar and the bottom controls without null checks, so it is
    // connected only after all three have been made.
    connect(m_toolbarMove, &QVariantAnimation::valueChanged, this, &NativeReader::place);
    connect(m_bottomMove, &QVariantAnimation::valueChanged, this, &NativeReader::place);
    connect(m_bottomMove, &QVariantAnimation::finished, this, [this] {
        // finished comes at the end of a show as well as a hide. Only a rest at 1 closes the page
        // slider, so it folds back while it is out of sight.
        if (restsAt(m_bottomMove, 1.0) && m_pages->showPageSlider())
            m_pages->setShowPageSlider(false);
    });
    connect(m_pages, &ChangeNotifier::changed, this, &NativeReader::rebuildBottomControls);
    connect(&AppThemeHub::instance(), &AppThemeHub::changed, this, [this] {
        // The keys made by rebuildBottomControls() run from 0 to 3, so -1 matches none of them and
        // forces new controls in the new theme's colours.
        m_bottomKey = -1;
        rebuildBottomControls();
    });
    connect(controller->textFinder(), &ChangeNotifier::changed, this, &NativeReader::syncSearchBar);
    connect(SettingsProvider::instance(), &SettingsProvider::changed, this, &NativeReader::place);
    connect(qApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
        // Leaving the active state saves the progress without waiting for the reader to close.
        if (state != Qt::ApplicationActive && m_controller)
            detachTask(m_controller->saveReadProgressIfNeeded(true), QStringLiteral("saving the progress in the background"));
    });
    rebuildBottomControls();
    syncSearchBar();
    // Opened from a search with a text: the search bar shows alone.
    if (controller->textFinder()->searchText())
        QMetaObject::invokeMethod(this, &NativeReader::hideToolbar, Qt::QueuedConnection);
    if (!controller->headlessWebViewController())
        onPageReady(controller->preparedPage()->page());
}

NativeReader::~NativeReader()
{
    // Cut first, so that a change of the application state cannot start another save while the
    // reader is closing.
    disconnect(qApp, nullptr, this, nullptr);
    // These connections lead from the settings stores to the prepared view and not to this object.
    // Qt would therefore keep them after the reader is gone, and they have to be cut by hand.
    for (const QMetaObject::Connection &push : m_pushes)
        disconnect(push);
    if (m_page) {
        for (const QString &name : ReaderPageHandlers::names())
            m_page->removeJavaScriptHandler(name);
    }
    // As a member the menu would be destroyed only after this body. Resetting it here lets it go
    // before the controller is unhooked and the close begins.
    m_markerMenu.reset();
    if (!m_controller)
        return;
    m_controller->preparedPage()->setShownController(nullptr);
    m_controller->resetAsyncJSHandler();
    detachTask(closeReader(m_controller), QStringLiteral("closing the reader"));
}

// The progress is saved before the page is cleared: clearing first would save the top.
Task<> NativeReader::closeReader(QPointer<ReaderContentController> controller)
{
    // The caller has checked the controller. During the wait it may be deleted, hence the second
    // check before the article is cleared. The function is static because the reader itself is
    // already gone when it resumes.
    co_await controller->saveReadProgressIfNeeded(false);
    if (!controller)
        co_return;
    controller->cleanArticle();
    controller->releaseFromScreen();
}

void NativeReader::onPageReady(WebViewAdpaterController *page)
{
    // m_page is set once and serves as the guard: a second report of a page is ignored, so
    // handlers and pushes are not registered twice.
    if (!m_controller || m_page)
        return;
    m_page = page;
    m_controller->preparedPage()->setShownController(page);
    QPointer<NativeReader> self(this);
    // The runner can be called after the reader has gone, so it holds a guarded pointer and checks
    // m_page too. Nobody waits for the script's result.
    m_pages->setScriptRunner([self](const QString &script) {
        if (self && self->m_page)
            detachTask(DetachedTask::withoutResult(self->m_page->evaluateJavascript(script)), QStringLiteral("pelto.gotoPage"));
    });
    subscribePushes();
    m_controller->setAsyncJSHandler(page);

    ReaderPageHandlers::Context context;
    QPointer<ReaderContentController> controller(m_controller);
    // The article is looked up on each call and not stored, because the reader stays open while
    // articles change.
    context.article = [controller]() -> ReaderArticleProvider * { return controller ? controller->articleProvider() : nullptr; };
    context.services = m_controller->preparedPage()->services();
    context.pages = m_pages;
    context.showToolbar = [self](bool showUpward, bool paged) {
        if (self)
            self->showToolbar(showUpward, paged);
    };
    // This request comes from the page itself, so only the bars slide. hideToolbar() would also
    // send pelto.setToolbarShown(false) back to the page.
    context.hideToolbar = [self] {
        if (self)
            self->slideToolbarAway();
    };
    context.markerMenu = [self]() -> ReaderMarkerMenu * { return self ? self->m_markerMenu.get() : nullptr; };
    context.markNotes = [] { return ReaderExtensions::markNotes(); };
    context.openImage = [self](ReaderImageViewerRequest request) {
        if (!self)
            return;
        // The viewer covers the page: the menu goes first, saving its note.
        if (self->m_markerMenu)
            self->m_markerMenu->hide();
        ReaderExtensions::openImageViewer(self->window(), std::move(request));
    };
    context.fetchImage = [](QString url, QString referer) {
        return FileCacheStore::instance()->getImage(std::move(url), std::move(referer),
                                                    QStringLiteral("Mozilla/5.0 (Windows NT 10.0; Win64; x64) AppleWebKit/537.36 (KHTML, like Gecko) "
                                                                   "Chrome/129.0.0.0 Safari/537.36 Edg/129.0.0.0"));
    };
    context.openExternal = [](QString url) { launchURL(url, LaunchMode::ExternalApplication); };
    context.toast = [](QString message) { showToastInfo(message); };
    context.noteDialog = [self](QString content, QString title) {
        return showLongArticleDialog(self ? QPointer<QWidget>(self->window()) : QPointer<QWidget>(), std::move(content), std::move(title));
    };
    const QHash<QString, WebViewAdpaterController::Handler> handlers = ReaderPageHandlers::make(std::move(context));
    // The destructor walks the same list of names, so what is registered here is also what gets
    // removed. A name without an entry in the table would be given an empty handler.
    for (const QString &name : ReaderPageHandlers::names())
        page->addJavaScriptHandler(name, handlers.value(name));
}

void NativeReader::subscribePushes()
{
    PreparedReaderView *view = m_controller->preparedPage();
    m_pushes.append(connect(SettingsProvider::instance(), &SettingsProvider::changed, view, &PreparedReaderView::updateSettings));
    m_pushes.append(connect(ReaderSettingProvider::instance(), &ChangeNotifier::changed, view, &PreparedReaderView::updateReaderSettings));
    m_pushes.append(connect(CustomizeReaderThemeSettingProvider::instance(), &ChangeNotifier::changed, view,
                            &PreparedReaderView::updateCustomizeReaderTheme));
    // The signals report only later changes, so the current values are pushed once by hand.
    view->updateSettings();
    view->updateReaderSettings();
    view->updateCustomizeReaderTheme();
}

ReaderToolbarInputs NativeReader::toolbarInputs()
{
    // This runs in the constructor before the toolbar and the bottom controls exist. Only the
    // controller is read now; the callbacks look up the rest when they are called, and do nothing
    // once the reader is gone.
    QPointer<NativeReader> self(this);
    ReaderToolbarInputs inputs;
    inputs.readerController = m_controller;
    inputs.onSearch = [self] {
        if (self)
            self->openSearch();
    };
    inputs.onHideToolbar = [self] {
        if (self)
            self->hideToolbar();
    };
    inputs.onMarkNoteSelected = [self](QString uuid) {
        if (self && self->m_controller)
            self->m_controller->jump2NoteUUID(uuid);
    };
    inputs.onCopyLink = [self] {
        if (!self || !self->m_controller || !self->m_controller->articleProvider())
            return;
        QGuiApplication::clipboard()->setText(self->m_controller->articleProvider()->value().link);
        showToastInfo(QStringLiteral("链接已复制到剪贴板"));
    };
    return inputs;
}

void NativeReader::openSearch()
{
    // The search bar is not made here. syncSearchBar() creates it when the finder reports a search
    // text.
    hideToolbar();
    if (m_controller)
        m_controller->textFinder()->presentWidget();
}

bool NativeReader::isToolbarHidden() const
{
    // Any state but resting at 0 counts as hidden, so the answer is already true when a hide has
    // just begun, and stays true until a show has ended.
    return !restsAt(m_toolbarMove, 0.0);
}

void NativeReader::hideToolbar()
{
    slideToolbarAway();
    if (m_page)
        detachTask(DetachedTask::withoutResult(m_page->evaluateJavascript(QStringLiteral("pelto.setToolbarShown(false);"))),
                   QStringLiteral("pelto.setToolbarShown"));
}

void NativeReader::slideToolbarAway()
{
    // The two are checked apart because they can differ: the scroll-to-top button hides the bottom
    // controls alone. A bar already on its way out is left running and not restarted.
    if (heading(m_toolbarMove) < 0.5)
        run(m_toolbarMove, true);
    if (heading(m_bottomMove) < 0.5)
        run(m_bottomMove, true);
}

void NativeReader::showToolbar(bool showUpward, bool paged)
{
    // The mode is set before the slide, so that the controls coming in belong to it.
    m_pages->setPaged(paged);
    if (heading(m_toolbarMove) > 0.5)
        run(m_toolbarMove, false);
    // showToolbar(false, false) brings back the toolbar alone. Bottom controls that are already
    // visible are not hidden by it.
    if (heading(m_bottomMove) > 0.5 && (showUpward || paged))
        run(m_bottomMove, false);
}

void NativeReader::syncSearchBar()
{
    // An empty search text still counts as open; only an absent one closes the bar.
    const bool open = m_controller && m_controller->textFinder()->searchText().has_value();
    if (open && !m_searchBar) {
        m_searchBar = new TextSearchBar(m_controller->textFinder(), this);
        m_searchBar->show();
        m_searchBar->raise();
        place();
    } else if (!open && m_searchBar) {
        // The change may come from a button in the bar whose click is still being handled, so the
        // bar is deleted later. Clearing the pointer at once keeps place() from touching it.
        m_searchBar->deleteLater();
        m_searchBar = nullptr;
    } else if (m_searchBar) {
        place(); // the bar steps aside from the current hit
    }
}

void NativeReader::rebuildBottomControls()
{
    const bool paged = m_pages->paged();
    const int total = int(m_pages->total());
    // The key names the set of controls: 0 scroll to top, 1 nothing for a single page, 2 the page
    // button, 3 the slider panel. Paged mode with 12 pages and the slider closed gives 2, and
    // opening the slider gives 3.
    const int key = !paged ? 0 : total <= 1 ? 1 : m_pages->showPageSlider() ? 3 : 2;
    // With the same key the widgets stay and only text and values change. Rebuilding here would
    // delete the slider under the user's hand during a drag.
    if (key == m_bottomKey) {
        if (key == 3) {
            if (auto *label = m_bottom->findChild<QLabel *>(QStringLiteral("readerPageText")))
                label->setText(QStringLiteral("第 %1 页，共 %2 页").arg(int(m_pages->current())).arg(total));
            if (auto *slider = m_bottom->findChild<QSlider *>()) {
                // Without the blocker, setValue() would emit valueChanged and send the page number
                // back to the page controller as if the user had moved the slider.
                const QSignalBlocker blocker(slider);
                slider->setMaximum(total);
                slider->setValue(int(m_pages->current()));
            }
        }
        return;
    }
    m_bottomKey = key;
    // A widget holds one layout at a time, so the old one must be deleted before a new one can be
    // installed.
    delete m_bottom->layout();
    // The pressed button may be the one going: it goes once its click is over.
    for (QWidget *old : m_bottom->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly)) {
        old->hide();
        // Detached at once, so findChild() and the loop that shows the children meet only the new
        // widgets, though the old ones still live for a moment.
        old->setParent(nullptr);
        old->deleteLater();
    }
    auto *layout = new QVBoxLayout(m_bottom);
    layout->setContentsMargins(0, 0, 0, 0);
    const AppTheme &theme = currentTheme();
    if (key == 0) {
        auto *top = new IconButton(Icons::kArrowUpward, QStringLiteral("跳转到文章顶部"), m_bottom);
        top->setAccessibleName(QStringLiteral("跳转到文章顶部"));
        top->setObjectName(QStringLiteral("readerScrollTop"));
        connect(top, &QAbstractButton::clicked, this, [this] {
            if (m_controller)
                m_controller->scrollToPosition(0.0);
            // Only the bottom controls slide away after the jump; the toolbar stays as it is.
            run(m_bottomMove, true);
        });
        layout->addWidget(top);
    } else if (key == 2) {
        auto *flip = new IconButton(Icons::kAutoStories, QStringLiteral("翻页"), m_bottom);
        flip->setObjectName(QStringLiteral("readerPageButton"));
        connect(flip, &QAbstractButton::clicked, this, [this] { m_pages->setShowPageSlider(true); });
        layout->addWidget(flip, 0, Qt::AlignRight);
        layout->addSpacing(kControlGap);
    } else if (key == 3) {
        auto *panel = new QWidget(m_bottom);
        panel->setObjectName(QStringLiteral("readerPagePanel"));
        panel->setAttribute(Qt::WA_StyledBackground);
        panel->setMaximumWidth(300);
        panel->setStyleSheet(QStringLiteral("QWidget#readerPagePanel { background: %1; border-radius: 8px; border: 1px solid %2; }")
                                 .arg(cssColor(theme.scheme.surface), cssColor(theme.scheme.outlineVariant)));
        auto *column = new QVBoxLayout(panel);
        column->setContentsMargins(14, 10, 14, 10);
        auto *text = new QLabel(QStringLiteral("第 %1 页，共 %2 页").arg(int(m_pages->current())).arg(total), panel);
        text->setObjectName(QStringLiteral("readerPageText"));
        text->setStyleSheet(QStringLiteral("color: %1; border: none;").arg(cssColor(theme.scheme.onSurface)));
        auto *slider = new QSlider(Qt::Horizontal, panel);
        slider->setRange(1, total);
        slider->setValue(int(m_pages->current()));
        slider->setMinimumWidth(220);
        // Connected after the range and value are set, so filling the slider does not count as
        // turning a page.
        connect(slider, &QSlider::valueChanged, this, [this](int page) { m_pages->setCurrent(page); });
        column->addWidget(text);
        column->addWidget(slider);
        layout->addWidget(panel);
        layout->addSpacing(kControlGap);
    } else {
        layout->addSpacing(kControlGap);
    }
    // Children added to a shown widget are shown only later; the size is wanted now.
    for (QWidget *child : m_bottom->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly))
        child->show();
    m_bottom->adjustSize();
    m_bottom->show();
    place();
}

void NativeReader::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    place();
}

void NativeReader::place()
{
    const bool pinned = ReaderSettings::pinReaderToolbar.get();
    // A pinned toolbar takes its row from the page; otherwise the page fills the whole height and
    // the toolbar floats over it.
    const int top = pinned ? kToolbarHeight : 0;
    m_surface->setGeometry(0, top, width(), height() - top);
    const double toolbarHidden = m_toolbarMove->currentValue().toDouble();
    // An unpinned toolbar moves up by three times its row: half hidden it is at -84, fully hidden
    // at -168. A pinned one stays at 0 whatever the animation says.
    const int toolbarY = pinned ? 0 : int(-3.0 * kToolbarHeight * toolbarHidden);
    // The toolbar may be taller than its row while its second grid is open.
    m_toolbar->setGeometry(0, toolbarY, width(), std::max(kToolbarHeight, m_toolbar->sizeHint().height()));
    m_toolbar->raise();
    const QSize bottom = m_bottom->sizeHint();
    const double bottomHidden = m_bottomMove->currentValue().toDouble();
    // Hidden controls are pushed down by four times their height. At 40 high their top goes from
    // 75 above the lower edge to 85 below it.
    m_bottom->setGeometry(width() - kBottomRight - bottom.width(),
                          height() - kBottomBottom - bottom.height() + int(4.0 * bottom.height() * bottomHidden), bottom.width(),
                          bottom.height());
    m_bottom->raise();
    if (m_searchBar) {
        // topInset stays 0, so pageTop() is 56 when pinned, the same offset the page surface was
        // given above.
        MarkerPlacement::ReaderArea area;
        area.width = width();
        area.height = height();
        area.toolbarPinned = pinned;
        const QRectF box = MarkerPlacement::searchBar(area, m_controller ? m_controller->textFinder()->hitRectangles().value_or(QList<QRectF>{})
                                                                         : QList<QRectF>{});
        m_searchBar->setFixedWidth(int(box.width()));
        m_searchBar->adjustSize();
        m_searchBar->move(box.topLeft().toPoint());
        // Raised last, so the bar lies over the toolbar and the bottom controls where they
        // overlap.
        m_searchBar->raise();
    }
}
