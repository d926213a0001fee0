import QtQuick

// One filter chip: filled with the accent when selected.
Rectangle {
    id: root

    property real chipHeight: 40
    property string label: ""
    property bool selected: false
    property color accentColor: "white"

    signal pressed()

    height: chipHeight
    width: text.implicitWidth + 2 * 0.36 * chipHeight
    radius: chipHeight / 2
    color: selected ? accentColor : Qt.rgba(1, 1, 1, 0.10)
    border.width: 1
    border.color: selected ? accentColor : Qt.rgba(1, 1, 1, 0.12)

    Text {
        id: text

        anchors.centerIn: parent
        text: root.label
        textFormat: Text.PlainText
        color: root.selected ? "black" : "white"
        font.bold: true
        font.pixelSize: 0.31 * root.chipHeight
    }
    MouseArea {
        anchors.fill: parent
        cursorShape: Qt.PointingHandCursor
        onClicked: root.pressed()
    }
}
