#pragma once

#include <QString>
#include <QtGlobal>

class QWidget;

// The screens the reader's tools open that live elsewhere: one entry each, so that the screen
// that comes replaces exactly one body.
namespace ReaderToolEntries {

void openCategorySelection(QWidget *context, qint64 articleId);
void openReaderThemeList(QWidget *context);
struct MarkNoteListRequest
{
    qint64 articleId = 0;
    QString link;
    QString title;
    QString uuid;
};
void openMarkNoteList(QWidget *context, const MarkNoteListRequest &request);
void openContentEditor(QWidget *context, qint64 articleId, const QString &uuid, double scrollPercentage);
void openSummaryEditor(QWidget *context, qint64 articleId, const QString &summary);
void startSpeech(QWidget *context, qint64 articleId, const QString &title);
void openExportSheet(QWidget *context, qint64 articleId);

} // namespace ReaderToolEntries
