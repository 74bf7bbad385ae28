#include "ui/controls/future_text.h"

#include <QPointer>

FutureText::FutureText(QCoro::Task<std::optional<QString>> text, QWidget *parent) : QLabel(parent)
{
    setWordWrap(true);
    await(std::move(text));
}

QCoro::Task<> FutureText::await(QCoro::Task<std::optional<QString>> text)
{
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
