#include "reader/reader_extensions.h"

#include "reader/stand_in_reader_toolbar.h"
#include "ui/navigation/navigator.h"
#include "ui/navigation/pelto_app_bar.h"
#include "ui/navigation/pelto_page_route.h"
#include "util/detached_task.h"

#include <QLabel>
#include <QVBoxLayout>

namespace {

ReaderExtensions::ImageViewerOpener &imageViewer()
{
    static ReaderExtensions::ImageViewerOpener opener;
    return opener;
}

std::shared_ptr<ReaderMarkNotes> &markNoteDoor()
{
    static std::shared_ptr<ReaderMarkNotes> notes;
    return notes;
}

ReaderExtensions::MarkerMenuFactory &markerMenuFactory()
{
    static ReaderExtensions::MarkerMenuFactory factory;
    return factory;
}

ReaderExtensions::ToolbarFactory &toolbarFactory()
{
    static ReaderExtensions::ToolbarFactory factory;
    return factory;
}

// Until the image viewer is installed, a tapped picture opens a page that says it is coming.
QWidget *imageViewerPlaceholder(QWidget *context)
{
    auto *page = new QWidget(context);
    page->setObjectName(QStringLiteral("imageViewerPlaceholder"));
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    PeltoAppBar::Options bar;
    bar.title = QStringLiteral("查看图片");
    bar.automaticallyImplyLeading = true;
    layout->addWidget(new PeltoAppBar(bar, page));
    auto *text = new QLabel(QStringLiteral("图片查看器还在建设中"), page);
    text->setAlignment(Qt::AlignCenter);
    layout->addWidget(text, 1);
    return page;
}

} // namespace

namespace ReaderExtensions {

void setImageViewer(ImageViewerOpener opener)
{
    imageViewer() = std::move(opener);
}

void openImageViewer(QWidget *window, ReaderImageViewerRequest request)
{
    if (imageViewer()) {
        imageViewer()(window, std::move(request));
        return;
    }
    Navigator *navigator = Navigator::rootOf(window);
    if (!navigator)
        return;
    detachTask(DetachedTask::withoutResult(navigator->push(new PeltoPageRoute(&imageViewerPlaceholder))),
               QStringLiteral("image viewer placeholder"));
}

void setMarkNotes(std::shared_ptr<ReaderMarkNotes> markNotes)
{
    markNoteDoor() = std::move(markNotes);
}

ReaderMarkNotes *markNotes()
{
    return markNoteDoor().get();
}

void setMarkerMenuFactory(MarkerMenuFactory factory)
{
    markerMenuFactory() = std::move(factory);
}

std::unique_ptr<ReaderMarkerMenu> makeMarkerMenu(QWidget *reader, ReaderContentController *controller)
{
    return markerMenuFactory() ? markerMenuFactory()(reader, controller) : nullptr;
}

void setToolbarFactory(ToolbarFactory factory)
{
    toolbarFactory() = std::move(factory);
}

QWidget *makeToolbar(ReaderToolbarInputs inputs, QWidget *parent)
{
    if (toolbarFactory())
        return toolbarFactory()(std::move(inputs), parent);
    return new StandInReaderToolbar(std::move(inputs), parent);
}

} // namespace ReaderExtensions
