import QtQuick
import Corvane.Widgets

// An icon of the home screen by its icon-set name, drawn in `color` at `size` points.
AppIcon {
    property string name: ""

    icon: name
}
