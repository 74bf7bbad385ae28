#pragma once

#include "net/network.h"
#include "store/file_cache/cache_file.h"
#include "support/test_env.h"

#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>

// A fresh data folder with an open session database, a temporary folder of its own and the
// file cache fetching with a client of its own.
class FileCacheFixture
{
public:
    FileCacheFixture();
    ~FileCacheFixture();

    TestEnv &env() { return *m_env; }
    QString temporaryFolder() const { return m_tmp->path(); }

    static qint64 rowCount();
    // Every file under the vault, as paths relative to it.
    static QStringList vaultFiles();
    // A file of that many bytes in the vault with its row.
    static CacheFile addCachedFile(const QString &url, qint64 bytes, qint64 touchedAt,
                                   CacheFileUploadState state = CacheFileUploadState::State0);

private:
    Network m_network;
    std::unique_ptr<TestEnv> m_env;
    std::unique_ptr<QTemporaryDir> m_tmp;
    QByteArray m_oldTmpDir;
};
