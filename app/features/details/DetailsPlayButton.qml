import QtQuick
import QtQuick.Controls

// The filled play pill of a details page, black on the accent colour.
Rectangle {
    id: root

    property color accent
    property string label
    signal activated()

    implicitHeight: 50
    radius: height / 2
    color: accent

    Row {
        anchors.centerIn: parent
        spacing: 8
        Label {
            anchors.verticalCenter: parent.verticalCenter
            text: "\u25B6"
            color: "black"
            font.pixelSize: 0.4 * root.height
        }
        Label {
            anchors.verticalCenter: parent.verticalCenter
            text: root.label
            color: "black"
            font.pixelSize: 0.3 * root.height
            font.weight: Font.Black
        }
    }
    MouseArea {
        anchors.fill: parent
        onClicked: root.activated()
    }
}
