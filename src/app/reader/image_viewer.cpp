/*
 * Shows a list of pictures as pages side by side on one wide strip, which moves behind a fixed
 * window with its controls on top. Buttons, shortcuts and swipes end in goTo, which sets the
 * index, starts the loads, moves the strip and refreshes the controls. Pictures arrive later from
 * coroutines and are handed to the page widgets, which do their own scaling and painting. Loading
 * and saving can outlive the viewer, so they check a QPointer after each wait before touching it.
 */
#include "reader/image_viewer.h"

#include "export/windows_document_manager.h"
#include "notices/toast.h"
#include "ui/navigation/page_frame.h"
#include "prefs/settings_provider.h"
#include "store/file_cache/cached_image_provider.h"
#include "store/file_cache/file_cache_store.h"
#include "ui/controls/icon_button.h"
#include "ui/navigation/route.h"
#include "ui/theme/icon_font.h"
#include "util/detached_task.h"
#include "util/image_type_sniff.h"
#include "util/logger.h"

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QShortcut>
#include <QTimer>
#include <QUrl>
#include <QVariantAnimation>

#include <algorithm>
#include <cmath>

namespace {
constexpr int kMoveMs = 200;
constexpr int kWideWindow = 670;
// Manhattan distance in pixels that the pointer may stray and still count as a tap.
constexpr int kTapSlop = 4;
} // namespace

const QString ImageViewer::kUserAgent = QStringLiteral(
    "Mozilla/5.0 (Windows NT 10.0; Win64; x64) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/129.0.0.0 Safari/537.36 "
    "Edg/129.0.0.0");

ZoomImageView::ZoomImageView(QWidget *parent) : QWidget(parent)
{
    // Presses and drags pass through the picture to the gallery, which decides between panning,
    // swiping and closing.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void ZoomImageView::setImage(const QImage &image)
{
    m_image = image;
    m_zoom = 1;
    m_offset = {};
    update();
}

// The smaller ratio makes the whole picture visible: 1600 by 600 in an 800 by 600 widget gives
// min(0.5, 1) = 0.5. Small pictures are enlarged, since nothing caps the ratio at 1. Without a
// picture the result is 1, which avoids a division by zero.
qreal ZoomImageView::fitScale() const
{
    if (m_image.isNull() || m_image.width() == 0 || m_image.height() == 0)
        return 1;
    return std::min(qreal(width()) / m_image.width(), qreal(height()) / m_image.height());
}

QRectF ZoomImageView::imageRect() const
{
    const qreal scale = fitScale() * m_zoom;
    const QSizeF size(m_image.width() * scale, m_image.height() * scale);
    const QPointF centre = QPointF(width() / 2.0, height() / 2.0) + m_offset;
    return QRectF(centre - QPointF(size.width() / 2, size.height() / 2), size);
}

// Scales around a point in widget coordinates, so that the part of the picture under it stays
// where it is.
void ZoomImageView::zoomBy(qreal factor, QPointF around)
{
    if (m_image.isNull())
        return;
    const qreal fit = fitScale();
    // The lower bound is 0.2 times the picture's own size, not of its fitted size.
    const qreal minimumZoom = fit > 0 ? kMinimumScale / fit : kMinimumScale;
    // Capping the bound at 1 keeps the fitted size reachable. With a fit of 0.5 the bound is 0.4;
    // with a fit of 0.1 it would be 2, so 1 is used instead.
    const qreal zoom = std::max(m_zoom * factor, std::min(minimumZoom, 1.0));
    const QPointF centre = QPointF(width() / 2.0, height() / 2.0) + m_offset;
    // Needs the old zoom, so it must run before m_zoom is overwritten. For a point 100 right of
    // the centre and a zoom from 1 to 2, the offset changes by -100, and the point is then 200
    // from the new centre, as doubling requires.
    m_offset += (around - centre) * (1 - zoom / m_zoom);
    m_zoom = zoom;
    update();
}

void ZoomImageView::panBy(QPointF delta)
{
    m_offset += delta;
    update();
}

void ZoomImageView::paintEvent(QPaintEvent *)
{
    if (m_image.isNull())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(imageRect(), m_image);
}

void ZoomImageView::wheelEvent(QWheelEvent *event)
{
    zoomBy(std::pow(1.0015, event->angleDelta().y()), event->position());
}

void ZoomImageView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // Repainting is enough, because fitScale is computed from the current size and the zoom is
    // relative to it.
    update();
}

