#include "reader/reader_tool_entries.h"

#include "pages/placeholder_page.h"

namespace ReaderToolEntries {

void openCategorySelection(QWidget *context, qint64)
{
    PlaceholderPage::open(context, QStringLiteral("分类标签"));
}

void openReaderThemeList(QWidget *context)
{
    PlaceholderPage::open(context, QStringLiteral("颜色主题"));
}

void openMarkNoteList(QWidget *context, const MarkNoteListRequest &)
{
    PlaceholderPage::open(context, QStringLiteral("标注列表"));
}

void openContentEditor(QWidget *context, qint64, const QString &, double)
{
    PlaceholderPage::open(context, QStringLiteral("修改内容"));
}

void openSummaryEditor(QWidget *context, qint64, const QString &)
{
    PlaceholderPage::open(context, QStringLiteral("纂写摘要"));
}

void startSpeech(QWidget *context, qint64, const QString &)
{
    PlaceholderPage::open(context, QStringLiteral("文章朗读"));
}

void openExportSheet(QWidget *context, qint64)
{
    PlaceholderPage::open(context, QStringLiteral("导出文章"));
}

} // namespace ReaderToolEntries
