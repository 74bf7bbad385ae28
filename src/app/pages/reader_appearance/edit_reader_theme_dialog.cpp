/*
 * Edits a working copy of a reader theme while the reader behind shows the result. `show` switches
 * the app's tone and the reader to preview, pushes the editor and ends both previews once it
 * closes; saving returns the copy and cancelling returns none, and storing the theme is left to
 * the caller. In between, controls change `m_theme`, then `refresh` updates the grid cells and
 * `preview` passes the copy to the provider. Pickers are coroutines that can outlive the editor,
 * so they hold a `QPointer` and test it after waiting.
 */
#include "pages/reader_appearance/edit_reader_theme_dialog.h"

#include "notices/storage_permission.h"
#include "pages/reader_appearance/custom_color_picker.h"
#include "pages/reader_appearance/placed_route.h"
#include "pages/reader_appearance/reader_theme_default_names.h"
#include "pages/reader_appearance/theme_editor_parts.h"
#include "prefs/theme_mode_provider.h"
#include "store/providers/customize_reader_theme_setting_provider.h"
#include "ui/controls/icon_button.h"
#include "ui/controls/list_tile.h"
#include "ui/controls/press_and_hold.h"
#include "ui/controls/text_button.h"
#include "ui/navigation/navigator.h"
#include "ui/overlays/bottom_sheet_dialog.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/icon_font.h"
#include "util/color_text.h"
#include "util/color_utils.h"
#include "util/detached_task.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

