import QtQuick

// The kind's label on a card.
Rectangle {
    id: root

    property string text: ""
    property color accentColor: "white"

    width: label.implicitWidth + 14
    height: label.implicitHeight + 6
    radius: height / 2
    color: Qt.rgba(0, 0, 0, 0.62)
    border.width: 1
    border.color: Qt.rgba(accentColor.r, accentColor.g, accentColor.b, 0.42)

    Text {
        id: label

        anchors.centerIn: parent
        text: root.text
        textFormat: Text.PlainText
        color: "white"
        font.bold: true
        font.pixelSize: 10
    }
}
