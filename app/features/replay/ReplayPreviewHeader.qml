import QtQuick
import QtQuick.Controls
import Corvane.Core
import Corvane.Player
import Corvane.Widgets

// The preview video (covering its box) and the selected channel's information.
Item {
    id: root

    property real videoWidth: 430
    property color accentColor: "white"
    property var player: null
    property string channelName: ""
    property string categoryName: ""
    property string programmeTitle: ""
    property string programmeTimeRange: ""

    signal openPressed()

    Rectangle {
        id: box

        objectName: "replayPreviewBox"
        anchors.left: parent.left
        anchors.top: parent.top
        anchors.bottom: parent.bottom
        width: root.videoWidth
        radius: 14
        color: "black"
        clip: true

        PlayerVideo {
            objectName: "replayPreviewVideo"
            anchors.fill: parent
            player: root.player
            fit: VideoFit.Cover
        }

        // The badge and the circle keep their corners in right-to-left layout.
        Item {
            anchors.fill: parent
            LayoutMirroring.enabled: false
            LayoutMirroring.childrenInherit: true

            SmallBadge {
                anchors.left: parent.left
                anchors.bottom: parent.bottom
                anchors.margins: 12
                text: Strings.current.preview
            }
            Rectangle {
                anchors.right: parent.right
                anchors.bottom: parent.bottom
                anchors.margins: 12
                width: 36
                height: 36
                radius: 18
                color: Qt.rgba(0, 0, 0, 0.58)

                AppIcon {
                    anchors.centerIn: parent
                    icon: "fullscreen"
                    color: "white"
                    size: 18
                }
            }
        }

        MouseArea {
            objectName: "replayPreviewOpen"
            anchors.fill: parent
            cursorShape: Qt.PointingHandCursor
            onClicked: root.openPressed()
        }
    }

    Rectangle {
        anchors.left: box.right
        anchors.leftMargin: 12
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.bottom: parent.bottom
        radius: 14
        color: Qt.rgba(0, 0, 0, 0.22)

        Column {
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.top: parent.top
            anchors.margins: 16
            anchors.rightMargin: 56
            spacing: 6

            Label {
                objectName: "replaySelectedName"
                width: parent.width
                text: root.channelName
                horizontalAlignment: Text.AlignLeft
                textFormat: Text.PlainText
                color: "white"
                font.pixelSize: 24
                font.weight: Font.Black
                elide: Text.ElideRight
            }
            Label {
                objectName: "replaySelectedCategory"
                width: parent.width
                text: root.categoryName
                horizontalAlignment: Text.AlignLeft
                textFormat: Text.PlainText
                color: Qt.rgba(1, 1, 1, 0.7)
                font.pixelSize: 14
                elide: Text.ElideRight
            }
            Label {
                objectName: "replaySelectedProgramme"
                width: parent.width
                visible: root.programmeTitle.length > 0
                text: root.programmeTitle
                horizontalAlignment: Text.AlignLeft
                textFormat: Text.PlainText
                color: "white"
                font.pixelSize: 16
                font.weight: Font.Bold
                wrapMode: Text.Wrap
                maximumLineCount: 2
                elide: Text.ElideRight
            }
            Label {
                objectName: "replaySelectedTime"
                width: parent.width
                visible: root.programmeTitle.length > 0
                text: root.programmeTimeRange
                horizontalAlignment: Text.AlignLeft
                textFormat: Text.PlainText
                color: root.accentColor
                font.pixelSize: 13
            }
        }

        Label {
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            anchors.margins: 16
            text: Strings.current.livePreviewHint
            horizontalAlignment: Text.AlignLeft
            color: root.accentColor
            font.pixelSize: 12
            wrapMode: Text.Wrap
        }

        Rectangle {
            anchors.right: parent.right
            anchors.top: parent.top
            anchors.margins: 12
            width: 34
            height: 34
            radius: 17
            color: Qt.rgba(root.accentColor.r, root.accentColor.g, root.accentColor.b, 0.18)

            AppIcon {
                anchors.centerIn: parent
                icon: "history"
                color: root.accentColor
                size: 18
            }
        }
    }
}
