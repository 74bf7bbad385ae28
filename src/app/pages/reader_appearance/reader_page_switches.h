#pragma once

// What the typography sheet pushes straight to the open reader page besides the store's own
// notification: the reader page host of the open reader answers it.
class ReaderPageSwitches
{
public:
    virtual ~ReaderPageSwitches() = default;
    virtual void setImagelessMode(bool on) = 0;
    virtual void setTouchForPagination(bool on) = 0;
};
