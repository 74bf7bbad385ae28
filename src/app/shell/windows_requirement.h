#pragma once

#include <QWidget>

class FontDownloader;
class QLabel;
class Network;

// The first-run screen: the whole window while the built-in font is being fetched. Links that
// reach the program meanwhile are kept for the restart.
class WindowsRequirement : public QWidget
{
    Q_OBJECT
public:
    explicit WindowsRequirement(Network *network, QWidget *parent = nullptr);
    FontDownloader *downloader() const { return m_downloader; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    void refresh();
    void keepLinksForTheRestart();

    FontDownloader *m_downloader;
    class FontProgressBar *m_bar;
    class TickedCheckLabel *m_heading;
    QLabel *m_message;
    bool m_started = false;
};
