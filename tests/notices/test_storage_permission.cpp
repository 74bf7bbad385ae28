/*
 * Runs the storage permission check against real folders: it must be granted silently where the
 * data folder can be written or made again, and refused with one toast naming the folder where it
 * cannot. init points the data root at a subfolder and collects toast messages in a list instead
 * of showing them.
 */
#include "support/await_task.h"
#include "support/test_env.h"
#include "util/app_paths.h"
#include "notices/storage_permission.h"
#include "notices/toast.h"
#include "notices/ui_ready.h"

#include <QDir>
#include <QFile>
#include <QTest>

class TestStoragePermission : public QObject
{
    Q_OBJECT
private:
    std::unique_ptr<TestEnv> m_env;
    QStringList m_toasts;

    QString folder() const { return QDir(m_env->dataDir()).filePath(QStringLiteral("data")); }

private Q_SLOTS:
    void init()
    {
        m_env = std::make_unique<TestEnv>();
        AppPaths::setDataRootOverride(folder());
        m_toasts.clear();
        ToastCenter::instance().setPresenter([this](const ToastRequest &t) { m_toasts << t.message; });
        UiReady::instance().markReady();
    }
    void cleanup()
    {
        // The toast centre outlives this object, whose pointer the presenter holds, so the
        // presenter is taken off.
        ToastCenter::instance().setPresenter({});
        // Removing a folder's contents needs write permission in it, so the rights come back
        // before the environment is torn down.
        QFile::setPermissions(folder(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        m_env.reset();
    }

    void testWritableFolderIsGranted_data()
    {
        QTest::addColumn<bool>("deletedSinceStart");
        QTest::newRow("folder as made at start") << false;
        QTest::newRow("folder deleted since") << true;
    }
    void testWritableFolderIsGranted()
    {
        QFETCH(bool, deletedSinceStart);
        // Asking for the path is also what makes the folder, as the check confirms.
        QVERIFY(QDir(getWindowsAppDataPath()).exists());
        if (deletedSinceStart)
            QVERIFY(QDir(folder()).removeRecursively());
        QVERIFY(awaitTask(checkOrRequestStoragePermission()));
        QVERIFY(m_toasts.isEmpty());
        // Hidden entries are listed as well, so a probe file beginning with a dot would be
        // noticed.
        QCOMPARE(QDir(folder()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList()); // no probe left
    }

    void testUnwritableFolderIsRefusedWithItsPath_data()
    {
        QTest::addColumn<bool>("fileInItsPlace");
        QTest::newRow("a file where the folder should be") << true;
        QTest::newRow("read-only folder") << false;
    }
    void testUnwritableFolderIsRefusedWithItsPath()
    {
        QFETCH(bool, fileInItsPlace);
        if (fileInItsPlace) {
            QFile file(folder());
            QVERIFY(file.open(QIODevice::WriteOnly));
        } else {
            QVERIFY(QDir().mkpath(folder()));
            QVERIFY(QFile::setPermissions(folder(), QFileDevice::ReadOwner | QFileDevice::ExeOwner));
            // Root, for one, can write here despite the mode; the refusal cannot be provoked then,
            // so the row is skipped.
            QFile probe(QDir(folder()).filePath(QStringLiteral("probe")));
            if (probe.open(QIODevice::WriteOnly)) {
                probe.remove();
                QSKIP("this user writes into read-only folders");
            }
        }
        QVERIFY(!awaitTask(checkOrRequestStoragePermission()));
        QCOMPARE(m_toasts, QStringList{QStringLiteral("无法写入数据目录，请检查该目录的权限：") + folder()});
    }
};

QTEST_GUILESS_MAIN(TestStoragePermission)
#include "test_storage_permission.moc"
