import QtQuick
import QtQuick.Controls
import Corvane.Widgets

// A toggle pill of a details page: accent fill and black content when selected, faint white otherwise.
Rectangle {
    id: root

    property string icon
    property string label
    property bool selected
    property color accent
    signal activated()

    implicitHeight: 50
    radius: height / 2
    color: selected ? accent : Qt.rgba(1, 1, 1, 0.10)
    border.color: selected ? accent : Qt.rgba(1, 1, 1, 0.12)

    Row {
        anchors.centerIn: parent
        spacing: 8
        AppIcon {
            anchors.verticalCenter: parent.verticalCenter
            icon: root.icon
            color: root.selected ? "black" : "white"
            size: 0.4 * root.height
        }
        Label {
            anchors.verticalCenter: parent.verticalCenter
            text: root.label
            textFormat: Text.PlainText
            color: root.selected ? "black" : "white"
            font.pixelSize: 0.26 * root.height
            font.weight: Font.Black
        }
    }
    MouseArea {
        anchors.fill: parent
        onClicked: root.activated()
    }
}
