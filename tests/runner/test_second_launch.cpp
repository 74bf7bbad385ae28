#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

// Two real launches of the program: the second hands over and leaves with exit code 1.
class TestSecondLaunch : public QObject
{
    Q_OBJECT
private:
    QTemporaryDir m_home;

    QProcessEnvironment isolatedEnvironment() const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("XDG_DATA_HOME"), m_home.filePath(QStringLiteral("data")));
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), m_home.filePath(QStringLiteral("config")));
        env.insert(QStringLiteral("XDG_CACHE_HOME"), m_home.filePath(QStringLiteral("cache")));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_home.filePath(QStringLiteral("run")));
        return env;
    }

    std::unique_ptr<QProcess> launch(const QStringList &args) const
    {
        auto process = std::make_unique<QProcess>();
        process->setProcessEnvironment(isolatedEnvironment());
        process->setProcessChannelMode(QProcess::ForwardedChannels);
        process->start(QStringLiteral(LQ_PROGRAM), args);
        return process;
    }

private Q_SLOTS:
    void initTestCase()
    {
        QDir().mkpath(m_home.filePath(QStringLiteral("run")));
        QFile::setPermissions(m_home.filePath(QStringLiteral("run")), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }

    void testSecondLaunchForwardsAndExitsWithOne()
    {
        auto first = launch({});
        QVERIFY(first->waitForStarted());
        const QString socket = m_home.filePath(QStringLiteral("run/PELTO_LANTERNQUILL_WIN32_WINDOW"));
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(socket), 20000);

        auto second = launch({QStringLiteral("pelto://open/https://example.com/a")});
        QVERIFY(second->waitForFinished(20000));
        QCOMPARE(second->exitStatus(), QProcess::NormalExit);
        QCOMPARE(second->exitCode(), 1);
        QCOMPARE(first->state(), QProcess::Running);

        first->terminate();
        if (!first->waitForFinished(10000))
            first->kill();
    }
};

QTEST_GUILESS_MAIN(TestSecondLaunch)
#include "test_second_launch.moc"
