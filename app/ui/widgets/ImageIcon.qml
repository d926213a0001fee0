import QtQuick
import Corvane.Widgets

// A picture symbol, drawn in `color` at `size` points.
AppIcon {
    icon: "image"
}
