#pragma once

#include <QString>

// A failure that can say in Chinese what went wrong; what() keeps the raw text for the log.
class UserFacingError
{
public:
    virtual ~UserFacingError() = default;
    virtual QString userText() const = 0;
};
