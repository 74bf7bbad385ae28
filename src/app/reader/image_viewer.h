#pragma once

#include "util/task.h"

#include <QImage>
#include <QPointer>
#include <QSet>
#include <QStringList>
#include <QWidget>

class QLabel;
class QVariantAnimation;
class IconButton;

// One picture that starts fitted into its page and can be zoomed (from 0.2 times its size,
// no upper limit) and panned.
class ZoomImageView : public QWidget
{
    Q_OBJECT
public:
    static constexpr qreal kMinimumScale = 0.2;

    explicit ZoomImageView(QWidget *parent = nullptr);
    void setImage(const QImage &image);
    bool hasImage() const { return !m_image.isNull(); }
    // 1 is the fitted size.
    qreal zoom() const { return m_zoom; }
    void zoomBy(qreal factor, QPointF around);
    void panBy(QPointF delta);
    bool isZoomedIn() const { return m_zoom > 1.0001; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    qreal fitScale() const;
    QRectF imageRect() const;

    QImage m_image;
    qreal m_zoom = 1;
    QPointF m_offset;
};

// The full-window gallery of an article's pictures; saving writes the shown picture into the
// image export folder.
class ImageViewer : public QWidget
{
    Q_OBJECT
public:
    static const QString kUserAgent;
    static constexpr int kSwipeDistance = 50;

    ImageViewer(QStringList list, int current, QString origin, QWidget *parent = nullptr);

    // Pushes the viewer over the whole window; an empty list opens nothing, an index outside
    // the list is clamped into it.
    static Task<> open(QWidget *context, int current, QString origin, QStringList list);

    int shownIndex() const { return m_index; }
    int count() const { return int(m_list.size()); }
    void next();
    void previous();
    Task<> saveShown();
    bool isSaveButtonShown() const;
    bool areArrowsShown() const;
    QString counterText() const;
    ZoomImageView *pageAt(int index) const;

Q_SIGNALS:
    void indexChanged(int index);

protected:
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void installShortcuts();
    void goTo(int index);
    void placeStrip(qreal offset);
    void placeControls();
    void refreshControls();
    void loadPage(int index);
    Task<> loadPageImage(int index);
    bool animationsDisabled() const;

    QStringList m_list;
    QString m_origin;
    int m_index = 0;
    QSet<QString> m_saved;
    QWidget *m_strip;
    QList<ZoomImageView *> m_pages;
    QSet<int> m_requested;
    QLabel *m_counter;
    IconButton *m_previousButton;
    IconButton *m_nextButton;
    IconButton *m_saveButton;
    QVariantAnimation *m_move;
    qreal m_stripOffset = 0; // in pages
    std::optional<QPointF> m_pressAt;
    QPointF m_lastDrag;
    bool m_dragged = false;
    bool m_saving = false;
};
