/*
 * Waits for a task in a detached coroutine and puts its text into the label.
 */
#include "ui/controls/future_text.h"

#include "util/detached_task.h"

#include <QPointer>

FutureText::FutureText(Task<std::optional<QString>> text, QWidget *parent) : QLabel(parent)
{
    setWordWrap(true);
    detachTask(await(std::move(text)), QStringLiteral("future text"));
}

Task<> FutureText::await(Task<std::optional<QString>> text)
{
    // Becomes null if the label is deleted during the wait, so no member is touched afterwards.
    QPointer<FutureText> self(this);
    std::optional<QString> value;
    try {
        value = co_await std::move(text);
    } catch (...) {
        value.reset();
    }
    if (!self)
        co_return;
    m_arrived = true;
    setText(value.value_or(QString()));
}
