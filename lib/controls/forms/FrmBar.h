#pragma once

#include <QString>

namespace platform {
class Bar;
}

// What the form manager does with a window's bar: translate its tools, and read and write
// the panels of its band "Status".
namespace OvControls::frmbar {

// The caption and the tooltip of every tool of every band, empty ones too.
void translate(platform::Bar *bar);
// Tool n of the band "Status"; error 9 when the bar has no such band or tool.
void setPanel(platform::Bar *bar, int n, const QString &text);
QString panel(const platform::Bar *bar, int n);

} // namespace OvControls::frmbar
