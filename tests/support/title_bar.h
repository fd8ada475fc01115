#pragma once

// Where the buttons of a sub-window's title bar are, as its style draws them.

#include <QMdiSubWindow>
#include <QStyle>
#include <QStyleOptionTitleBar>

namespace testsupport {

// The middle of the close box, in the sub-window's coordinates; a null point when the style
// draws none.
inline QPoint closeBoxCentre(QMdiSubWindow *sub)
{
    QStyleOptionTitleBar option;
    option.initFrom(sub);
    option.titleBarFlags = sub->windowFlags();
    option.titleBarState = int(sub->windowState());
    option.subControls = QStyle::SC_All;
    const int border = sub->style()->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth, nullptr, sub);
    const int height = sub->style()->pixelMetric(QStyle::PM_TitleBarHeight, &option, sub);
    option.rect = QRect(border, border, sub->width() - 2 * border, height - border);
    const QRect box = sub->style()->subControlRect(
        QStyle::CC_TitleBar, &option, QStyle::SC_TitleBarCloseButton, sub);
    return box.isValid() ? box.center() : QPoint();
}

} // namespace testsupport