// The index is clamped using m_list, so m_list must stay declared before m_index in the class. An
// empty list gives index 0. The page widgets get their geometry in resizeEvent.
ImageViewer::ImageViewer(QStringList list, int current, QString origin, QWidget *parent)
    : QWidget(parent)
    , m_list(std::move(list))
    , m_origin(std::move(origin))
    , m_index(std::clamp(current, 0, std::max(int(m_list.size()) - 1, 0)))
    , m_strip(new QWidget(this))
    , m_counter(new QLabel(this))
    , m_previousButton(new IconButton(Icons::kChevronLeft, QStringLiteral("上一张"), this))
    , m_nextButton(new IconButton(Icons::kChevronRight, QStringLiteral("下一张"), this))
    , m_saveButton(new IconButton(Icons::kFileDownload, QStringLiteral("保存图片"), this))
    , m_move(new QVariantAnimation(this))
    , m_stripOffset(m_index)
{
    setObjectName(QStringLiteral("imageViewer"));
    setFocusPolicy(Qt::StrongFocus);
    // Without tracking, move events arrive only while a button is held down.
    setMouseTracking(false);
    for (int i = 0; i < m_list.size(); ++i)
        m_pages << new ZoomImageView(m_strip);
    m_counter->setObjectName(QStringLiteral("imageViewerCounter"));
    m_counter->setStyleSheet(QStringLiteral("color: white; font-size: 14px; background: transparent;"));
    for (IconButton *button : {m_previousButton, m_nextButton, m_saveButton})
        button->setColor(Qt::white);
    m_saveButton->setIconSize(28);
    connect(m_previousButton, &IconButton::clicked, this, &ImageViewer::previous);
    connect(m_nextButton, &IconButton::clicked, this, &ImageViewer::next);
    connect(m_saveButton, &IconButton::clicked, this,
            [this] { detachTask(saveShown(), QStringLiteral("save image")); });
    m_move->setEasingCurve(QEasingCurve::InOutCubic);
    connect(m_move, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) { placeStrip(value.toReal()); });
    installShortcuts();
    refreshControls();
    loadPage(m_index);
}

Task<> ImageViewer::open(QWidget *context, int current, QString origin, QStringList list)
{
    if (list.isEmpty())
        co_return;
    const PageBuilder builder = [list, current, origin](QWidget *) {
        return new ImageViewer(list, current, origin);
    };
    const PeltoPageRouteOptions options;
    co_await pushPage(context, builder, options, PageStack::Root);
}

bool ImageViewer::animationsDisabled() const
{
    return SettingsProvider::instance()->animationDisabled_Cache();
}

void ImageViewer::installShortcuts()
{
    const auto bind = [this](const QKeySequence &keys, auto slot) {
        auto *shortcut = new QShortcut(keys, this);
        // These shortcuts work only while the viewer or one of its children has the focus, which
        // is why the focus handlers below keep claiming it back.
        shortcut->setContext(Qt::WidgetWithChildrenShortcut);
        shortcut->setAutoRepeat(true);
        connect(shortcut, &QShortcut::activated, this, slot);
    };
    bind(QKeySequence(Qt::Key_Left), [this] { previous(); });
    bind(QKeySequence(Qt::Key_Right), [this] { next(); });
    bind(QKeySequence(Qt::Key_Escape), [this] { popRoute(this); });
    bind(QKeySequence(Qt::Key_Down), [this] { detachTask(saveShown(), QStringLiteral("save image")); });
    bind(QKeySequence(Qt::CTRL | Qt::Key_S), [this] { detachTask(saveShown(), QStringLiteral("save image")); });
}

void ImageViewer::next()
{
    if (m_index < count() - 1)
        goTo(m_index + 1);
}

void ImageViewer::previous()
{
    if (m_index > 0)
        goTo(m_index - 1);
}

// The common end of every page change. It is also called with the current index, to slide the
// strip back after a short drag; indexChanged is emitted then too.
void ImageViewer::goTo(int index)
{
    m_move->stop();
    m_index = index;
    loadPage(index);
    if (animationsDisabled()) {
        placeStrip(index);
    } else {
        m_move->setDuration(kMoveMs);
        // Starting from the strip's present place avoids a jump when a drag or an earlier slide
        // left it between two pages.
        m_move->setStartValue(m_stripOffset);
        m_move->setEndValue(qreal(index));
        m_move->start();
    }
    refreshControls();
    Q_EMIT indexChanged(index);
}

