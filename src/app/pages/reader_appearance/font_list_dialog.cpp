/*
 * Shows the built-in and imported fonts as rows and handles choosing, importing and deleting them.
 * Construction puts up a loading indicator and starts a one-shot timer; its timeout calls reload,
 * which reads the imported fonts into m_imported and has rebuild draw the rows from that list and
 * the store's current font. A tap only writes to the store, whose changed signal runs rebuild
 * again, so the badge moves without the row updating itself. Importing and deleting are coroutines
 * that may outlive the dialog, so they test a QPointer after each wait.
 */
#include "pages/reader_appearance/font_list_dialog.h"

#include "notices/storage_permission.h"
#include "notices/toast.h"
#include "store/providers/reader_setting_provider.h"
#include "ui/controls/icon_button.h"
#include "ui/controls/list_tile.h"
#include "ui/controls/loading_indicator.h"
#include "ui/overlays/bottom_sheet_dialog.h"
#include "ui/overlays/bottom_sheet_title_bar.h"
#include "ui/overlays/dialogs.h"
#include "ui/overlays/file_dialog.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/icon_font.h"
#include "util/detached_task.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>


namespace {
const QString kPreview = QStringLiteral("学而不思则罔\nThe more I know, the less I know.");
constexpr int kLongPressMs = 500;

ReaderSettingProvider *store()
{
    return ReaderSettingProvider::instance();
}

// An empty family keeps the theme font's own family; size and weight apply either way.
QFont previewFont(const QString &family, qreal size, int weight)
{
    QFont font = currentTheme().font(size, weight);
    if (!family.isEmpty())
        font.setFamilies({family});
    return font;
}

// One font: its name and the preview in its own family, the badge when it is in use; a tap
// and a long press of its own.
class FontRow : public QWidget
{
public:
    // onLongPress may be empty, as the timer tests it before the call; onTap is called untested,
    // so a row must be given one.
    FontRow(const FontItem &item, bool inUse, std::function<void()> onTap, std::function<void()> onLongPress)
        : m_onTap(std::move(onTap)), m_onLongPress(std::move(onLongPress))
    {
        const AppTheme &theme = currentTheme();
        setAccessibleName(item.name);
        auto *column = new QVBoxLayout(this);
        column->setContentsMargins(16, 10, 16, 10);
        column->setSpacing(4);
        auto *top = new QHBoxLayout;
        auto *name = new QLabel(item.name);
        name->setFont(previewFont(item.family, 16, QFont::DemiBold));
        setTextColor(name, theme.scheme.onSurface);
        top->addWidget(name, 1);
        if (inUse) {
            auto *badge = new QLabel(QStringLiteral("正在使用"));
            badge->setFont(theme.font(11));
            badge->setStyleSheet(QStringLiteral("color: %1; background: %2; padding: 1px 4px;")
                                     .arg(cssColor(theme.scheme.onInverseSurface), cssColor(theme.scheme.inverseSurface)));
            top->addWidget(badge, 0, Qt::AlignTop);
        }
        column->addLayout(top);
        auto *preview = new QLabel(kPreview);
        preview->setFont(previewFont(item.family, 14, QFont::Normal));
        setTextColor(preview, theme.scheme.onSurfaceVariant);
        column->addWidget(preview);
        m_hold.setSingleShot(true);
        m_hold.setInterval(kLongPressMs);
        // Marks the press as used up even when there is no long-press handler, so holding a row
        // for 500 ms and letting go does not also choose the font.
        QObject::connect(&m_hold, &QTimer::timeout, this, [this] {
            m_longPressed = true;
            if (m_onLongPress)
                m_onLongPress();
        });
        setCursor(Qt::PointingHandCursor);
    }

protected:
    void mousePressEvent(QMouseEvent *event) override
    {
        if (event->button() != Qt::LeftButton)
            return;
        m_longPressed = false;
        m_hold.start();
    }
    // Counts as a tap only if it comes before the hold timer fires and inside the row. The widget
    // that took the press also gets the release after the pointer was dragged off it, hence the
    // bounds check.
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        if (event->button() != Qt::LeftButton || m_longPressed)
            return;
        // Without this, a quick tap would still be followed by a long press once the 500 ms ran
        // out.
        m_hold.stop();
        if (rect().contains(event->position().toPoint()))
            m_onTap();
    }

private:
    std::function<void()> m_onTap;
    std::function<void()> m_onLongPress;
    QTimer m_hold;
    bool m_longPressed = false;
};

