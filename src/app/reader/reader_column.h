#pragma once

#include <QPointer>
#include <QWidget>

#include "reader/native_reader.h"
#include "reader/reader_content_controller.h"
#include "store/link_road/article_link_road.h"

// The main layout's third column: the reader screen while the reader's controller shows an
// article, else an empty surface. Articles opened one after another keep the same screen.
class ReaderColumn : public QWidget
{
    Q_OBJECT
public:
    explicit ReaderColumn(QWidget *parent = nullptr);

    // The reader column a widget lies in; null outside one.
    static ReaderColumn *of(QWidget *widget);

    NativeReader *reader() const { return m_reader; }
    // The road on which the reader's toolbar re-extracts the article; the window hands it over.
    void setLinkRoad(ArticleLinkRoad *road) { m_road = road; }
    ArticleLinkRoad *linkRoad() const { return m_road; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void follow();
    void applyTheme();

    QPointer<ReaderContentController> m_controller;
    QPointer<NativeReader> m_reader;
    QPointer<ArticleLinkRoad> m_road;
};
