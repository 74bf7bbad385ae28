/*
 * Builds a fixed-height row with the avatar at the left and the search, extraction, sync and
 * add-link widgets pushed to the right by a stretch. A click on the avatar or on add-link first
 * climbs the parent widgets to find the main layout, so both do nothing while the bar lies outside
 * one; search instead sets a flag on the shared layout controller. Adding a link reads the
 * clipboard at the moment of the click and hands the text to the layout's link road as a detached
 * task.
 */
#include "main/category_list_tool_bar.h"

#include "main/main_layout.h"
#include "notices/toast.h"
#include "store/layout/main_layout_controller.h"
#include "store/link_road/article_link_road.h"
#include "ui/controls/app_icon.h"
#include "ui/controls/extracting_indicator.h"
#include "ui/controls/hover_aware.h"
#include "ui/controls/icon_button.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/icon_font.h"
#include "util/detached_task.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>

namespace {

constexpr char16_t kAddLink = 0xe178; // add_link

// The program's icon in a circle, with a wash under the pointer and while pressed.
class AvatarButton : public HoverButton
{
public:
    static constexpr int kDiameter = 40;

    explicit AvatarButton(QWidget *parent = nullptr) : HoverButton(parent)
    {
        setCursor(Qt::PointingHandCursor);
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    }
    // The 40-pixel circle with 12 pixels at each side and 8 above and below gives 64 by 56,
    // exactly the bar's kHeight.
    QSize sizeHint() const override { return {kDiameter + 2 * 12, kDiameter + 2 * 8}; }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        // Centred in whatever size the row gives, so the margins around the circle stay clickable
        // but unpainted.
        const QRect circle((width() - kDiameter) / 2, (height() - kDiameter) / 2, kDiameter, kDiameter);
        QPainterPath clip;
        clip.addEllipse(QRectF(circle));
        // The clip rounds both the square icon and the wash, so it has to be set before either is
        // drawn.
        painter.setClipPath(clip);
        painter.drawPixmap(circle, applicationIcon().pixmap(QSize(kDiameter, kDiameter), devicePixelRatioF()));
        // Pressed wins over hovered: alpha 31 of 255 while down, 20 under the pointer alone.
        if (isHovered() || isDown())
            painter.fillRect(circle, withAlpha(currentTheme().scheme.onSurface, isDown() ? 31 : 20));
    }
};

} // namespace

namespace CategoryList {

// The children are made without a parent; adding them to the row layout below reparents them, so
// the bar owns and deletes them.
ToolBar::ToolBar(QWidget *parent)
    : QWidget(parent), m_avatar(new AvatarButton()), m_search(new IconButton(Icons::kSearch)),
      m_extracting(new ExtractingIndicator(nullptr, QMargins(4, 0, 4, 0))), m_syncSlot(new QWidget()), m_addLink(new IconButton(kAddLink))
{
    setObjectName(QStringLiteral("categoryListToolBar"));
    setFixedHeight(kHeight);
    m_avatar->setObjectName(QStringLiteral("drawerAvatar"));
    // The application's icon opens its drawer; screen readers hear the application's name.
    m_avatar->setAccessibleName(QStringLiteral("岚栖"));
    m_search->setObjectName(QStringLiteral("searchButton"));
    m_extracting->setObjectName(QStringLiteral("extractingIndicator"));
    m_syncSlot->setObjectName(QStringLiteral("syncSlot"));
    m_syncSlot->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // Fixed at zero, the slot takes no room in the row; content put into it shows only once this
    // fixed size is changed.
    m_syncSlot->setFixedSize(0, 0);
    m_addLink->setObjectName(QStringLiteral("addLinkButton"));

    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 4, 0);
    row->setSpacing(0);
    row->addWidget(m_avatar);
    row->addStretch();
    row->addWidget(m_search);
    row->addWidget(m_extracting, 0, Qt::AlignVCenter);
    row->addWidget(m_syncSlot);
    row->addWidget(m_addLink);

    connect(m_avatar, &QAbstractButton::clicked, this, [this] {
        if (MainLayout *layout = MainLayout::of(this))
            layout->openDrawer();
    });
    // Asked again while already open, it still tells its listeners.
    connect(m_search, &QAbstractButton::clicked, this, [] { MainLayoutController::instance()->setShowSearchPanel(true); });
    connect(m_addLink, &QAbstractButton::clicked, this, &ToolBar::addLinkFromClipboard);
}

void ToolBar::addLinkFromClipboard()
{
    MainLayout *layout = MainLayout::of(this);
    // The layout holds the road as a guarded pointer, so it is null before setLinkRoad and again
    // after the road is destroyed; the click is then dropped without a message.
    ArticleLinkRoad *road = layout ? layout->linkRoad() : nullptr;
    if (!road)
        return;
    ArticleLinkRoad::Request request;
    request.text = QGuiApplication::clipboard()->text();
    request.from = ArticleCreateFrom::Clipboard;
    request.ifLinkExistThen = IfLinkExistThen::Ask;
    // Captures nothing, so it stays valid even if the bar is gone when the detached task calls it.
    request.onNoLink = [] { showToastInfo(QStringLiteral("剪贴板中没有链接")); };
    detachTask(road->handleNewArticleLink(std::move(request)), QStringLiteral("add the link on the clipboard"));
}

} // namespace CategoryList