QString helpText()
{
    return QStringLiteral("点击弹窗右上角按钮，在文件浏览器中批量选择字体即可导入字体，仅支持 ") + ReaderFonts::extensions().join(u"、") +
           QStringLiteral(" 格式的字体。\n如要删除字体，请长按对应字体并确认删除。");
}
} // namespace

// The list is made before the sheet because the title bar's import button needs it; build then
// hands over that same widget. The sheet's own scroll view is off since the list brings a
// QScrollArea.
Task<> FontListDialog::show(QWidget *context)
{
    BottomSheetOptions options;
    options.scrollView = false;
    auto *list = new FontListDialog(context);
    options.titleBar = titleBar(list);
    const auto build = [list](QWidget *) -> QWidget * { return list; };
    co_await BottomSheetDialog::show(context, build, options);
}

QWidget *FontListDialog::titleBar(FontListDialog *list)
{
    auto *importButton = new IconButton(Icons::kFileUpload, QStringLiteral("导入字体"));
    // The button lives outside the list, so it holds a guarded pointer: a click does nothing once
    // the list is gone.
    QPointer<FontListDialog> target(list);
    connect(importButton, &QAbstractButton::clicked, importButton, [target] {
        if (target)
            detachTask(target->importFonts(), QStringLiteral("import fonts"));
    });
    return new BottomSheetTitleBar(QStringLiteral("选择字体"), 12, {importButton});
}

FontListDialog::FontListDialog(QWidget *context, QWidget *parent) : QWidget(parent), m_context(context)
{
    const QWidget *window = context->window();
    // 55 percent of the window's height, so 440 pixels in a window of 800.
    setFixedHeight(window->height() * 55 / 100);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    m_stack = new QStackedWidget;
    // The indicator must be page 0 and the list page 1, as rebuild selects them by index.
    m_stack->addWidget(new LoadingIndicator);
    auto *scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    m_listPage = new QWidget;
    m_list = new QVBoxLayout(m_listPage);
    m_list->setContentsMargins(0, 0, 0, 12);
    m_list->setSpacing(0);
    scroll->setWidget(m_listPage);
    m_stack->addWidget(scroll);
    column->addWidget(m_stack);
    connect(store(), &ChangeNotifier::changed, this, &FontListDialog::rebuild);
    connect(&AppThemeHub::instance(), &AppThemeHub::changed, this, &FontListDialog::rebuild);
    m_firstLoad.setSingleShot(true);
    m_firstLoad.setInterval(kLoadDelayMs);
    connect(&m_firstLoad, &QTimer::timeout, this, &FontListDialog::reload);
    m_firstLoad.start();
    // m_loading starts out true, so this first call only selects the indicator.
    rebuild();
}

