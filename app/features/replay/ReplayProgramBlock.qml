import QtQuick
import QtQuick.Controls

// One archived programme: its title and its time range.
Rectangle {
    id: root

    property string title: ""
    property string timeRange: ""
    property color accentColor: "white"
    readonly property bool compact: height < 44

    radius: 8
    color: Qt.rgba(accentColor.r, accentColor.g, accentColor.b, 0.16)
    border.width: 1
    border.color: Qt.rgba(accentColor.r, accentColor.g, accentColor.b, 0.26)
    clip: true

    Column {
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        anchors.leftMargin: root.compact ? 8 : 10
        anchors.rightMargin: root.compact ? 8 : 10
        spacing: root.compact ? 0 : 4

        Label {
            objectName: "replayProgramTitle"
            width: parent.width
            text: root.title
            horizontalAlignment: Text.AlignLeft
            textFormat: Text.PlainText
            color: "white"
            font.pixelSize: root.compact ? 10 : 12
            font.weight: Font.Bold
            maximumLineCount: 1
            elide: Text.ElideRight
        }
        Label {
            width: parent.width
            text: root.timeRange
            horizontalAlignment: Text.AlignLeft
            textFormat: Text.PlainText
            color: Qt.rgba(1, 1, 1, 0.6)
            font.pixelSize: root.compact ? 8 : 10
            maximumLineCount: 1
            elide: Text.ElideRight
        }
    }
}
