import QtQuick
import QtQuick.Controls
import Corvane.Core

// No archived channel, or none matching the search text.
Column {
    id: root

    property color accentColor: "white"

    objectName: "replayEmptyView"
    spacing: 10

    Label {
        anchors.horizontalCenter: parent.horizontalCenter
        text: "⟲"
        color: root.accentColor
        font.pixelSize: 58
    }
    Label {
        anchors.horizontalCenter: parent.horizontalCenter
        text: Strings.current.noReplayChannelsFound
        color: "white"
        font.pixelSize: 18
        font.weight: Font.Bold
    }
    Label {
        anchors.horizontalCenter: parent.horizontalCenter
        text: Strings.current.noReplayChannelsHint
        color: Qt.rgba(1, 1, 1, 0.7)
        font.pixelSize: 14
    }
}