// FontRow has no Q_OBJECT macro, so qobject_cast could not pick it out; the dynamic_cast leaves
// out dividers, the header and the help text.
QList<QWidget *> FontListDialog::rows() const
{
    QList<QWidget *> out;
    for (QWidget *w : m_listPage->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        if (dynamic_cast<FontRow *>(w))
            out.append(w);
    return out;
}

void FontListDialog::reload()
{
    // An import can get here before the first timeout; stopping the timer keeps the fonts from
    // being loaded a second time.
    m_firstLoad.stop();
    m_loading = true;
    rebuild();
    m_imported = ReaderFonts::loadImportedFonts();
    m_loading = false;
    rebuild();
    Q_EMIT loaded();
}

QWidget *FontListDialog::rowFor(const FontItem &item)
{
    const FontReference current = store()->currentFont();
    const bool inUse = current.kind == item.kind && current.path == item.path;
    // Stays empty for built-in and undeletable fonts, which turns the offer to delete off for
    // them.
    std::function<void()> longPress;
    if (item.kind == FontFileType::Imported && item.deletable)
        longPress = [this, item] { detachTask(askToDelete(item), QStringLiteral("delete font")); };
    return new FontRow(item, inUse, [item] { store()->setCurrentFontPath(item.path, item.kind, item.name); }, longPress);
}

// Throws the whole content away and builds it anew. While loading it stops after the clearing, so
// no row of the previous list is left behind.
void FontListDialog::rebuild()
{
    m_stack->setCurrentIndex(m_loading ? 0 : 1);
    // takeAt gives up the layout item but does not delete its widget, so both are deleted here.
    // The stretch at the end has no widget, and deleting null does nothing.
    while (QLayoutItem *old = m_list->takeAt(0)) {
        delete old->widget();
        delete old;
    }
    if (m_loading)
        return;
    const AppTheme &theme = currentTheme();
    const auto addRows = [this](const QList<FontItem> &items) {
        for (qsizetype i = 0; i < items.size(); ++i) {
            // Dividers go between rows only: three items get two.
            if (i > 0)
                m_list->addWidget(thinDivider());
            m_list->addWidget(rowFor(items.at(i)));
        }
    };
    addRows(ReaderFonts::builtInItems());
    if (!m_imported.isEmpty()) {
        auto *header = new QLabel(QStringLiteral("导入的字体"));
        header->setFont(theme.font(13, QFont::DemiBold));
        header->setContentsMargins(16, 14, 16, 6);
        setTextColor(header, theme.scheme.primary);
        m_list->addWidget(header);
        addRows(m_imported);
    }
    m_list->addWidget(thinDivider());
    auto *help = new QLabel(helpText());
    help->setWordWrap(true);
    help->setFont(theme.font(12));
    help->setContentsMargins(16, 10, 16, 0);
    setTextColor(help, theme.scheme.onSurfaceVariant);
    m_list->addWidget(help);
    m_list->addStretch();
}

Task<> FontListDialog::importFonts()
{
    // The dialog may be closed during either wait, for the permission or for the file picker, so
    // self is tested before any member is touched.
    QPointer<FontListDialog> self(this);
    const bool permitted = co_await checkOrRequestStoragePermission();
    if (!self || !permitted)
        co_return;
    FileDialogRequest request;
    request.title = QStringLiteral("导入字体文件");
    request.fileMode = QFileDialog::ExistingFiles;
    request.nameFilter = QStringLiteral("字体 (*.otf *.ttf *.woff *.woff2)");
    const QStringList picked = co_await chooseFiles(window(), request);
    if (!self || picked.isEmpty())
        co_return;
    const ReaderFonts::ImportResult imported = ReaderFonts::importFonts(picked);
    // Nothing kept means that none of the picked files was accepted. If some were kept but nothing
    // was copied, the list stays as it is, without a message.
    if (imported.kept.isEmpty()) {
        showToastInfo(QStringLiteral("不支持的字体文件"));
        co_return;
    }
    if (imported.copied)
        reload();
}

// Takes the item by value: the coroutine is suspended while the question is open, and a rebuild in
// that time destroys the row whose handler held the original.
Task<> FontListDialog::askToDelete(FontItem item)
{
    QPointer<FontListDialog> self(this);
    ConfirmDialogOptions options;
    options.content = QStringLiteral("是否要删除字体【") + item.name + QStringLiteral("】");
    options.confirmBtnTxt = QStringLiteral("删除");
    const QString title = QStringLiteral("删除字体确认");
    const bool confirmed = co_await showConfirmDialog(m_context, title, options);
    if (!self || !confirmed)
        co_return;
    // An empty string means success. On failure m_imported is left alone, so the row stays.
    const QString error = ReaderFonts::deleteImportedFont(item.path);
    if (!error.isEmpty()) {
        showToastError(QStringLiteral("删除导入字体失败：") + error);
        co_return;
    }
    // Drops the entry from memory instead of loading all fonts again. The loop ends at the
    // removal, so the shifted indexes are not used.
    for (qsizetype i = 0; i < m_imported.size(); ++i) {
        if (m_imported.at(i).path == item.path) {
            m_imported.removeAt(i);
            break;
        }
    }
    rebuild();
}
