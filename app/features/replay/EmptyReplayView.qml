import QtQuick
import QtQuick.Controls
import Corvane.Core
import Corvane.Widgets

// No archived channel, or none matching the search text.
Column {
    id: root

    property color accentColor: "white"

    objectName: "replayEmptyView"
    spacing: 10

    AppIcon {
        anchors.horizontalCenter: parent.horizontalCenter
        icon: "history"
        color: root.accentColor
        size: 58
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
