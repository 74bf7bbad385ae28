#pragma once

#include <QAnimationDriver>
#include <QCoreApplication>
#include <QVariantAnimation>

// Drives every Qt animation from a clock the test moves, so motion is checked without waiting.
// Qt counts animation time from the driver's start and falls back to the wall clock whenever
// the driver stops (no animation running), so one endless animation keeps it running.
class ManualAnimationDriver : public QAnimationDriver
{
public:
    ManualAnimationDriver()
    {
        install();
        m_keepAlive.setStartValue(0);
        m_keepAlive.setEndValue(1);
        m_keepAlive.setDuration(1000);
        m_keepAlive.setLoopCount(-1);
        m_keepAlive.start();
        QCoreApplication::processEvents(); // the driver starts on a queued call
        advance(); // a first tick at zero, so no wall-clock time leaks into the first step
    }

    ~ManualAnimationDriver() override
    {
        m_keepAlive.stop();
        uninstall();
    }

    void advanceBy(qint64 ms)
    {
        // Animations started since the last step are taken on by a queued call.
        QCoreApplication::processEvents();
        m_elapsed += ms;
        advance();
    }

    qint64 elapsed() const override { return m_elapsed; }

protected:
    void start() override
    {
        m_elapsed = 0;
        QAnimationDriver::start();
    }

private:
    qint64 m_elapsed = 0;
    QVariantAnimation m_keepAlive;
};