namespace {

CustomizeReaderThemeSettingProvider *themes()
{
    return CustomizeReaderThemeSettingProvider::instance();
}

// Practically transparent, so that the reader stays visible behind the editor's dialogs.
QColor nearlyClearWhite()
{
    return QColor(255, 255, 255, 1);
}

struct ColorItem
{
    EditReaderThemeDialog::ColorField field;
    QString label;
};
// The order must match the values of `ColorField`, counted from 0: cells are appended in table
// order and `colorCell` uses the field's number as index. The order also sets the grid, two per
// row, so the font cell starts the second row.
const ColorItem kColorItems[] = {
    {EditReaderThemeDialog::ColorField::Background, QStringLiteral("背景")},
    {EditReaderThemeDialog::ColorField::Block, QStringLiteral("区块背景")},
    {EditReaderThemeDialog::ColorField::Font, QStringLiteral("字体")},
    {EditReaderThemeDialog::ColorField::Link, QStringLiteral("链接")},
};

// One row of the padding table; `rotation` turns a shared glyph, so the align-top icon also serves
// the left and right sides.
struct PaddingItem
{
    EditReaderThemeDialog::Dir side;
    QString word;
    char16_t icon;
    int rotation;
};
// This order only sets the places in the grid: top and left, then bottom and right. It need not
// match `Dir`, because `paddingCell` searches the table by side.
const PaddingItem kPaddingItems[] = {
    {EditReaderThemeDialog::Dir::Top, QStringLiteral("上"), Icons::kVerticalAlignTop, 0},
    {EditReaderThemeDialog::Dir::Left, QStringLiteral("左"), Icons::kVerticalAlignTop, 270},
    {EditReaderThemeDialog::Dir::Bottom, QStringLiteral("下"), Icons::kVerticalAlignBottom, 0},
    {EditReaderThemeDialog::Dir::Right, QStringLiteral("右"), Icons::kVerticalAlignTop, 90},
};

// Returns a reference into the given theme, so the same switch serves reading and writing, on the
// working theme or on a copy. It is valid only as long as that theme. Link shares the final
// return, so there is no path without a result.
quint32 &colorOf(ReaderTheme &theme, EditReaderThemeDialog::ColorField field)
{
    switch (field) {
    case EditReaderThemeDialog::ColorField::Background:
        return theme.bgColor;
    case EditReaderThemeDialog::ColorField::Block:
        return theme.blockColor;
    case EditReaderThemeDialog::ColorField::Font:
        return theme.fontColor;
    case EditReaderThemeDialog::ColorField::Link:
        break;
    }
    return theme.linkColor;
}

// The counterpart of `colorOf` for paddings, with the right side as the final return.
qint64 &paddingOf(ReaderTheme &theme, EditReaderThemeDialog::Dir side)
{
    switch (side) {
    case EditReaderThemeDialog::Dir::Top:
        return theme.paddingTop;
    case EditReaderThemeDialog::Dir::Bottom:
        return theme.paddingBottom;
    case EditReaderThemeDialog::Dir::Left:
        return theme.paddingLeft;
    case EditReaderThemeDialog::Dir::Right:
        break;
    }
    return theme.paddingRight;
}

// Gives a null image both when the path leads to no file and when decoding fails, so the caller
// gets no error to handle.
QImage readPicture(const QString &path)
{
    const std::optional<QString> file = CustomizeReaderThemeSettingProvider::getActuallyImagePath(path);
    if (!file)
        return {};
    QImageReader reader(*file);
    // The format is judged from the data, so a picture whose suffix doesn't match its content can
    // still be read.
    reader.setDecideFormatFromContent(true);
    return reader.read();
}

// "−1", a slider and "+1" on a card of its own; every change goes to onChanged at once.
class PaddingDialog : public QWidget
{
public:
    PaddingDialog(int value, int maximum, std::function<void(int)> onChanged) : m_onChanged(std::move(onChanged))
    {
        auto *row = new QHBoxLayout(this);
        row->setContentsMargins(8, 4, 8, 4);
        m_minus = new IconButton(Icons::kExposureNeg1, QStringLiteral("减一"));
        m_plus = new IconButton(Icons::kExposurePlus1, QStringLiteral("加一"));
        m_slider = new ValueLabelSlider;
        // The range has to come before the value, since `setValue` clamps to the current range:
        // with `QSlider`'s default maximum of 99, a stored 200 would be cut.
        m_slider->setRange(0, maximum);
        m_slider->setSingleStep(1);
        m_slider->setValue(value);
        m_slider->setAccessibleName(QStringLiteral("边距"));
        row->addWidget(m_minus);
        row->addWidget(m_slider, 1);
        row->addWidget(m_plus);
        // The buttons only move the slider; `valueChanged` then does the reporting, so a press and
        // a drag take the same path and the range limits both.
        connect(m_minus, &QAbstractButton::clicked, this, [this] { m_slider->setValue(m_slider->value() - 1); });
        connect(m_plus, &QAbstractButton::clicked, this, [this] { m_slider->setValue(m_slider->value() + 1); });
        // Connected after the initial `setValue`, so opening the dialog reports nothing. A stored
        // value above the maximum is shown at the maximum but stays stored until the slider is
        // moved.
        connect(m_slider, &QSlider::valueChanged, this, [this](int v) {
            refreshButtons();
            m_onChanged(v);
        });
        refreshButtons();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), currentTheme().dialogBackground);
    }

private:
    void refreshButtons()
    {
        // Run once at construction and again after each change, so the button that would leave the
        // range is disabled at either end.
        m_minus->setEnabled(m_slider->value() > m_slider->minimum());
        m_plus->setEnabled(m_slider->value() < m_slider->maximum());
    }

    std::function<void(int)> m_onChanged;
    IconButton *m_minus;
    IconButton *m_plus;
    QSlider *m_slider;
};

struct HelpSection
{
    QString heading;
    QStringList paragraphs;
};

