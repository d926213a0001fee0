import QtQuick
import Corvane.Widgets

// A centred symbol with a line and an optional description: the start, no-results and error views.
Column {
    id: root

    property string symbol: ""
    property color accentColor: "white"
    property string title: ""
    property string description: ""

    spacing: 10

    AppIcon {
        anchors.horizontalCenter: parent.horizontalCenter
        icon: root.symbol
        color: root.accentColor
        size: 56
    }
    Text {
        anchors.horizontalCenter: parent.horizontalCenter
        text: root.title
        textFormat: Text.PlainText
        color: "white"
        font.pixelSize: 20
        font.bold: true
    }
    Text {
        anchors.horizontalCenter: parent.horizontalCenter
        visible: root.description !== ""
        text: root.description
        textFormat: Text.PlainText
        color: Qt.rgba(1, 1, 1, 0.6)
        font.pixelSize: 14
    }
}
