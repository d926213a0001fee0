import QtQuick
import QtQuick.Controls
import Corvane.Widgets

// A round button with a white symbol on a translucent white fill; never takes the keyboard focus.
AbstractButton {
    id: button

    property string symbol
    property real diameter: 48
    property real iconSize: 26
    property string tooltip

    // Implicit sizes too: a layout sizes its items by them, and the symbol alone would make a narrow pill.
    implicitWidth: diameter
    implicitHeight: diameter
    width: diameter
    height: diameter
    focusPolicy: Qt.NoFocus
    hoverEnabled: true
    ToolTip.visible: tooltip.length > 0 && hovered
    ToolTip.text: tooltip

    background: Rectangle {
        radius: width / 2
        color: button.pressed ? "#40FFFFFF" : "#26FFFFFF"
        border.color: "#33FFFFFF"
        border.width: 1
    }
    contentItem: AppIcon {
        icon: button.symbol
        color: "white"
        size: button.iconSize
    }
}