// Builds the help text from a table, so adding a section or paragraph needs no layout code.
// `followTheme` recolours each label when the theme changes.
QWidget *helpBody()
{
    const HelpSection sections[] = {
        {QStringLiteral("应用主题与阅读器主题关系"),
         {QStringLiteral("应用有浅色调和深色调（暗黑模式），对应的阅读器的自定义主题也有亮色和暗色主题，当应用使用浅色调时主题时，阅读器主题只能使用亮色主题，反之亦然。")}},
        {QStringLiteral("启用关闭自定义阅读器主题"),
         {QStringLiteral("阅读器主题只有在启用之后才会自动切换，未启用时否则使用默认样式进行显示。")}},
        {QStringLiteral("主题预览模式"),
         {QStringLiteral("编辑主题时，应用和阅读器会同时切换色调以便实时预览主题效果，退出编辑即退出预览模式。"),
          QStringLiteral("完成编辑后应用不会自动启用主题，您仍然需要手动点击对应的主题以启用。")}},
        {QStringLiteral("阅读背景图片"),
         {QStringLiteral("每个主题可以选择一张图片作为阅读背景，点击图片可以重选，长按图片将背景图片从主题中删去。")}},
        {QStringLiteral("水平分页"), {QStringLiteral("启用水平分页之后，通过在屏幕上左滑右滑来翻页。")}},
        {QStringLiteral("颜色"),
         {QStringLiteral("点击对应的颜色选项打开调色窗口，可以复制调色板光标中的颜色到剪贴板，然后应用到另一颜色选项中，方便做一些微调。")}},
    };
    const AppTheme &theme = currentTheme();
    auto *body = new QWidget;
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(12, 12, 12, 12);
    column->setSpacing(12);
    for (const HelpSection &section : sections) {
        auto *block = new QVBoxLayout;
        block->setSpacing(2);
        auto *heading = new QLabel(section.heading);
        heading->setFont(theme.font(15, QFont::Bold));
        followTheme(heading, [heading](const AppTheme &now) { setTextColor(heading, now.scheme.onSurface); });
        block->addWidget(heading);
        for (const QString &text : section.paragraphs) {
            auto *paragraph = new QLabel(text);
            paragraph->setWordWrap(true);
            paragraph->setFont(theme.font(15));
            followTheme(paragraph, [paragraph](const AppTheme &now) { setTextColor(paragraph, now.scheme.onSurface); });
            block->addWidget(paragraph);
        }
        column->addLayout(block);
    }
    return body;
}

} // namespace

Task<std::optional<ReaderTheme>> EditReaderThemeDialog::show(QWidget *context, ReaderTheme theme)
{
    // Checked before the previews begin: returning from here later would leave them switched on
    // with no editor to end them.
    Navigator *nav = Navigator::rootOf(context);
    if (!nav)
        co_return std::nullopt;
    // The app takes the tone of the edited theme first, so a dark theme is previewed in dark mode
    // even if the app is currently light.
    ThemeModeProvider::instance()->setPreview(theme.isDarkTheme);
    themes()->setPreviewTheme(theme);
    auto *editor = new EditReaderThemeDialog(theme);
    const PlacedRoute::Look look{.barrier = nearlyClearWhite(), .dismissible = false, .cornerRadius = 20, .elevation = 8};
    auto *route = new PlacedRoute(
        editor,
        [](QSize area) { return PlacedRoute::centred(area, QSize(qMin(area.width() - 80, 480), qMin(area.height() / 2, 500))); },
        look);
    // The back key means "取消", with its clean-up of the pictures.
    QPointer<EditReaderThemeDialog> target(editor);
    route->addPopVeto(editor, [target] {
        // `cancel` pops the route itself, so it is put off to the event loop rather than run
        // inside the route's own callback. The guarded pointer covers an editor that is already
        // gone.
        if (target)
            QTimer::singleShot(0, target, &EditReaderThemeDialog::cancel);
        return false;
    });
    const QVariant result = co_await nav->push(route);
    // Reached after saving and cancelling alike, so both previews end before the result is looked
    // at.
    themes()->endPreview();
    ThemeModeProvider::instance()->endPreview();
    // `cancel` pops without a value, while `save` always supplies a theme.
    if (!result.isValid())
        co_return std::nullopt;
    co_return result.value<ReaderTheme>();
}

