#pragma once

#include "reader/reader_extensions.h"

#include <memory>

class QWidget;
class ReaderContentController;

// What the reader's extension points give when nothing else is installed: the reader
// toolbar, the image viewer, the mark-note manager and the marker menu.
namespace ReaderExtensionDefaults {

QWidget *makeToolbar(ReaderToolbarInputs inputs, QWidget *reader);
void openImageViewer(QWidget *window, ReaderImageViewerRequest request);
ReaderMarkNotes *markNotes();
std::unique_ptr<ReaderMarkerMenu> makeMarkerMenu(QWidget *reader, ReaderContentController *controller);

} // namespace ReaderExtensionDefaults