void ImageViewer::placeStrip(qreal offset)
{
    m_stripOffset = offset;
    // The offset is in pages: 1.5 in an 800 wide window puts the strip at -1200, showing half of
    // page 1 and half of page 2. The strip is at least one page wide, even for an empty list.
    m_strip->setGeometry(qRound(-offset * width()), 0, width() * std::max(count(), 1), height());
}

// Asks for the page and its direct neighbours, so index 3 of 10 covers 2 to 4. m_requested keeps a
// page from being fetched again on each visit.
void ImageViewer::loadPage(int index)
{
    for (int i = std::max(index - 1, 0); i <= std::min(index + 1, count() - 1); ++i) {
        if (m_requested.contains(i))
            continue;
        m_requested.insert(i);
        detachTask(loadPageImage(i), QStringLiteral("image viewer page"));
    }
}

Task<> ImageViewer::loadPageImage(int index)
{
    QPointer<ImageViewer> self(this);
    const CachedImageProvider provider(m_list.at(index), m_origin);
    try {
        const std::shared_ptr<const MultiFrameImage> image = co_await provider.load();
        if (!self || !image || image->frames.isEmpty())
            co_return;
        // Only the first frame is used, so an animated picture is shown still.
        self->m_pages.at(index)->setImage(image->frames.first());
    } catch (const ImageLoadException &error) {
        Logger::d(QStringLiteral("image viewer: ") + QString::fromUtf8(error.what()));
        // Forgetting the request lets a later move to this page or a neighbour try again.
        if (self)
            self->m_requested.remove(index);
    }
}

QString ImageViewer::counterText() const
{
    return QStringLiteral("%1 / %2").arg(m_index + 1).arg(count());
}

bool ImageViewer::areArrowsShown() const
{
    return width() > kWideWindow || animationsDisabled();
}

bool ImageViewer::isSaveButtonShown() const
{
    // Saved pictures are remembered by address, so the same one listed twice counts as saved on
    // both pages. The count is tested first because at() needs a valid index.
    return count() > 0 && !m_saved.contains(m_list.at(m_index));
}

ZoomImageView *ImageViewer::pageAt(int index) const
{
    // value() yields a null pointer for an index outside the list, and the mouse handlers check
    // for it.
    return m_pages.value(index);
}

void ImageViewer::refreshControls()
{
    m_counter->setText(counterText());
    // The label must have its new size before placeControls, which positions it by its width.
    m_counter->adjustSize();
    m_previousButton->setVisible(areArrowsShown());
    m_nextButton->setVisible(areArrowsShown());
    m_saveButton->setVisible(isSaveButtonShown());
    placeControls();
}

void ImageViewer::placeControls()
{
    const int top = width() > height() ? 6 : 4;
    // Works from the right edge inwards: next, previous, then the counter. In a window 1000 wide
    // with buttons 40 wide, they start at 948 and 908 and the counter ends at 904.
    int right = width() - 12;
    if (areArrowsShown()) {
        for (IconButton *button : {m_nextButton, m_previousButton}) {
            const QSize size = button->sizeHint();
            right -= size.width();
            button->setGeometry(right, top + (m_counter->height() - size.height()) / 2, size.width(), size.height());
        }
        right -= 4;
    }
    m_counter->move(right - m_counter->width(), top + std::max(0, (48 - m_counter->height()) / 2 - 12));
    const QSize save = m_saveButton->sizeHint();
    m_saveButton->setGeometry(width() - 18 - save.width(), height() - 18 - save.height(), save.width(), save.height());
    for (IconButton *button : {m_previousButton, m_nextButton, m_saveButton})
        button->raise();
    m_counter->raise();
}

