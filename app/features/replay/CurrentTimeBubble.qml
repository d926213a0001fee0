import QtQuick
import QtQuick.Controls
import Corvane.Features.Replay

// Now as a time of day on an accent pill.
Rectangle {
    id: root

    property date now: new Date()
    property color accentColor: "white"

    width: Math.max(48, label.implicitWidth + 16)
    height: 22
    radius: 11
    color: root.accentColor

    Rectangle {
        anchors.fill: parent
        anchors.margins: -3
        z: -1
        radius: parent.radius + 3
        color: Qt.rgba(root.accentColor.r, root.accentColor.g, root.accentColor.b, 0.25)
    }

    Label {
        id: label

        objectName: "replayTimeBubble"
        anchors.centerIn: parent
        text: ReplayGeometry.timeOfDay(root.now)
        textFormat: Text.PlainText
        color: "black"
        font.pixelSize: 11
        font.weight: Font.Bold
    }
}
