import QtQuick
import Corvane.Widgets

// A chevron pointing left or right, drawn in `color` at `size` points. It never mirrors: a left chevron
// points left in every layout.
AppIcon {
    property bool pointsLeft: true

    icon: pointsLeft ? "chevron-left" : "chevron-right"
}
