#pragma once

#include <QtGlobal>

// The scroll-button rules of a horizontal list, in the list's own axis: offset 0 is where the list
// starts (the left end of a left-to-right list, the right end of a right-to-left one).
namespace HorizontalScrollRule {

struct AxisPosition {
    qreal offset = 0;
    qreal minExtent = 0;
    qreal maxExtent = 0;
};

struct ArrowFlags {
    bool left = false;
    bool right = false;
    friend bool operator==(const ArrowFlags&, const ArrowFlags&) = default;
};

enum class Arrow { Left, Right };

// Within this distance of an end, that end counts as reached.
inline constexpr qreal kEndTolerance = 0.5;
// One press moves by this share of the visible width.
inline constexpr qreal kStepShare = 0.8;

// Which buttons can scroll: "back" towards the start, "forward" towards the end, mapped onto left and
// right by the list's direction.
ArrowFlags arrowFlags(const AxisPosition& position, bool rightToLeft);

// The offset a press scrolls to: 80 % of the visible width in the direction the arrow points,
// clamped to the extent.
qreal stepTarget(const AxisPosition& position, qreal viewportWidth, Arrow arrow, bool rightToLeft);

// A Flickable's horizontal geometry: contentX grows to the right whatever the layout direction.
struct FlickableGeometry {
    qreal contentX = 0;
    qreal originX = 0;
    qreal contentWidth = 0;
    qreal width = 0;
    qreal leftMargin = 0;
    qreal rightMargin = 0;
};

AxisPosition axisPosition(const FlickableGeometry& geometry, bool rightToLeft);
qreal contentXFor(const FlickableGeometry& geometry, bool rightToLeft, qreal offset);

} // namespace HorizontalScrollRule
