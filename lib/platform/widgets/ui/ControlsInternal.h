#pragma once

// Internal to the control model's sources (Controls.cpp, ControlsText.cpp, ControlsList.cpp).

namespace platform::controls {

// Raises a control's VB error with its text.
[[noreturn]] void raise(long number, const char *description);

// Marks the code's own writes to a control while it lives, so that they do not count as the
// user's edits (DataChanged).
class CodeEdit final
{
public:
    CodeEdit();
    ~CodeEdit();
    CodeEdit(const CodeEdit &) = delete;
    CodeEdit &operator=(const CodeEdit &) = delete;
    static bool active();
};

} // namespace platform::controls