// Saves the picture shown at the time of the call. The address is copied before the wait because
// the user may page on meanwhile, and m_saving turns away a second call, such as one from a
// repeating key.
Task<> ImageViewer::saveShown()
{
    if (count() == 0 || m_saving)
        co_return;
    const QString url = m_list.at(m_index);
    if (m_saved.contains(url))
        co_return;
    QPointer<ImageViewer> self(this);
    m_saving = true;
    const std::optional<QString> cached = co_await FileCacheStore::instance()->getImage(url, m_origin, kUserAgent);
    if (!self)
        co_return;
    m_saving = false;
    if (!cached)
        co_return;
    try {
        QFile file(*cached);
        // Both failures are thrown so that they share the toast and log entry in the handler
        // below.
        if (!file.open(QIODevice::ReadOnly))
            throw std::runtime_error(file.errorString().toStdString());
        const QByteArray bytes = file.readAll();
        const std::optional<QString> saved =
            WindowsDocumentManager::saveImageFile(bytes, sniffImageType(bytes), QFileInfo(*cached).completeBaseName());
        if (!saved)
            throw std::runtime_error("no image export folder");
        const QString folder = QFileInfo(*saved).absolutePath();
        showToastSucceed(QStringLiteral("图片已保存"), ToastAction{QStringLiteral("打开目录"), [folder] {
                                                               QDesktopServices::openUrl(QUrl::fromLocalFile(folder));
                                                           }});
        // Recorded only after the file was written, and before the refresh, which hides the button
        // on the strength of it.
        m_saved.insert(url);
        refreshControls();
    } catch (const std::exception &error) {
        showToastError(QStringLiteral("保存失败：遇到了未知的问题"));
        Logger::d(QStringLiteral("Unable to save image ") + QString::fromUtf8(error.what()));
    }
}

void ImageViewer::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    for (int i = 0; i < m_pages.size(); ++i)
        m_pages[i]->setGeometry(i * width(), 0, width(), height());
    // A running slide keeps its fractional offset, which stays valid at the new width because it
    // counts pages. Otherwise the strip is aligned to the current page.
    placeStrip(m_move->state() == QAbstractAnimation::Running ? m_stripOffset : m_index);
    refreshControls();
}

void ImageViewer::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    m_pressAt = event->position();
    m_lastDrag = event->position();
    m_dragged = false;
}

void ImageViewer::mouseMoveEvent(QMouseEvent *event)
{
    if (!m_pressAt)
        return;
    const QPointF delta = event->position() - m_lastDrag;
    m_lastDrag = event->position();
    // Once set, the flag stays until the next press, so dragging out and back to the start is not
    // taken for a tap.
    if ((event->position() - *m_pressAt).manhattanLength() > kTapSlop)
        m_dragged = true;
    ZoomImageView *page = pageAt(m_index);
    if (page && page->isZoomedIn()) {
        page->panBy(delta);
        return;
    }
    // With animations on the gallery follows the pointer; with them off it stays put.
    if (!animationsDisabled() && width() > 0)
        placeStrip(m_index - (event->position().x() - m_pressAt->x()) / width());
}

// A tap closes the viewer, and a drag on a zoomed picture has already panned it. Otherwise the
// travel decides: from x 300 to 240 is 60, over the 50 needed, so the next page follows. Shorter
// swipes, and those past either end, return to the current page.
void ImageViewer::mouseReleaseEvent(QMouseEvent *event)
{
    if (!m_pressAt || event->button() != Qt::LeftButton)
        return;
    const QPointF start = *m_pressAt;
    m_pressAt.reset();
    if (!m_dragged) {
        popRoute(this);
        return;
    }
    ZoomImageView *page = pageAt(m_index);
    if (page && page->isZoomedIn())
        return;
    const qreal travel = start.x() - event->position().x();
    if (travel > kSwipeDistance && m_index < count() - 1)
        goTo(m_index + 1);
    else if (travel < -kSwipeDistance && m_index > 0)
        goTo(m_index - 1);
    else
        goTo(m_index);
}

// Takes the focus back on the next turn of the event loop, once the current focus change is over.
// A text field placed inside the viewer would therefore lose its focus at once.
void ImageViewer::focusOutEvent(QFocusEvent *event)
{
    QWidget::focusOutEvent(event);
    QPointer<ImageViewer> self(this);
    QTimer::singleShot(0, this, [self] {
        if (self && self->isVisible())
            self->setFocus();
    });
}

void ImageViewer::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    setFocus();
    // The route takes the focus for itself once it has shown its page; take it back then.
    QPointer<ImageViewer> self(this);
    QTimer::singleShot(0, this, [self] {
        if (self)
            self->setFocus();
    });
}

void ImageViewer::paintEvent(QPaintEvent *)
{
    // An alpha of 235 out of 255 is about 92 percent black.
    QPainter(this).fillRect(rect(), QColor(0, 0, 0, 235));
}
