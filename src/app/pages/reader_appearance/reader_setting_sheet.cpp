/*
 * Builds the typography sheet: a font page and a page-layout page in a stack, switched by the tab
 * bar below them. The controls write straight to the store, and its changed signal runs refresh,
 * which copies the stored values back into them, so the store stays the one source of truth. The
 * imageless and touch switches also tell the open reader page directly when a ReaderPageSwitches
 * was given. Both pages have to be built before the first refresh, which relies on their widgets.
 */
#include "pages/reader_appearance/reader_setting_sheet.h"

#include "pages/reader_appearance/bottom_dialog_slider_menu.h"
#include "pages/reader_appearance/font_list_dialog.h"
#include "pages/reader_appearance/reader_page_switches.h"
#include "store/providers/reader_setting_provider.h"
#include "ui/controls/list_tile.h"
#include "ui/controls/switch_button.h"
#include "ui/overlays/bottom_sheet_dialog.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/icon_font.h"
#include "util/detached_task.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTabBar>
#include <QVBoxLayout>

namespace {
ReaderSettingProvider *store()
{
    return ReaderSettingProvider::instance();
}

QLabel *iconLabel(char16_t glyph)
{
    auto *label = new QLabel(IconFont::glyph(glyph));
    label->setFont(IconFont::font(22));
    setTextColor(label, currentTheme().icon);
    return label;
}

ListTile *tile(char16_t icon, const QString &title, const QString &subtitle, QWidget *trailing, std::function<void()> onTap)
{
    ListTile::Options o;
    o.leadingIcon = icon;
    o.title = title;
    o.subtitle = subtitle;
    o.trailing = trailing;
    o.onTap = std::move(onTap);
    return new ListTile(o);
}

// The page builders cast this widget's layout to QVBoxLayout without a check, so the layout type
// has to stay the same.
QWidget *page()
{
    auto *w = new QWidget;
    auto *column = new QVBoxLayout(w);
    column->setContentsMargins(0, 8, 0, 8);
    column->setSpacing(0);
    return w;
}
} // namespace

Task<> ReaderSetting::show(QWidget *context, ReaderPageSwitches *switches)
{
    BottomSheetOptions options;
    options.title = QStringLiteral("排版设置");
    options.scrollView = false;
    // The sheet gets the frame as its context, so the font list later opens from there, while the
    // height is taken from the caller's window: 46 percent, or 368 pixels of 800.
    const auto build = [context, switches](QWidget *frame) -> QWidget * {
        auto *sheet = new ReaderSetting(frame, switches);
        const QWidget *window = context->window();
        sheet->setFixedHeight(window->height() * 46 / 100);
        return sheet;
    };
    co_await BottomSheetDialog::show(context, build, options);
}

// switches may be null. The sheet does not own it and calls it on user toggles, so it has to
// outlive the sheet.
ReaderSetting::ReaderSetting(QWidget *context, ReaderPageSwitches *switches, QWidget *parent)
    : QWidget(parent), m_context(context), m_switches(switches)
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_pages = new QStackedWidget;
    // The pages must be added in the order of the tabs below, because the tab index goes straight
    // to the stack: 0 is the font page, 1 the layout page.
    m_pages->addWidget(buildFontPage());
    m_pages->addWidget(buildPagePage());
    column->addWidget(m_pages, 1);
    m_tabs = new QTabBar;
    m_tabs->addTab(QStringLiteral("字体"));
    m_tabs->addTab(QStringLiteral("页面"));
    m_tabs->setExpanding(true);
    m_tabs->setDrawBase(false);
    m_tabs->setFont(currentTheme().font(14, QFont::DemiBold));
    const AppTheme &t = currentTheme();
    m_tabs->setStyleSheet(QStringLiteral("QTabBar::tab { padding: 10px; color: %1; border-top: 2px solid transparent; }"
                                         "QTabBar::tab:selected { color: %2; border-top: 2px solid %2; }")
                              .arg(cssColor(t.scheme.onSurfaceVariant), cssColor(t.scheme.primary)));
    column->addWidget(m_tabs);
    connect(m_tabs, &QTabBar::currentChanged, m_pages, &QStackedWidget::setCurrentIndex);
    // Comes after both pages are built, because refresh uses m_fontRow, m_imageless and m_touch
    // without null checks. The direct call then sets the radios and switches, whose state the
    // builders leave open.
    connect(store(), &ChangeNotifier::changed, this, &ReaderSetting::refresh);
    refresh();
}

