import QtQuick
import QtQuick.Controls

// A quick action of the home screen: an icon in the accent colour and a label of up to two lines on a
// translucent card.
AbstractButton {
    id: action

    property string symbol: ""
    property real scale: 1
    property color accentColor: "#FF6D0B07"

    implicitWidth: 220 * scale
    implicitHeight: 76 * scale
    focusPolicy: Qt.StrongFocus
    hoverEnabled: true

    background: Rectangle {
        radius: 16
        color: action.hovered || action.visualFocus ? Qt.rgba(action.accentColor.r, action.accentColor.g,
                                                              action.accentColor.b, 0.22)
                                                    : Qt.rgba(1, 1, 1, 0.08)
        border.width: 1
        border.color: action.visualFocus ? action.accentColor : Qt.rgba(1, 1, 1, 0.10)
    }

    contentItem: Row {
        spacing: 12
        leftPadding: 16
        rightPadding: 16

        HomeIcon {
            anchors.verticalCenter: parent.verticalCenter
            name: action.symbol
            size: 26
            color: action.accentColor
        }
        Label {
            anchors.verticalCenter: parent.verticalCenter
            width: action.width - 26 - 12 - 32
            text: action.text
            textFormat: Text.PlainText
            color: "white"
            font.pixelSize: 16 * action.scale
            font.bold: true
            maximumLineCount: 2
            wrapMode: Text.Wrap
            elide: Text.ElideRight
        }
    }
}
