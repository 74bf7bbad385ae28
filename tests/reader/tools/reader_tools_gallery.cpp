// The reader's toolbar (narrow with its second grid open, and wide), the tool reorder page,
// the image viewer and the site reading-mode sheet, in both tones.
#include "support/screen_capture.h"

#include "prefs/preference.h"
#include "prefs/settings_provider.h"
#include "reader/image_viewer.h"
#include "reader/reader_toolbar.h"
#include "reader/site_reading_mode.h"
#include "reader/toolbar_menu_reorder_page.h"
#include "ui/navigation/navigator.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/ui_version.h"
#include "util/app_paths.h"
#include "util/detached_task.h"

#include <QApplication>
#include <QLinearGradient>
#include <QPainter>
#include <QTemporaryDir>
#include <QVBoxLayout>

namespace {

// Gives the toolbar fixed data, so the pictures do not depend on any stored article.
std::shared_ptr<const Article> sampleArticle()
{
    auto article = std::make_shared<Article>();
    article->id = 1;
    article->uuid = QStringLiteral("sample");
    article->link = QStringLiteral("https://news.example/river");
    article->title = QStringLiteral("河流的故事");
    article->favouriteType = 0;
    article->kind = ArticleKind::Unread;
    return article;
}

// Paints a picture in memory, so the viewer has something to show without a file or a server. A
// new QImage has undefined pixels, which is why the gradient fills the whole rectangle before the
// disc is drawn.
QImage samplePicture()
{
    QImage image(900, 600, QImage::Format_RGB32);
    QPainter painter(&image);
    QLinearGradient sky(0, 0, 0, 600);
    sky.setColorAt(0, QColor(0x6d, 0xa8, 0xd6));
    sky.setColorAt(1, QColor(0x2f, 0x5d, 0x3a));
    painter.fillRect(image.rect(), sky);
    painter.setBrush(QColor(0xf4, 0xd0, 0x3f));
    painter.setPen(Qt::NoPen);
    painter.drawEllipse(QPoint(680, 150), 70, 70);
    return image;
}

// The navigator has no parent, so the caller owns it and has to delete it.
Navigator *window(QSize size)
{
    auto *nav = new Navigator;
    nav->resize(size);
    nav->setBasePage(new ScreenCapture::Surface);
    nav->show();
    return nav;
}

// Saves one picture named after width and tone, such as toolbar-300-light. The stretch below the
// bar takes the spare height and keeps the bar at the top.
void renderToolbar(const QString &suffix, int width, bool openMore)
{
    Navigator *nav = window(QSize(width, 400));
    auto *page = nav->basePage();
    auto *column = new QVBoxLayout(page);
    column->setContentsMargins(0, 0, 0, 0);
    auto *bar = new ReaderToolBar({}, page);
    column->addWidget(bar);
    column->addStretch();
    bar->setArticle(sampleArticle());
    ScreenCapture::settle();
    if (openMore)
        bar->toggleMoreMenu();
    ScreenCapture::save(nav, QStringLiteral("toolbar-%1%2").arg(width).arg(suffix));
    delete nav;
}

void renderPages(const QString &suffix)
{
    Navigator *nav = window(QSize(1280, 720));
    // Opening is a task that is not awaited here, since the picture must be taken while the page
    // is still open. Each page is popped before the next one opens, so they do not lie over each
    // other.
    detachTask(ToolbarMenuReorderPage::open(nav->basePage()), QStringLiteral("reorder page"));
    ScreenCapture::save(nav, QStringLiteral("reorder-page") + suffix);
    nav->pop();

    detachTask(showSiteReadingModeSheet(nav->basePage(), QStringLiteral("https://news.example/river"), {}),
               QStringLiteral("site sheet"));
    ScreenCapture::save(nav, QStringLiteral("site-reading-mode") + suffix);
    nav->pop();

    detachTask(ImageViewer::open(nav->basePage(), 1, {}, {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}),
               QStringLiteral("viewer"));
    ScreenCapture::settle();
    // The names in the list lead to no real files, so the picture is put by hand on page 1, the
    // index the viewer was opened at.
    if (auto *viewer = nav->findChild<ImageViewer *>())
        viewer->pageAt(1)->setImage(samplePicture());
    ScreenCapture::save(nav, QStringLiteral("image-viewer") + suffix);
    delete nav;
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const ScreenCapture::GalleryHome home(argc, argv, QStringLiteral("reader-tools-gallery"));
    for (bool dark : {false, true}) {
        const QString font = QStringLiteral("SourceHanSerifCN");
        // The theme is applied before any window of this tone is built. Each pass saves five
        // pictures, two toolbars and three pages, so a full run saves ten.
        AppThemeHub::instance().apply(dark ? buildDarkTheme(font) : buildLightTheme(font));
        const QString suffix = dark ? QStringLiteral("-dark") : QStringLiteral("-light");
        renderToolbar(suffix, 300, true);
        renderToolbar(suffix, 1200, false);
        renderPages(suffix);
    }
    return 0;
}
