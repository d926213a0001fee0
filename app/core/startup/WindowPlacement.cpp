/*
 * Picks a display, then centres the window in its area by halving the space left over.
 */
#include "WindowPlacement.h"

QPoint centredWindowOrigin(const QList<ScreenDisplay>& displays, const std::optional<ScreenDisplay>& primary,
                           QPoint pointer, QSize windowSize)
{
    std::optional<ScreenDisplay> target;
    for (const ScreenDisplay& display : displays) {
        if (display.frame.contains(pointer)) {
            target = display;
            break;
        }
    }
    if (!target)
        target = primary;
    if (!target)
        return {0, 0};

    const QRect area = target->visibleFrame.isEmpty() ? QRect(QPoint(0, 0), target->frame.size())
                                                      : target->visibleFrame;
    // An area of 1920 by 1040 at 0,0 and a window of 1200 by 760 give 360,140; a larger window can
    // start before the area's corner.
    return {area.x() + (area.width() - windowSize.width()) / 2,
            area.y() + (area.height() - windowSize.height()) / 2};
}
