#pragma once

// Internal to the control model's sources (Controls.cpp, ControlsText.cpp, ControlsList.cpp).

namespace platform::controls {

// Raises a control's VB error with its text.
[[noreturn]] void raise(long number, const char *description);

} // namespace platform::controls
