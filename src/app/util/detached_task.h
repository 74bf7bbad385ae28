#pragma once

#include "util/task.h"

#include <QString>

#include <type_traits>
#include <utility>

// The one way to let a task run on without anyone awaiting it; a failure of any kind is written
// to the log under `what` instead of vanishing. Every other task is awaited (Task is
// [[nodiscard]]), and so are the rules that go with it (scripts/check-coroutines checks all but
// the third):
// - a coroutine lambda captures nothing: its captures die with the closure, its frame lives on;
// - a coroutine takes its parameters by value (or a pointer to what outlives it), never by
//   reference: the referenced object may be gone at the first suspension;
// - after a co_await, a coroutine that touches `this`, a widget or a route checks a QPointer
//   (or a generation) first and ends quietly when it is gone;
// - no co_await inside the condition of an if, while, for or switch (GCC 12 lays out the frame
//   wrongly there and resumes into garbage), and no braced temporary in a statement with a
//   co_await (GCC 12 destroys it twice): await into a named local, name the temporary.
void detachTask(Task<> task, QString what);

namespace DetachedTask {
template<typename T>
Task<> withoutResult(Task<T> task)
{
    co_await std::move(task);
}
} // namespace DetachedTask

template<typename T>
    requires(!std::is_void_v<T>)
void detachTask(Task<T> task, QString what)
{
    detachTask(DetachedTask::withoutResult(std::move(task)), std::move(what));
}
