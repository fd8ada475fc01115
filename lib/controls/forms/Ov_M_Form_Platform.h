#pragma once

#include "controls/OvControlsExport.h"

// The key and mouse state, the Tab keystroke and the message-loop pass that the form helpers
// need, in one place, so that they can move onto the application's key filter as a whole.
namespace OvControls::Ov_M_Form::input {

// Windows virtual-key codes the helpers name.
inline constexpr int VK_LBUTTON = 0x01;
inline constexpr int VK_RBUTTON = 0x02;
inline constexpr int VK_MBUTTON = 0x04;
inline constexpr int VK_RETURN = 0x0D;
inline constexpr int VK_SHIFT = 0x10;
inline constexpr int VK_CONTROL = 0x11;
inline constexpr int VK_MENU = 0x12;

// GetAsyncKeyState: bit 15 when the key is down now, bit 0 when it was pressed since the
// last question; 0 otherwise.
OVCONTROLS_EXPORT int asyncKeyState(int vk);

// SendKeys "{TAB}" ("+{TAB}" backwards): the keystroke reaches the focused control once the
// running handler has returned.
OVCONTROLS_EXPORT void sendTab(bool backwards);

// True while a key or mouse event is being handled: nothing may wait there.
OVCONTROLS_EXPORT bool insideInputEvent();

// Lets the pending window messages run (DoEvents).
OVCONTROLS_EXPORT void doEvents();

// Holds a key down, or lets it go, whatever the keyboard says (tests).
OVCONTROLS_EXPORT void setKeyDown(int vk, bool down);
// Forgets every key held by setKeyDown.
OVCONTROLS_EXPORT void releaseKeys();

// Marks the handling of an input event while it lives.
class OVCONTROLS_EXPORT InputEventScope final
{
public:
    InputEventScope();
    ~InputEventScope();
    InputEventScope(const InputEventScope &) = delete;
    InputEventScope &operator=(const InputEventScope &) = delete;
};

} // namespace OvControls::Ov_M_Form::input
