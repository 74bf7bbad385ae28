#pragma once

#include "util/task.h"

#include <QPointF>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

class QWidget;
class ReaderContentController;

// The reader's doors to screens that other parts of the program build: the image viewer,
// the mark notes with their marker menu, and the toolbar. Each gives the program's own
// (ReaderExtensionDefaults) unless another is installed, as a test may.

// A mark the page made from a selection.
struct ReaderMarkNoteDraft {
    QString uuid;
    QString text; // the marked HTML
    QString note;
    QString style;
};

// The mark notes of the shown article, as the page's markNote.* calls reach them.
class ReaderMarkNotes
{
public:
    virtual ~ReaderMarkNotes() = default;
    // Stores the mark of the article (its uuid and title fields from the reader's copy); true
    // when stored.
    virtual Task<bool> create(ReaderMarkNoteDraft draft, QString articleUUID, QString title, QString customTitle,
                              bool useCustomTitle, QString titlePinYin) = 0;
    // Style and note change only where given; true when a row changed.
    virtual Task<bool> update(QString uuid, std::optional<QString> note, std::optional<QString> style) = 0;
    // The page already took the highlight out of the content.
    virtual Task<> removeByUUID(QString uuid, QString articleUUID) = 0;
};

// The menu over a selection or a tapped mark.
class ReaderMarkerMenu
{
public:
    virtual ~ReaderMarkerMenu() = default;
    // point: in the page's coordinates.
    virtual void showWithPosition(QPointF point, std::optional<QString> markUUID, std::optional<bool> needLoadMarkNote) = 0;
    virtual void hide() = 0;
};

struct ReaderImageViewerRequest {
    QStringList list;
    int current = 0;
    // Scheme "://" host of the article's link; empty when it does not parse.
    QString origin;
};

// What the reader hands its toolbar.
struct ReaderToolbarInputs {
    ReaderContentController *readerController = nullptr;
    std::function<void()> onSearch;
    std::function<void()> onHideToolbar;
    std::function<void(QString uuid)> onMarkNoteSelected;
    std::function<void()> onOpenOriginPage;
    std::function<void()> onCopyLink;
};

namespace ReaderExtensions {

using ImageViewerOpener = std::function<void(QWidget *window, ReaderImageViewerRequest request)>;
using MarkerMenuFactory = std::function<std::unique_ptr<ReaderMarkerMenu>(QWidget *reader, ReaderContentController *controller)>;
using ToolbarFactory = std::function<QWidget *(ReaderToolbarInputs inputs, QWidget *parent)>;

void setImageViewer(ImageViewerOpener opener);
void openImageViewer(QWidget *window, ReaderImageViewerRequest request);

void setMarkNotes(std::shared_ptr<ReaderMarkNotes> markNotes);
ReaderMarkNotes *markNotes();

void setMarkerMenuFactory(MarkerMenuFactory factory);
std::unique_ptr<ReaderMarkerMenu> makeMarkerMenu(QWidget *reader, ReaderContentController *controller);

void setToolbarFactory(ToolbarFactory factory);
QWidget *makeToolbar(ReaderToolbarInputs inputs, QWidget *parent);

} // namespace ReaderExtensions
