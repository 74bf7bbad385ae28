#pragma once

#include "util/task.h"

#include <QString>
#include <QStringList>

#include <optional>

// What the reader needs of the stored articles, the start-up settings and the local server;
// one real implementation (StoredReaderServices) and a recording fake in the tests.
class ReaderServices
{
public:
    virtual ~ReaderServices() = default;

    // Writes the progress and stamps the reading time; the kind stays.
    virtual Task<> updateRead(qint64 id, double progress) = 0;
    // Marks the article read (it leaves the read-later list) with that progress.
    virtual Task<> markAsRead(qint64 id, double progress) = 0;
    // Stores content edited in the page without rendering it again; whether it changed.
    virtual Task<bool> saveEditedContent(qint64 id, QString html, QString text, qint64 time) = 0;
    virtual QString summaryOf(qint64 id) = 0;
    virtual QStringList markUUIDsWithNote(const QString &articleUUID) = 0;
    // The content column of a list row that was loaded without it.
    virtual std::optional<QString> contentOf(qint64 id) = 0;
    virtual void setLatestReadArticle(qint64 id, bool keepReading, double progress) = 0;
    // Wait for the local server to have its port.
    virtual Task<QString> imageServeAddr() = 0;
    virtual Task<QString> fontServeAddr() = 0;
    // What the reader's browser loads: the page whose policy names the server's port.
    virtual Task<QString> readerPage() = 0;
};

class StoredReaderServices : public ReaderServices
{
public:
    static StoredReaderServices *instance();

    Task<> updateRead(qint64 id, double progress) override;
    Task<> markAsRead(qint64 id, double progress) override;
    Task<bool> saveEditedContent(qint64 id, QString html, QString text, qint64 time) override;
    QString summaryOf(qint64 id) override;
    QStringList markUUIDsWithNote(const QString &articleUUID) override;
    std::optional<QString> contentOf(qint64 id) override;
    void setLatestReadArticle(qint64 id, bool keepReading, double progress) override;
    Task<QString> imageServeAddr() override;
    Task<QString> fontServeAddr() override;
    Task<QString> readerPage() override;
};
