import QtQuick
import QtQuick.Controls
import Corvane.Widgets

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
        AppIcon {
            anchors.verticalCenter: parent.verticalCenter
            icon: "play"
            color: "black"
            size: 0.4 * root.height
        }
        Label {
            anchors.verticalCenter: parent.verticalCenter
            text: root.label
            textFormat: Text.PlainText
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
