#pragma once

#include <QJsonValue>

#include <stdexcept>

class JsonFieldError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// A JSON number as a real; anything else throws JsonFieldError
// ("Not double or int type for value: ...").
double doubleFromJSONField(const QJsonValue &value);
