#pragma once

// The hourglass while a long task runs (windowed programs only): set at creation, given back
// at the end of the scope.
namespace platform::ui {

class WaitPointer final
{
public:
    WaitPointer();
    ~WaitPointer();
    WaitPointer(const WaitPointer &) = delete;
    WaitPointer &operator=(const WaitPointer &) = delete;

private:
    bool m_on = false;
};

} // namespace platform::ui
