/*
 * Converts contentX to an offset from the list's start and back, so the button and step rules need
 * the direction only to map arrows. axisPosition and contentXFor are inverses while the offset
 * lies within the extent.
 */
#include "HorizontalScrollRule.h"

#include <algorithm>

namespace HorizontalScrollRule {

namespace {

qreal minContentX(const FlickableGeometry& geometry)
{
    return geometry.originX - geometry.leftMargin;
}

qreal maxContentX(const FlickableGeometry& geometry)
{
    // Content of 200 in a width of 300 gives an end of -100 with no margins and an origin of 0;
    // the maximum then falls back to the minimum, leaving no extent.
    const qreal end = geometry.originX + geometry.contentWidth + geometry.rightMargin - geometry.width;
    return std::max(minContentX(geometry), end);
}

} // namespace

ArrowFlags arrowFlags(const AxisPosition& position, bool rightToLeft)
{
    const bool back = position.offset > position.minExtent + kEndTolerance;
    const bool forward = position.offset < position.maxExtent - kEndTolerance;
    return rightToLeft ? ArrowFlags{forward, back} : ArrowFlags{back, forward};
}

qreal stepTarget(const AxisPosition& position, qreal viewportWidth, Arrow arrow, bool rightToLeft)
{
    // Mirroring swaps the arrows: Left is forward in a right-to-left list, where a contentX at its
    // maximum of 700 is offset 0 and a step of 240 leads to contentX 460.
    const bool forward = (arrow == Arrow::Right) != rightToLeft;
    const qreal step = kStepShare * viewportWidth;
    const qreal target = position.offset + (forward ? step : -step);
    return std::clamp(target, position.minExtent, std::max(position.minExtent, position.maxExtent));
}

AxisPosition axisPosition(const FlickableGeometry& geometry, bool rightToLeft)
{
    const qreal low = minContentX(geometry);
    const qreal high = maxContentX(geometry);
    const qreal offset = rightToLeft ? high - geometry.contentX : geometry.contentX - low;
    // A mirrored list whose content fits rests at its own right end, beyond the range the content spans;
    // it is at its start, with nothing to scroll either way.
    return AxisPosition{std::clamp(offset, qreal(0), high - low), 0, high - low};
}

qreal contentXFor(const FlickableGeometry& geometry, bool rightToLeft, qreal offset)
{
    return rightToLeft ? maxContentX(geometry) - offset : minContentX(geometry) + offset;
}

} // namespace HorizontalScrollRule
