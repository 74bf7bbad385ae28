/*
 * Shows the progress of the font download and holds back incoming links until the next start. The
 * constructor builds the column of widgets, connects the downloader's changed signal to refresh
 * and starts keeping links; the first showEvent then starts the download. From there the
 * downloader holds the state: each change makes refresh read it again and pass it to the heading,
 * the bar and the message line. The two painted widgets keep only what they need to draw
 * themselves.
 */
#include "shell/windows_requirement.h"

#include "store/startup/deep_link_client.h"
#include "store/startup/first_run_links.h"
#include "store/startup/font_downloader.h"
#include "ui/theme/app_theme.h"
#include "util/detached_task.h"

#include <QFrame>
#include <QLabel>
#include <QLocale>
#include <QPainter>
#include <QPainterPath>
#include <QTimer>
#include <QVBoxLayout>

namespace {
const QColor kError(0xd3, 0x2f, 0x2f);
const QColor kTrack(0xe0, 0xe0, 0xe0);
const QColor kTrackText(0x21, 0x21, 0x21);

QLabel *textLabel(const QString &text, int pixelSize, bool bold, const QColor &color = Qt::black)
{
    auto *label = new QLabel(text);
    QFont font = label->font();
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    label->setFont(font);
    label->setWordWrap(true);
    setTextColor(label, color);
    return label;
}

// The line brings its own space, as the column it goes into has no spacing: 36 above, 1 for the
// line and 36 below make 73 pixels.
QWidget *divider()
{
    auto *box = new QWidget;
    auto *layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 36, 0, 36);
    auto *line = new QFrame;
    line->setFixedHeight(1);
    line->setStyleSheet(QStringLiteral("background: #e0e0e0;"));
    layout->addWidget(line);
    return box;
}
} // namespace

// 24 px high, corners of 6, grey track, black fill (red once the font cannot be installed),
// the state's text centred on it: white where it lies on the fill, dark on the bare track, so
// it reads at any progress.
class FontProgressBar : public QWidget
{
public:
    FontProgressBar()
    {
        setFixedHeight(24);
        QFont label = font();
        label.setPixelSize(14);
        label.setBold(true);
        setFont(label);
    }
    void set(int percent, const QString &label, bool failed)
    {
        // Clamped so that the fill can never be wider than the bar or negative: 130 becomes 100.
        m_percent = std::clamp(percent, 0, 100);
        m_label = label;
        m_failed = failed;
        setAccessibleName(label); // painted, so no other widget carries the text
        update();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QPainterPath track;
        track.addRoundedRect(rect(), 6, 6);
        p.fillPath(track, kTrack);
        // At 25 percent a bar 400 pixels wide is filled from 0 to 100.
        const QRectF filled(0, 0, width() * m_percent / 100.0, height());
        // Clipping to the track gives the square fill the track's rounded corners.
        p.setClipPath(track);
        p.fillRect(filled, m_failed ? kError : QColor(Qt::black));
        // This replaces the rounded clip. The label is drawn twice at the same place, once clipped
        // to the fill and once to the rest, so a letter lying across the edge changes colour
        // exactly there.
        p.setClipRect(filled);
        p.setPen(Qt::white);
        p.drawText(rect(), Qt::AlignCenter, m_label);
        // The second clip begins where the fill ends; in the example above it runs from 100 to
        // 400.
        p.setClipRect(QRectF(rect()).adjusted(filled.width(), 0, 0, 0));
        p.setPen(kTrackText);
        p.drawText(rect(), Qt::AlignCenter, m_label);
    }

private:
    int m_percent = 0;
    QString m_label;
    bool m_failed = false;
};

