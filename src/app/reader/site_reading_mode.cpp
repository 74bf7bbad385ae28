/*
 * Lets the user set, per site, whether articles open in the reader or in the browser, and asks
 * before an edited article is extracted again. The sheet's two items read and write
 * NoReaderOrigin, where a link that is contained means browser mode. Tapping the browser item also
 * closes the sheet with the result true, and showSiteReadingModeSheet, suspended until then, calls
 * enterWebMode on that result.
 */
#include "reader/site_reading_mode.h"

#include "model/reader_mode.h"
#include "prefs/no_reader_origin.h"
#include "ui/overlays/bottom_sheet_dialog.h"
#include "ui/navigation/route.h"
#include "ui/overlays/dialogs.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/icon_font.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QUrl>
#include <QVBoxLayout>

namespace {

struct ReaderModeMenuData
{
    QString title;
    QString subtitle;
    ReaderMode mode;
    char16_t icon;
};

// One choice of the sheet; its border shows whether it is the site's mode.
class ReaderModeMenuItem : public QWidget
{
public:
    ReaderModeMenuItem(const ReaderModeMenuData &data, QWidget *parent) : QWidget(parent)
    {
        setObjectName(data.title);
        setCursor(Qt::PointingHandCursor);
        auto *row = new QHBoxLayout(this);
        row->setContentsMargins(16, 14, 16, 14);
        row->setSpacing(14);
        auto *icon = new QLabel(IconFont::glyph(data.icon), this);
        icon->setFont(IconFont::font(38));
        row->addWidget(icon);
        auto *texts = new QVBoxLayout;
        auto *title = new QLabel(data.title, this);
        QFont bold = title->font();
        bold.setBold(true);
        title->setFont(bold);
        texts->addWidget(title);
        texts->addWidget(new QLabel(data.subtitle, this));
        row->addLayout(texts, 1);
    }

    void setSelected(bool selected)
    {
        m_selected = selected;
        update();
    }
    bool isSelected() const { return m_selected; }
    void setOnTap(std::function<void()> onTap) { m_onTap = std::move(onTap); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QColor border = currentTheme().scheme.primary;
        // Alpha 51 of 255 leaves the border of the unselected choice at a fifth of its strength.
        if (!m_selected)
            border.setAlpha(51);
        painter.setPen(QPen(border, 1.6));
        // The inset is half the pen's width of 1.6, so the stroke stays inside the widget and is
        // not clipped.
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.8, 0.8, -0.8, -0.8), 15, 15);
    }
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        // A release outside the item cancels the tap, and the choice that is already selected does
        // not react, so it neither stores the mode again nor closes the sheet.
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && !m_selected && m_onTap)
            m_onTap();
    }

private:
    std::function<void()> m_onTap;
    bool m_selected = false;
};

QWidget *sheetContent(QWidget *frame, const QString &link)
{
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(12, 30, 12, 12);
    column->setSpacing(12);
    auto *reader = new ReaderModeMenuItem({QStringLiteral("阅读模式"), QStringLiteral("网页加载完之后自动进入阅读模式"),
                                           ReaderMode::kReader, Icons::kChromeReaderMode},
                                          content);
    auto *web = new ReaderModeMenuItem({QStringLiteral("网页模式"), QStringLiteral("总是使用浏览器打开该网站的文章"),
                                        ReaderMode::kWebPage, Icons::kVideoLabel},
                                       content);
    const bool webMode = NoReaderOrigin::instance()->contains(link);
    reader->setSelected(!webMode);
    web->setSelected(webMode);
    // Switching to the reader only updates the store and the borders; the sheet stays open, so the
    // user can still change to the browser.
    reader->setOnTap([reader, web, link] {
        NoReaderOrigin::instance()->remove(link);
        reader->setSelected(true);
        web->setSelected(false);
    });
    // Watched through a QPointer, so a frame that is gone by the time of the tap is not popped.
    QPointer<QWidget> sheet = frame;
    web->setOnTap([reader, web, link, sheet] {
        NoReaderOrigin::instance()->add(link);
        reader->setSelected(false);
        web->setSelected(true);
        if (sheet)
            popRoute(sheet, true);
    });
    column->addWidget(reader);
    column->addWidget(web);
    return content;
}

} // namespace

QString siteReadingModeTitle(const QString &link)
{
    // A link without a host, such as a relative path, gets the title that names no site.
    const QString host = QUrl(link).host();
    return host.isEmpty() ? QStringLiteral("设置站点阅读模式") : QStringLiteral("设置站点 %1 阅读模式").arg(host);
}

Task<bool> confirmReExtract(QWidget *context)
{
    ConfirmDialogOptions options;
    options.content = QStringLiteral("您过去曾经编辑或标注过此文章，重新提取正文将覆盖原来的内容，此前编辑的内容以及标注将会丢失，是否仍要重新提取正文？");
    options.cancelBtnTxt = QStringLiteral("取消");
    options.confirmBtnTxt = QStringLiteral("提取并覆盖");
    const QString title = QStringLiteral("数据覆盖风险警告");
    co_return co_await showConfirmDialog(context, title, options);
}

// link and enterWebMode are taken by value because the coroutine must keep them across the wait
// for the sheet.
Task<> showSiteReadingModeSheet(QWidget *context, QString link, std::function<void()> enterWebMode)
{
    BottomSheetOptions options;
    options.title = siteReadingModeTitle(link);
    const auto build = [link](QWidget *frame) { return sheetContent(frame, link); };
    const QVariant chosen = co_await BottomSheetDialog::show(context, build, options);
    // A result that does not convert to true leaves the page as it is, and an empty enterWebMode
    // is allowed.
    if (chosen.toBool() && enterWebMode)
        enterWebMode();
}
