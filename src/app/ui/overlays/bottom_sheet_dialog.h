#pragma once

#include "util/task.h"

#include <QPoint>
#include <QVariant>
#include <QWidget>

#include <functional>
#include <optional>

class QScrollArea;

// Builds the content of a sheet or dialog; `context` is the frame it is shown in, so the
// content can close it with popRoute(widget, value).
using SheetContentBuilder = std::function<QWidget *(QWidget *context)>;

struct BottomSheetOptions
{
    QString title;                       // a title bar with this text above the content
    QWidget *titleBar = nullptr;         // a ready title bar, used only without `title`; the frame owns it
    bool enableDrag = true;              // sheet form: drag bar and closing by dragging down
    bool isDismissible = true;           // a click on the barrier closes it
    bool scrollView = true;              // content taller than the room scrolls
    bool feedback = false;               // haptic impact first; desktops have none
    std::optional<QPoint> floatMenuPostion; // wide windows: a context menu at this window position
    qreal elevation = 0;
};

// The panel that carries modal content: title bar, content, bottom inset and, in the sheet
// form, the drag bar; rounded at the top, and at the bottom too in the dialog form.
class BottomSheetDialog : public QWidget
{
    Q_OBJECT
public:
    enum class Form { Dialog, Sheet };

    BottomSheetDialog(const SheetContentBuilder &builder, Form form, const BottomSheetOptions &options, int bottomInset,
                      QWidget *parent = nullptr);

    // Shows the content as a centred dialog on a wide window, else as a bottom sheet, and
    // completes with the value it is closed with (invalid when it was dismissed).
    static Task<QVariant> show(QWidget *context, SheetContentBuilder builder, BottomSheetOptions options = {});
    using QWidget::show;

    Form form() const { return m_form; }
    QWidget *content() const { return m_content; }
    QWidget *dragBar() const { return m_dragBar; }
    QWidget *titleBar() const { return m_titleBar; }
    int preferredHeight(int width) const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    Form m_form;
    QWidget *m_dragBar = nullptr;
    QWidget *m_titleBar = nullptr;
    QWidget *m_content = nullptr;
    QScrollArea *m_scroll = nullptr;
    int m_bottomInset;
};

// The handle on top of sheets: 64 by 6, 5 below the top edge.
class DragBar : public QWidget
{
    Q_OBJECT
public:
    explicit DragBar(QWidget *parent = nullptr);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
};

// The barrier colour of modal sheets and dialogs in the current theme.
QColor sheetBarrierColor();
