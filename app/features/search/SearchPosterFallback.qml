import QtQuick
import Corvane.Widgets

// The kind's symbol on the accent tint, where a card has no picture or its picture failed.
Rectangle {
    id: root

    property string symbol: ""
    property color accentColor: "white"

    color: Qt.rgba(accentColor.r, accentColor.g, accentColor.b, 0.16)

    AppIcon {
        anchors.centerIn: parent
        icon: root.symbol
        color: root.accentColor
        size: 54
    }
}