// A ticked, unchangeable checkbox before a heading, black once the font is in.
class TickedCheckLabel : public QWidget
{
public:
    explicit TickedCheckLabel(const QString &text)
    {
        auto *row = new QHBoxLayout(this);
        row->setContentsMargins(0, 0, 0, 0);
        m_box = new QLabel;
        m_box->setFixedSize(22, 22); // 1.1 × the usual 20
        m_text = textLabel(text, 24, true);
        row->addWidget(m_box);
        row->addSpacing(8);
        row->addWidget(m_text, 1);
        // Must come after both labels exist, since setDone draws into one and colours the other.
        setDone(false);
    }
    void setDone(bool done)
    {
        const QColor color = done ? Qt::black : QColor(0x9e, 0x9e, 0x9e);
        // The pixmap is made in device pixels and told its ratio, so the drawing below can use the
        // 22 × 22 logical size and still be sharp: at a ratio of 1.5 it holds 33 × 33 pixels.
        QPixmap pixmap(m_box->size() * devicePixelRatioF());
        pixmap.setDevicePixelRatio(devicePixelRatioF());
        pixmap.fill(Qt::transparent);
        QPainter p(&pixmap);
        p.setRenderHint(QPainter::Antialiasing);
        p.setBrush(color);
        p.setPen(Qt::NoPen);
        p.drawRoundedRect(QRectF(1, 1, 20, 20), 3, 3);
        p.setPen(QPen(Qt::white, 2.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawPolyline(QPolygonF({QPointF(5.5, 11), QPointF(9.5, 15), QPointF(16.5, 7)}));
        // Painting has to be finished before the pixmap is handed to the label.
        p.end();
        m_box->setPixmap(pixmap);
        setTextColor(m_text, color);
    }

private:
    QLabel *m_box;
    QLabel *m_text;
};

WindowsRequirement::WindowsRequirement(Network *network, QWidget *parent)
    : QWidget(parent)
    , m_downloader(new FontDownloader(network, this))
{
    setLocale(QLocale(QLocale::English, QLocale::UnitedStates));
    // A plain child widget paints no background unless asked to. With the white palette the black
    // text stays readable whatever the application theme is.
    setAutoFillBackground(true);
    QPalette palette;
    palette.setColor(QPalette::Window, Qt::white);
    setPalette(palette);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(64, 52, 64, 52);
    column->setSpacing(0);
    column->addWidget(textLabel(QStringLiteral("正在下载字体文件"), 36, true));
    column->addWidget(divider());

    m_heading = new TickedCheckLabel(QStringLiteral("下载应用字体"));
    column->addWidget(m_heading);
    column->addSpacing(8);
    column->addWidget(textLabel(QStringLiteral("字体文件仅在首次安装使用时下载一次。"), 15, false, QColor(0x75, 0x75, 0x75)));
    column->addSpacing(16);
    m_bar = new FontProgressBar;
    column->addWidget(m_bar);
    m_message = textLabel(QString(), 15, false, kError);
    column->addSpacing(8);
    column->addWidget(m_message);

    column->addWidget(divider());
    column->addWidget(textLabel(QStringLiteral("当下载完成之后，请重启本客户端。"), 36, true));
    column->addStretch(1);

    connect(m_downloader, &FontDownloader::changed, this, &WindowsRequirement::refresh);
    // Fills the widgets with the initial state before any signal arrives. It uses the heading, the
    // bar and the message, so all three must have been created by now.
    refresh();
    keepLinksForTheRestart();
}

// Nothing here can open a link, and the user is about to restart: the links wait for that.
void WindowsRequirement::keepLinksForTheRestart()
{
    DeepLinkClient *links = DeepLinkClient::instance();
    // The link that launched the program is fetched here, while links arriving later come through
    // the signal below; both end up in the same store.
    if (const std::optional<QString> launchLink = links->takeLaunchLink())
        FirstRunLinks::keep(*launchLink);
    connect(links, &DeepLinkClient::linkReceived, this, [](const QString &link) { FirstRunLinks::keep(link); });
}

void WindowsRequirement::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Show events come again whenever the window is hidden and shown, and the download must be
    // started only once.
    if (m_started)
        return;
    m_started = true;
    // After the first frame, as the screen offers no control to start it.
    QTimer::singleShot(0, this, [this] { detachTask(m_downloader->downloadFont(), QStringLiteral("font download")); });
}

// Reads the whole state each time instead of a single change, so it can be called at any moment
// and as often as needed.
void WindowsRequirement::refresh()
{
    m_heading->setDone(m_downloader->state() == FontDownloadState::Downloaded);
    m_bar->set(m_downloader->progress(), m_downloader->progressLabel(), m_downloader->hasFailedForGood());
    m_message->setText(m_downloader->message());
    // An empty message is hidden so that it takes up no line in the column.
    m_message->setVisible(!m_downloader->message().isEmpty());
}
