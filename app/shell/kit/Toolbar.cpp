#include "kit/Toolbar.h"

#include "XX_M_Module.h"

#include "platform/widgets/ui/Bar.h"

#include <QApplication>

using namespace Qt::StringLiterals;

namespace Kivora::kit {

namespace {

QString text(const char *s)
{
    return s ? QString::fromUtf8(s) : QString();
}

// Every tool of every table passes here: a rule over which tools a window shows belongs here.
void addTool(platform::Bar &bar, const QString &band, const Tool &tool)
{
    if (tool.separator)
        bar.addSeparator(band);
    const QString caption = text(tool.caption ? tool.caption : tool.tip);
    const QString tip = tool.tip ? text(tool.tip) : caption;
    const platform::BarTool added = bar.addTool(band, text(tool.name), caption, tip);
    if (tool.picture)
        added.setPicture(QApplication::style()->standardIcon(*tool.picture));
    // The tip is the Spanish text, as every tip here: the form manager translates it on load.
    if (tool.module && !XX_M_Module::hasWindow(text(tool.module))) {
        added.setEnabled(false);
        added.setToolTipText(XX_M_Module::unavailableKey());
    }
}

} // namespace

void addTools(platform::Bar &bar, const QString &band, std::span<const Tool> tools)
{
    for (const Tool &tool : tools)
        addTool(bar, band, tool);
}

platform::Bar *toolbar(QWidget *parent, const QString &barName, const QString &band,
    std::span<const Tool> tools, std::function<void(const QString &)> onClick,
    const QString &bandCaption)
{
    auto *bar = new platform::Bar(parent);
    bar->setObjectName(barName);
    const platform::BarBand added = bar->addBand(band, platform::BandKind::Toolbar);
    if (!bandCaption.isEmpty())
        added.setCaption(bandCaption);
    addTools(*bar, band, tools);
    if (onClick) {
        QObject::connect(bar, &platform::Bar::ToolClick, parent,
            [onClick = std::move(onClick)](const QString &tool) { onClick(tool); });
    }
    return bar;
}

} // namespace Kivora::kit
