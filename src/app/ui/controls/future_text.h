#pragma once

#include <QCoroTask>
#include <QLabel>

#include <optional>

// A text that arrives later: empty until the task yields it; a failure or no value leaves it
// empty.
class FutureText : public QLabel
{
    Q_OBJECT
public:
    explicit FutureText(QCoro::Task<std::optional<QString>> text, QWidget *parent = nullptr);

    bool hasArrived() const { return m_arrived; }

private:
    QCoro::Task<> await(QCoro::Task<std::optional<QString>> text);

    bool m_arrived = false;
};
