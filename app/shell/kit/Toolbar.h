#pragma once

#include <QString>
#include <QStyle>

#include <functional>
#include <optional>
#include <span>

namespace platform {
class Bar;
}
class QWidget;

namespace Kivora::kit {

// One tool of a window's tool band, as its table lists it. The texts are the Spanish ones; the
// form manager translates them when the window loads.
struct Tool
{
    const char *name = nullptr;
    // nullptr: the tip serves as the caption.
    const char *caption = nullptr;
    // nullptr: the caption serves as the tip; "": no tip.
    const char *tip = nullptr;
    std::optional<QStyle::StandardPixmap> picture = std::nullopt;
    // A separator line before the tool.
    bool separator = false;
    // The module key the tool opens: when this version has no window for it, the tool is
    // shown disabled and says so.
    const char *module = nullptr;
};

// Adds the table's tools to a band of the bar, in order.
void addTools(platform::Bar &bar, const QString &band, std::span<const Tool> tools);

// The window's tool bar: a Bar named barName on parent with one tool band filled from the
// table, each click going to onClick. bandCaption is the band's own title, when it has one.
platform::Bar *toolbar(QWidget *parent, const QString &barName, const QString &band,
    std::span<const Tool> tools, std::function<void(const QString &)> onClick,
    const QString &bandCaption = {});

} // namespace Kivora::kit
