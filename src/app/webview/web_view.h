#pragma once

#include <QPointer>
#include <QWidget>

class QVBoxLayout;
class WebViewController;

// The on-screen place of one browser. QtWebEngine draws its page and takes pointer, wheel,
// keys and the input method itself, so this only hosts its view: attached when shown, the
// size and focus told to the browser, detached (never disposed) when the widget goes.
class WebView : public QWidget
{
public:
    explicit WebView(WebViewController *controller, QWidget *parent = nullptr);
    ~WebView() override;

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    void hostTexture();
    void reportSize();

    QPointer<WebViewController> m_controller;
    QVBoxLayout *m_layout;
    QPointer<QWidget> m_hosted;
};