// The initialisers read `m_theme` because the parameter has already been moved from; this needs
// `m_theme` to be declared before `m_isCreation` and `m_images`. A theme without an id counts as
// new. `m_images` starts from the picture the theme had on opening.
EditReaderThemeDialog::EditReaderThemeDialog(ReaderTheme theme, QWidget *parent)
    : QWidget(parent), m_theme(std::move(theme)), m_isCreation(!m_theme.id), m_images(m_theme.bgImageLocal)
{
    const AppTheme &look = currentTheme();
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);

    auto *scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *body = new QWidget;
    body->setAutoFillBackground(false);
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(16, 16, 16, 12);
    column->setSpacing(10);

    m_imageLayout = new QVBoxLayout;
    m_imageLayout->setContentsMargins(0, 0, 0, 0);
    column->addLayout(m_imageLayout);

    auto *nameRow = new QHBoxLayout;
    // A new theme, or an existing one with an empty name, starts with a random name. The field is
    // copied into the theme only in `save`, so typing causes no preview.
    m_name = new QLineEdit(!m_isCreation && !m_theme.name.isEmpty() ? m_theme.name : ReaderThemeDefaultNames::random());
    m_name->setFont(look.font(15));
    m_name->setAccessibleName(QStringLiteral("主题名称"));
    auto *randomName = new IconButton(AppGlyphs::material(AppGlyphs::kRandomName), QStringLiteral("生成随机名字"));
    connect(randomName, &QAbstractButton::clicked, this, [this] { m_name->setText(ReaderThemeDefaultNames::random()); });
    nameRow->addWidget(m_name, 1);
    nameRow->addWidget(randomName);
    column->addLayout(nameRow);

    m_horizontal = new QCheckBox(QStringLiteral("使用水平分页"));
    m_horizontal->setFont(look.font(15));
    // Set before the signal is connected, so construction triggers no preview. A `scrollMethod`
    // other than 1 shows as unchecked and is kept until the box is toggled.
    m_horizontal->setChecked(m_theme.scrollMethod == 1);
    connect(m_horizontal, &QCheckBox::toggled, this, [this](bool on) {
        m_theme.scrollMethod = on ? 1 : 0;
        preview();
    });
    column->addWidget(m_horizontal);

    column->addWidget(thinDivider());
    column->addWidget(buildColorGrid());
    column->addWidget(thinDivider());
    column->addWidget(buildPaddingGrid());
    column->addStretch();
    scroll->setWidget(body);
    scroll->viewport()->setAutoFillBackground(false);
    outer->addWidget(scroll, 1);

    outer->addWidget(thinDivider());
    auto *actions = new QHBoxLayout;
    actions->setContentsMargins(0, 0, 0, 0);
    actions->setSpacing(0);
    // `slot` is a template parameter, so each action can pass its own lambda. The equal stretch
    // gives the three buttons the same share of the width.
    const auto addAction = [this, actions](const QString &text, auto slot) {
        auto *button = new TextButton(text);
        button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        connect(button, &QAbstractButton::clicked, this, slot);
        actions->addWidget(button, 1);
    };
    addAction(QStringLiteral("帮助"), [this] { detachTask(showHelp(), QStringLiteral("theme editor help")); });
    addAction(QStringLiteral("取消"), [this] { cancel(); });
    addAction(QStringLiteral("保存"), [this] { save(); });
    outer->addLayout(actions);

    // These come last because they need what was built above: `rebuildImageBlock` fills
    // `m_imageLayout`, and `refresh` uses the cells of both grids without testing for null.
    rebuildImageBlock();
    refresh();
}

QWidget *EditReaderThemeDialog::buildColorGrid()
{
    auto *grid = new QWidget;
    auto *layout = new QGridLayout(grid);
    layout->setContentsMargins(0, 0, 0, 0);
    int index = 0;
    for (const ColorItem &item : kColorItems) {
        auto *cell = new ThemeGridCell(item.label);
        const ColorField field = item.field;
        connect(cell, &QAbstractButton::clicked, this, [this, field] { detachTask(pickColor(field), QStringLiteral("pick theme colour")); });
        // Fills two columns row by row: index 3 goes to row 1, column 1.
        layout->addWidget(cell, index / 2, index % 2);
        // Appending in table order is what lets `colorCell` find the cell by the field's number.
        m_colorCells.append(cell);
        ++index;
    }
    return grid;
}

