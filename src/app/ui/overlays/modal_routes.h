#pragma once

#include "ui/navigation/route.h"

#include <optional>

class BottomSheetDialog;

// A modal panel centred in the window: at most 400 wide and, on windows taller than 760,
// 260 shorter than the window. Fades upwards in 200 ms.
class CentredDialogRoute : public Route
{
    Q_OBJECT
public:
    CentredDialogRoute(BottomSheetDialog *frame, bool dismissible, qreal elevation = 0);

protected:
    QRect restingPageGeometry() const override;

private:
    BottomSheetDialog *m_frame;
};

// A modal sheet resting on the bottom edge, as tall as its content up to the window height;
// it can be dragged down to close when dragging is enabled.
class ModalBottomSheetRoute : public Route
{
    Q_OBJECT
public:
    ModalBottomSheetRoute(BottomSheetDialog *frame, bool dismissible, bool enableDrag, qreal elevation = 0);

protected:
    QRect restingPageGeometry() const override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void finishDrag();

    BottomSheetDialog *m_frame;
    bool m_enableDrag;
    std::optional<int> m_dragStartY;
};

// A panel that slides down from the top edge, as tall as its content.
class TopSheetRoute : public Route
{
    Q_OBJECT
public:
    explicit TopSheetRoute(QWidget *content);

protected:
    QRect restingPageGeometry() const override;
};
