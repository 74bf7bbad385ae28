#pragma once

#include <QWidget>

#include <exception>

// What the start-up failure screen tells the user: what failed, the file or folder concerned
// (left as it was) and what they can do about it, in Chinese.
struct StartupFailure
{
    QString what;
    QString keptLabel; // introduces `path`
    QString path;
    QString hint;
};

StartupFailure describeStartupFailure(const std::exception &error);

// The whole window when start-up could not open the data: themed, with the path selectable so
// it can be copied; the raw error is in the log, whose path it shows too.
class StartupFailurePage : public QWidget
{
    Q_OBJECT
public:
    explicit StartupFailurePage(const StartupFailure &failure, QWidget *parent = nullptr);
    const StartupFailure &failure() const { return m_failure; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    StartupFailure m_failure;
};