QWidget *ReaderSetting::buildFontPage()
{
    QWidget *w = page();
    auto *column = static_cast<QVBoxLayout *>(w->layout());
    auto *folder = iconLabel(Icons::kFolder);
    // The tap handler cannot wait for the font list, so it runs as a detached task. A newly chosen
    // name arrives here through the store's changed signal and refresh.
    m_fontRow = tile(Icons::kFontDownload, QStringLiteral("字体"), store()->currentFontName(), folder,
                     [this] { detachTask(FontListDialog::show(m_context), QStringLiteral("FontListDialog")); });
    // refresh elides the name to the width of a single line, so the label must not wrap.
    m_fontRow->subtitleLabel()->setWordWrap(false);
    column->addWidget(m_fontRow);
    using Row = BottomDialogSliderMenu::Options;
    // Also enters each slider in m_sliders, the list refresh goes through; a slider put only into
    // the column would be left out there.
    const auto add = [&](Row row) {
        auto *slider = new BottomDialogSliderMenu(std::move(row));
        m_sliders.append(slider);
        column->addWidget(slider);
    };
    // Each row is tied to the store by two functions, one reading the value and one writing it, so
    // the sheet keeps no copy of its own.
    add({Icons::kFormatSize, QStringLiteral("字体大小"), ReaderSettingProvider::kMinFontSize, ReaderSettingProvider::kMaxFontSize, 26, 1,
         false, [] { return store()->fontSize(); }, [](double v) { store()->setFontSize(v); }});
    add({Icons::kFormatLineSpacing, QStringLiteral("行高"), ReaderSettingProvider::kMinLineHeight, ReaderSettingProvider::kMaxLineHeight,
         15, 0.1, true, [] { return store()->lineHeight(); }, [](double v) { store()->setLineHeight(v); }});
    add({Icons::kSpaceBar, QStringLiteral("字间距"), ReaderSettingProvider::kMinLetterSpacing, ReaderSettingProvider::kMaxLetterSpacing,
         20, 1, false, [] { return store()->letterSpacing(); }, [](double v) { store()->setLetterSpacing(v); }});
    // The limits are written out here, while the three rows above take theirs from the provider's
    // constants.
    add({Icons::kWrapText, QStringLiteral("段落间距"), 0, 3, 30, 0.1, true, [] { return store()->paragraphSpacing(); },
         [](double v) { store()->setParagraphSpacing(v); }});
    column->addStretch();
    return w;
}

