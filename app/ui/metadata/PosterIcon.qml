import QtQuick
import Corvane.Widgets

// A placeholder icon centred in its parent, white at 38 %.
AppIcon {
    property real opacityLevel: 0.38

    anchors.centerIn: parent
    size: 44
    color: Qt.rgba(1, 1, 1, opacityLevel)
    Accessible.ignored: true
}
