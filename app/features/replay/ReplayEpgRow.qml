import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Corvane.Core
import Corvane.Widgets

// One archived channel: its column, the hour grid with the now line, and up to three programmes.
Rectangle {
    id: root

    property string channelName: ""
    // Read by the end-to-end road to tell the rows apart.
    property string streamId: ""
    property string iconUrl: ""
    property bool isSelected: false
    property bool isLoading: false
    property var shownProgrammes: []
    property color accentColor: "white"
    property real fraction: 0
    property real channelColumnWidth: 270

    signal pressed()

    color: isSelected ? Qt.rgba(accentColor.r, accentColor.g, accentColor.b, 0.36) : Qt.rgba(0, 0, 0, 0.14)

    Rectangle {
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        height: 1
        color: Qt.rgba(1, 1, 1, 0.06)
    }

    Item {
        id: channelColumn

        anchors.left: parent.left
        anchors.top: parent.top
        anchors.bottom: parent.bottom
        width: root.channelColumnWidth

        ReplayChannelLogo {
            id: logo

            anchors.left: parent.left
            anchors.leftMargin: 12
            anchors.verticalCenter: parent.verticalCenter
            url: root.iconUrl
            accentColor: root.accentColor
        }

        Column {
            anchors.left: logo.right
            anchors.leftMargin: 10
            anchors.right: parent.right
            anchors.rightMargin: 8
            anchors.verticalCenter: parent.verticalCenter

            Label {
                width: parent.width
                text: root.channelName
                horizontalAlignment: Text.AlignLeft
                textFormat: Text.PlainText
                color: "white"
                font.pixelSize: 14
                font.weight: Font.Bold
                maximumLineCount: 1
                elide: Text.ElideRight
            }
            Label {
                width: parent.width
                // The same in every language.
                text: "Live"
                horizontalAlignment: Text.AlignLeft
                color: Qt.rgba(1, 1, 1, 0.6)
                font.pixelSize: 11
            }
        }
    }

    Item {
        id: area

        anchors.left: channelColumn.right
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.bottom: parent.bottom

        Row {
            anchors.fill: parent

            Repeater {
                model: 5

                Item {
                    width: area.width / 5
                    height: area.height

                    Rectangle {
                        anchors.left: parent.left
                        anchors.top: parent.top
                        anchors.bottom: parent.bottom
                        width: 1
                        color: Qt.rgba(1, 1, 1, 0.06)
                    }
                }
            }
        }

        Rectangle {
            x: root.LayoutMirroring.enabled ? area.width - area.width * root.fraction - width
                                            : area.width * root.fraction
            width: 2
            height: area.height
            color: root.accentColor
        }

        BusyIndicator {
            objectName: "replayRowLoading"
            anchors.centerIn: parent
            width: 28
            height: 28
            visible: root.isLoading
            running: visible
            Material.accent: root.accentColor
        }

        Label {
            anchors.centerIn: parent
            visible: !root.isLoading && root.shownProgrammes.length === 0
            text: Strings.current.noEpg
            color: Qt.rgba(1, 1, 1, 0.5)
            font.pixelSize: 12
        }

        Row {
            id: blocks

            readonly property real verticalMargin: root.height >= 72 ? 7 : 4

            anchors.fill: parent
            visible: !root.isLoading

            // By count: a reused row with as many programmes keeps its blocks and only re-reads them.
            Repeater {
                model: root.isLoading ? 0 : root.shownProgrammes.length

                Item {
                    required property int index
                    readonly property var modelData: root.shownProgrammes[index] ?? ({ title: "", timeRange: "" })

                    width: area.width / Math.max(1, root.shownProgrammes.length)
                    height: area.height

                    ReplayProgramBlock {
                        objectName: "replayProgramBlock" + index
                        anchors.fill: parent
                        anchors.leftMargin: 4
                        anchors.rightMargin: 4
                        anchors.topMargin: blocks.verticalMargin
                        anchors.bottomMargin: blocks.verticalMargin
                        title: modelData.title
                        timeRange: modelData.timeRange
                        accentColor: root.accentColor
                    }
                }
            }
        }

        AppIcon {
            anchors.right: parent.right
            anchors.rightMargin: 8
            anchors.verticalCenter: parent.verticalCenter
            visible: root.isSelected
            icon: "play"
            color: "white"
            size: 16
        }
    }

    MouseArea {
        anchors.fill: parent
        cursorShape: Qt.PointingHandCursor
        onClicked: root.pressed()
    }
}
