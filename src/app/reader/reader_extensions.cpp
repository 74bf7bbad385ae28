/*
 * Routes the reader's requests for an image viewer, mark notes, marker menu and toolbar either to
 * an installed replacement or to the built-in default. Each kind has one process-wide slot that
 * starts empty; a setter overwrites it, and the matching call looks at it anew every time. A
 * replacement therefore affects later calls, not widgets or menus already made.
 */
#include "reader/reader_extensions.h"

#include "reader/reader_extension_defaults.h"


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

} // namespace

namespace ReaderExtensions {

void setImageViewer(ImageViewerOpener opener)
{
    // An empty opener clears the slot, so later calls go to the default viewer again.
    imageViewer() = std::move(opener);
}

void openImageViewer(QWidget *window, ReaderImageViewerRequest request)
{
    if (imageViewer()) {
        imageViewer()(window, std::move(request));
        return;
    }
    ReaderExtensionDefaults::openImageViewer(window, std::move(request));
}

void setMarkNotes(std::shared_ptr<ReaderMarkNotes> markNotes)
{
    markNoteDoor() = std::move(markNotes);
}

ReaderMarkNotes *markNotes()
{
    // The slot keeps ownership; the caller gets a bare pointer, which a later setMarkNotes can
    // leave dangling if the slot held the last reference.
    return markNoteDoor() ? markNoteDoor().get() : ReaderExtensionDefaults::markNotes();
}

void setMarkerMenuFactory(MarkerMenuFactory factory)
{
    markerMenuFactory() = std::move(factory);
}

std::unique_ptr<ReaderMarkerMenu> makeMarkerMenu(QWidget *reader, ReaderContentController *controller)
{
    return markerMenuFactory() ? markerMenuFactory()(reader, controller) : ReaderExtensionDefaults::makeMarkerMenu(reader, controller);
}

void setToolbarFactory(ToolbarFactory factory)
{
    toolbarFactory() = std::move(factory);
}

QWidget *makeToolbar(ReaderToolbarInputs inputs, QWidget *parent)
{
    if (toolbarFactory())
        return toolbarFactory()(std::move(inputs), parent);
    return ReaderExtensionDefaults::makeToolbar(std::move(inputs), parent);
}

} // namespace ReaderExtensions
