/*
 * Opens the screens behind the reader's tools. Each entry starts its screen as a detached task, so
 * the caller returns at once and learns nothing of the outcome; the text given to detachTask
 * labels the task. Entries that go through the local placeholder helper hand on only the parent
 * widget and a title.
 */
#include "reader/reader_tool_entries.h"

#include "pages/categories/category_selection_dialog.h"
#include "pages/page_entries.h"
#include "pages/reader_appearance/reader_theme_list_dialog.h"
#include "ui/navigation/placeholder_page.h"
#include "util/detached_task.h"

namespace ReaderToolEntries {

namespace {
// The title alone tells these pages apart; their tasks share one label.
void placeholder(QWidget *context, const QString &title)
{
    detachTask(PlaceholderPage::open(context, title), QStringLiteral("placeholder page"));
}
} // namespace

void openCategorySelection(QWidget *context, qint64 articleId)
{
    detachTask(CategorySelectionDialog::show(context, articleId), QStringLiteral("category selection"));
}

void openReaderThemeList(QWidget *context)
{
    detachTask(ReaderThemeListDialog::open(context), QStringLiteral("reader theme list"));
}

void openMarkNoteList(QWidget *context, const MarkNoteListRequest &)
{
    placeholder(context, QStringLiteral("标注列表"));
}

void openContentEditor(QWidget *context, qint64, const QString &, double)
{
    placeholder(context, QStringLiteral("修改内容"));
}

void openSummaryEditor(QWidget *context, qint64, const QString &)
{
    placeholder(context, QStringLiteral("纂写摘要"));
}

void startSpeech(QWidget *context, qint64, const QString &)
{
    detachTask(PageEntries::openSpeechPlayer(context), QStringLiteral("speech player"));
}

void openExportSheet(QWidget *context, qint64)
{
    placeholder(context, QStringLiteral("导出文章"));
}

} // namespace ReaderToolEntries