QWidget *ReaderSetting::buildPagePage()
{
    const AppTheme &theme = currentTheme();
    QWidget *w = page();
    auto *column = static_cast<QVBoxLayout *>(w->layout());

    auto *alignRow = new QWidget;
    auto *align = new QHBoxLayout(alignRow);
    align->setContentsMargins(16, 8, 16, 8);
    align->setSpacing(12);
    align->addWidget(iconLabel(Icons::kFormatAlignLeft));
    auto *title = new QLabel(QStringLiteral("内容对齐"));
    title->setFont(theme.font(15, QFont::DemiBold));
    setTextColor(title, theme.scheme.onSurface);
    align->addWidget(title, 1);
    // A button group is exclusive by default, so checking one alignment unchecks the others.
    auto *group = new QButtonGroup(alignRow);
    // The style's own indicator is dark on dark; ours follows the theme.
    const QString radioStyle =
        QStringLiteral("QRadioButton { color: %1; spacing: 6px; }"
                       "QRadioButton::indicator { width: 14px; height: 14px; border-radius: 9px; border: 2px solid %2; }"
                       "QRadioButton::indicator:checked { border-color: %3; background: qradialgradient(cx: 0.5, cy: 0.5, "
                       "radius: 0.5, fx: 0.5, fy: 0.5, stop: 0 %3, stop: 0.55 %3, stop: 0.6 transparent); }")
            .arg(cssColor(theme.scheme.onSurface), cssColor(theme.scheme.onSurfaceVariant), cssColor(theme.scheme.primary));
    // The label shown, then the value that goes to the store and that refresh compares with.
    const std::pair<QString, QString> choices[] = {
        {QStringLiteral("居左"), QStringLiteral("left")},
        {QStringLiteral("居右"), QStringLiteral("right")},
        {QStringLiteral("两端对齐"), QStringLiteral("justify")}};
    for (const auto &[label, value] : choices) {
        auto *radio = new QRadioButton(label);
        radio->setFont(theme.font(14));
        radio->setProperty("textAlign", value);
        radio->setStyleSheet(radioStyle);
        group->addButton(radio);
        m_alignments.append(radio);
        align->addWidget(radio);
        // clicked is not emitted by setChecked, so refresh can set the radios without writing back
        // to the store.
        connect(radio, &QRadioButton::clicked, this, [value] { store()->setTextAlign(value); });
    }
    column->addWidget(alignRow);

    auto *indent = new BottomDialogSliderMenu({Icons::kFormatIndentIncrease, QStringLiteral("段首缩进"), 0, 4, 4, 1, false,
                                               [] { return store()->textIndent(); }, [](double v) { store()->setTextIndent(v); }});
    // The add helper belongs to the font page, so this slider is entered for refresh by hand.
    m_sliders.append(indent);
    column->addWidget(indent);

    m_imageless = new SwitchButton;
    m_imageless->setAccessibleName(QStringLiteral("无图模式"));
    // The store is written first, then the open reader page is told; with no switches given, the
    // store's notification alone carries the change.
    connect(m_imageless, &SwitchButton::userToggled, this, [this](bool on) {
        store()->setImagelessMode(on);
        if (m_switches)
            m_switches->setImagelessMode(on);
    });
    // A tap on the row clicks the switch, so both ways end in the handler above.
    column->addWidget(tile(Icons::kImageNotSupported, QStringLiteral("无图模式"), QString(), m_imageless, [this] { m_imageless->click(); }));

    m_touch = new SwitchButton;
    m_touch->setAccessibleName(QStringLiteral("点击页面左右边翻页"));
    connect(m_touch, &SwitchButton::userToggled, this, [this](bool on) {
        store()->setTouchForPagination(on);
        if (m_switches)
            m_switches->setTouchForPagination(on);
    });
    column->addWidget(tile(Icons::kTouchApp, QStringLiteral("点击页面左右边翻页"), QStringLiteral("仅限于使用水平分页时"), m_touch,
                           [this] { m_touch->click(); }));
    column->addStretch();
    return w;
}

// Runs on each change of the store, including those made by this sheet's own controls, and only
// reads from it.
void ReaderSetting::refresh()
{
    for (BottomDialogSliderMenu *slider : std::as_const(m_sliders))
        slider->refresh();
    // An exclusive group refuses to uncheck its checked button, so the old choice goes off when
    // the matching radio is checked. A stored value that matches none of the three leaves the
    // selection as it was.
    for (QRadioButton *radio : std::as_const(m_alignments))
        radio->setChecked(radio->property("textAlign").toString() == store()->textAlign());
    const QString fontName = store()->currentFontName();
    if (QLabel *name = m_fontRow->subtitleLabel()) {
        name->setToolTip(fontName);
        // The name gets the sheet's width less 140 pixels, but at least 120: a width of 400 leaves
        // 260, while 200 would leave 60 and is raised to 120. The tooltip keeps the full name.
        name->setText(name->fontMetrics().elidedText(fontName, Qt::ElideRight, std::max(120, width() - 140)));
    }
    m_imageless->setChecked(store()->imagelessMode());
    m_touch->setChecked(store()->touchForPagination());
}
