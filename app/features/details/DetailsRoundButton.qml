import QtQuick
import QtQuick.Controls

// A toggle pill of a details page: accent fill and black content when selected, faint white otherwise.
Rectangle {
    id: root

    property string glyph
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
        Label {
            anchors.verticalCenter: parent.verticalCenter
            text: root.glyph
            color: root.selected ? "black" : "white"
            font.pixelSize: 0.4 * root.height
        }
        Label {
            anchors.verticalCenter: parent.verticalCenter
            text: root.label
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
