import QtQuick
import Corvane.Widgets

// A tinted action button of the settings screen.
Rectangle {
    id: root

    property string label: ""
    property string symbol: ""
    property color colour: "white"
    property real buttonHeight: 48

    signal triggered()

    width: Math.min(parent ? parent.width : implicitWidth, content.implicitWidth + buttonHeight)
    height: buttonHeight
    radius: 16
    color: Qt.rgba(colour.r, colour.g, colour.b, 0.14)
    border.width: 1
    border.color: Qt.rgba(colour.r, colour.g, colour.b, 0.34)

    Row {
        id: content

        anchors.centerIn: parent
        spacing: 8
        AppIcon {
            icon: root.symbol
            color: root.colour
            size: root.buttonHeight * 0.42
            anchors.verticalCenter: parent.verticalCenter
        }
        Text {
            text: root.label
            textFormat: Text.PlainText
            color: root.colour
            font.pixelSize: root.buttonHeight * 0.29
            font.weight: Font.Black
            anchors.verticalCenter: parent.verticalCenter
        }
    }
    MouseArea {
        anchors.fill: parent
        cursorShape: Qt.PointingHandCursor
        onClicked: root.triggered()
    }
}
