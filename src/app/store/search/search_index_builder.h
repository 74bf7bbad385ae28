#pragma once

#include "util/task.h"

#include <QFuture>
#include <QString>

#include <atomic>
#include <memory>

// Fills the full-text index of an existing library on a worker thread with its own connection,
// a small batch per write transaction so that the program's own writes wait a few
// milliseconds at most. Searches stay correct meanwhile: what is not indexed yet they read
// themselves (ArticleSearchIndex).
class SearchIndexBuilder
{
public:
    static SearchIndexBuilder &instance();
    // Open, login: start on the session's database; logout: stop before it closes.
    static void registerSessionParticipant();

    static constexpr int kBatchSize = 50;

    // Starts on the database file unless the index is complete; a running build stops first.
    Task<> start(QString databasePath);
    Task<> stop();
    // Asks a running build to end after its batch, without waiting.
    void requestStop();
    bool isRunning() const { return m_running.isRunning(); }
    // Completes when the running build has ended (at once when none runs).
    Task<> waitFinished();

private:
    SearchIndexBuilder() = default;

    QFuture<void> m_running;
    std::shared_ptr<std::atomic_bool> m_stop;
};
