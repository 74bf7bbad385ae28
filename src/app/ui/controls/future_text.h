#pragma once

#include "util/task.h"

#include <QLabel>

#include <optional>

// A text that arrives later: empty until the task yields it; a failure or no value leaves it
// empty.
class FutureText : public QLabel
{
    Q_OBJECT
public:
    explicit FutureText(Task<std::optional<QString>> text, QWidget *parent = nullptr);

    bool hasArrived() const { return m_arrived; }

private:
    Task<> await(Task<std::optional<QString>> text);

    bool m_arrived = false;
};
