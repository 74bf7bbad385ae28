#pragma once

#include <QPointer>
#include <QScrollArea>
#include <QWidget>

class MarkNoteStore;
class QVBoxLayout;
class QVariantAnimation;

// The row of marker-colour bars over the all-marks list: the current filter's bar is long, a
// tap on a bar filters by its style, a tap on the current one shows all styles again.
class MarkerStyleFilter : public QWidget
{
    Q_OBJECT
public:
    explicit MarkerStyleFilter(MarkNoteStore *store, QWidget *parent = nullptr);

    // The bar's hit area, for tests and journeys.
    QRect barHitArea(int index) const;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void follow();
    qreal barWidth(int index) const;

    MarkNoteStore *m_store;
    QString m_shown;
    QString m_previous;
    qreal m_progress = 1;
    QVariantAnimation *m_animation;
};

// The all-marks list of the article column: the style filter, then every live mark note,
// loaded a page at a time as the user scrolls near the end.
class MarkNoteListView : public QScrollArea
{
    Q_OBJECT
public:
    explicit MarkNoteListView(QWidget *parent = nullptr);
    ~MarkNoteListView() override;

    void setStore(MarkNoteStore *store);
    MarkNoteStore *store() const { return m_store; }
    MarkerStyleFilter *styleFilter() const { return m_filter; }
    // Cards in list order.
    QList<QWidget *> cards() const;
    void backToTop(bool jump);

private:
    void rebuild();
    void onScrolled(int value);
    void publishBackToTop(bool offered);

    // Stores shown here live for the whole run.
    MarkNoteStore *m_store = nullptr;
    QWidget *m_content;
    QVBoxLayout *m_column;
    MarkerStyleFilter *m_filter = nullptr;
};
