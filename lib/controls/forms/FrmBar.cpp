#include "controls/forms/FrmBar.h"

#include "controls/forms/Ov_M.h"
#include "platform/widgets/ui/Bar.h"

namespace OvControls::frmbar {

using namespace Qt::StringLiterals;

void translate(platform::Bar *bar)
{
    if (!bar)
        return;
    for (const QString &name : bar->bandNames()) {
        const platform::BarBand band = bar->bands(name);
        for (int i = 0; i < band.count(); ++i) {
            const platform::BarTool tool = band.tools(i);
            tool.setCaption(Ov_M::Translate(tool.caption()));
            tool.setToolTipText(Ov_M::Translate(tool.toolTipText()));
        }
    }
}

void setPanel(platform::Bar *bar, int n, const QString &text)
{
    bar->bands(u"Status"_s).tools(n).setCaption(text);
}

QString panel(const platform::Bar *bar, int n)
{
    return bar->bands(u"Status"_s).tools(n).caption();
}

} // namespace OvControls::frmbar
