#pragma once

#include <QPointer>
#include <QWidget>

#include "reader/native_reader.h"
#include "reader/reader_content_controller.h"

// The main layout's third column: the reader screen while the reader's controller shows an
// article, else an empty surface. Articles opened one after another keep the same screen.
class ReaderColumn : public QWidget
{
    Q_OBJECT
public:
    explicit ReaderColumn(QWidget *parent = nullptr);

    NativeReader *reader() const { return m_reader; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void follow();
    void applyTheme();

    QPointer<ReaderContentController> m_controller;
    QPointer<NativeReader> m_reader;
};