QWidget *EditReaderThemeDialog::buildPaddingGrid()
{
    auto *grid = new QWidget;
    auto *layout = new QGridLayout(grid);
    layout->setContentsMargins(0, 0, 0, 0);
    int index = 0;
    for (const PaddingItem &item : kPaddingItems) {
        auto *cell = new ThemeGridCell(item.word + QStringLiteral("边距"));
        cell->setIcon(item.icon, item.rotation);
        const Dir side = item.side;
        // The side is captured by value, so the handler doesn't depend on the loop variable.
        connect(cell, &QAbstractButton::clicked, this, [this, side] { detachTask(editPadding(side), QStringLiteral("theme padding")); });
        layout->addWidget(cell, index / 2, index % 2);
        m_paddingCells.append(cell);
        ++index;
    }
    return grid;
}

ThemeGridCell *EditReaderThemeDialog::colorCell(ColorField field) const
{
    // `value` gives null instead of failing when the index is out of range.
    return m_colorCells.value(int(field));
}

ThemeGridCell *EditReaderThemeDialog::paddingCell(Dir side) const
{
    // The position in the table is the position in `m_paddingCells`, since `buildPaddingGrid`
    // appends one cell per entry.
    for (qsizetype i = 0; i < qsizetype(std::size(kPaddingItems)); ++i)
        if (kPaddingItems[i].side == side)
            return m_paddingCells.value(i);
    return nullptr;
}

qint64 EditReaderThemeDialog::paddingMaximum(Dir side)
{
    // The upper end of the slider in the padding dialog: 250 for top and bottom, 120 for left and
    // right.
    return side == Dir::Top || side == Dir::Bottom ? 250 : 120;
}

void EditReaderThemeDialog::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), currentTheme().dialogBackground);
}

void EditReaderThemeDialog::preview()
{
    // Passes on the working theme as it stands, so call this after changing `m_theme`. It also
    // replaces whatever trial colour a picker was showing.
    themes()->setPreviewTheme(m_theme);
}

// Brings the colour and padding cells in line with `m_theme`. The name, the paging box and the
// picture are not covered; the picture has `rebuildImageBlock`.
void EditReaderThemeDialog::refresh()
{
    for (const ColorItem &item : kColorItems) {
        const quint32 argb = colorOf(m_theme, item.field);
        ThemeGridCell *cell = colorCell(item.field);
        cell->setColor(QColor::fromRgba(argb));
        cell->setValue(ColorText::labelText(argb));
    }
    for (const PaddingItem &item : kPaddingItems)
        paddingCell(item.side)->setValue(QString::number(paddingOf(m_theme, item.side)));
}

void EditReaderThemeDialog::rebuildImageBlock()
{
    // `takeAt` hands over the layout item but not the widget inside it, so the two are disposed of
    // separately.
    while (QLayoutItem *old = m_imageLayout->takeAt(0)) {
        // Out of the row at once, so that nothing finds it before it is gone.
        if (QWidget *w = old->widget()) {
            w->hide();
            w->setParent(nullptr);
            // Deletion is deferred because this can run from the old widget's own signal: holding
            // the picture leads to `unsetImage` and from there to here.
            w->deleteLater();
        }
        delete old;
    }
    // The path decides the block: without one a button offers to choose a picture, otherwise the
    // picture is shown. A picture that can't be read still gets its view, so it can be tapped to
    // replace it or held to remove it.
    if (m_theme.bgImageLocal.isEmpty()) {
        auto *button = new TextButton(QStringLiteral("点此设置阅读背景图片"));
        button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        connect(button, &QAbstractButton::clicked, this, [this] { detachTask(pickImage(), QStringLiteral("pick theme picture")); });
        m_imageBlock = button;
    } else {
        auto *view = new BackgroundImageView(readPicture(m_theme.bgImageLocal));
        connect(view, &BackgroundImageView::tapped, this, [this] { detachTask(pickImage(), QStringLiteral("pick theme picture")); });
        connect(PressAndHold::attach(view), &PressAndHold::held, this, [this] { unsetImage(); });
        m_imageBlock = view;
    }
    m_imageLayout->addWidget(m_imageBlock);
}

