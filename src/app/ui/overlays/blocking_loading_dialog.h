#pragma once

#include "util/task.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>

class QWidget;

// Texts that replace the message of a BlockingLoadingDialog as they arrive.
class TextStream : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;
    void push(const QString &text) { Q_EMIT textArrived(text); }

Q_SIGNALS:
    void textArrived(const QString &text);
};

struct BlockingJobResult
{
    bool succeeded = true;
    QString error; // the failure's message, already logged
    explicit operator bool() const { return succeeded; }
};

struct BlockingLoadingOptions
{
    QString text = QStringLiteral("稍等片刻...");
    QPointer<TextStream> textStream;
};

// A spinner the user cannot close while a job runs behind it. The job starts after the
// dialog's first frame and gets the dialog as its context; when it ends, either way, the
// dialog closes. A failing job is logged and reaches the caller as a failed result.
class BlockingLoadingDialog
{
public:
    using Job = std::function<Task<>(QWidget *dialogContext)>;
    using Options = BlockingLoadingOptions;

    // `jobName` is for the log only.
    static Task<BlockingJobResult> show(QWidget *context, Job job, QString jobName, Options options = {});
};