Task<> EditReaderThemeDialog::pickImage()
{
    // The editor may be destroyed during either wait. Members, including `window()`, may be used
    // only after `self` has been tested again.
    QPointer<EditReaderThemeDialog> self(this);
    const bool permitted = co_await checkOrRequestStoragePermission();
    if (!self || !permitted)
        co_return;
    // No pick leaves the theme alone, and the picture block is rebuilt only when `keep` returns
    // true.
    const std::optional<PickedImage> picked = co_await ThemeImagePicker::current()->pick(window());
    if (!self)
        co_return;
    // Whatever came of it, the preview shows the working theme again.
    if (picked && m_images.keep(m_theme, *picked))
        rebuildImageBlock();
    preview();
}

void EditReaderThemeDialog::unsetImage()
{
    // The theme has to be changed first, because both the preview and the rebuilt block read it.
    m_images.unset(m_theme);
    preview();
    rebuildImageBlock();
}

Task<> EditReaderThemeDialog::pickColor(ColorField field)
{
    QPointer<EditReaderThemeDialog> self(this);
    // Taken before the wait as the picker's starting point.
    const QColor start = QColor::fromRgba(colorOf(m_theme, field));
    // The working theme stays as it is while the cursor moves; a copy shows the move.
    auto onChanged = [self, field](const QColor &color) {
        // The picker calls this for each move and may do so after the editor is gone, hence the
        // test.
        if (!self)
            return;
        // Copied afresh from the working theme on each move, so trial colours don't pile up and
        // cancelling has nothing to undo in `m_theme`.
        ReaderTheme moved = self->m_theme;
        colorOf(moved, field) = ColorExt::argbValue(color);
        themes()->setPreviewTheme(moved);
    };
    const std::optional<QColor> picked = co_await CustomColorPicker::show(this, start, onChanged);
    if (!self)
        co_return;
    // Only a confirmed colour enters the working theme.
    if (picked) {
        colorOf(m_theme, field) = ColorExt::argbValue(*picked);
        refresh();
    }
    // Needed after a cancel too: the picker doesn't take back the colours it reported, so without
    // this the reader would keep showing the last trial colour.
    preview();
}

// Unlike `pickColor`, this writes each step straight into the working theme. The dialog has no
// confirm or cancel, so closing it by a click beside it keeps the last value.
Task<> EditReaderThemeDialog::editPadding(Dir side)
{
    QPointer<EditReaderThemeDialog> self(this);
    Navigator *nav = Navigator::rootOf(this);
    if (!nav)
        co_return;
    // The callback runs for each slider change and goes through `self`, as the dialog has no hold
    // on the editor's lifetime.
    auto *dialog = new PaddingDialog(int(paddingOf(m_theme, side)), int(paddingMaximum(side)), [self, side](int value) {
        if (!self)
            return;
        paddingOf(self->m_theme, side) = value;
        self->refresh();
        self->preview();
    });
    const PlacedRoute::Look look{.barrier = nearlyClearWhite(), .dismissible = true, .cornerRadius = 14, .elevation = 4};
    // The width leaves 30 px free on each side up to a limit of 580: an area 500 wide gives 440,
    // and one 1000 wide gives 580. The height stays at 80.
    auto *route = new PlacedRoute(
        dialog, [](QSize area) { return PlacedRoute::centred(area, QSize(qMin(area.width() - 60, 580), 80)); }, look);
    co_await nav->push(route);
    if (!self)
        co_return;
    refresh();
}

Task<> EditReaderThemeDialog::showHelp()
{
    // The options and the builder are locals of the coroutine, so they stay alive until the
    // sheet's task completes.
    BottomSheetOptions options;
    options.title = QStringLiteral("帮助");
    const auto build = [](QWidget *) { return helpBody(); };
    co_await BottomSheetDialog::show(this, build, options);
}

void EditReaderThemeDialog::save()
{
    // The name is taken over only here, so it must come before the theme is packed as the result.
    // An empty field is accepted and saved as an empty name.
    m_theme.name = m_name->text();
    popRoute(this, QVariant::fromValue(m_theme));
}

void EditReaderThemeDialog::cancel()
{
    // The pictures are dealt with before the pop, while the editor and its working theme are
    // certain to exist. Popping without a value then makes `show` return none.
    m_images.cancel(m_theme);
    popRoute(this);
}
