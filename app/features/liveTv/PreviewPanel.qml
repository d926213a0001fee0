import QtQuick
import QtQuick.Controls
import Corvane.Core
import Corvane.Player
import Corvane.Widgets

// The selected channel's preview in a rounded 16:9 box and its card with the heart button.
Item {
    id: root

    property bool hasSelection: false
    property string channelName: ""
    property string categoryName: ""
    property bool favourite: false
    property color accentColor: "white"
    property var player: null

    signal openPressed()
    signal favouritePressed()

    Rectangle {
        id: box

        objectName: "livePreviewBox"
        anchors.left: parent.left
        anchors.top: parent.top
        anchors.bottom: parent.bottom
        width: height * 16 / 9
        radius: 12
        color: "black"
        border.width: 1
        border.color: Qt.rgba(1, 1, 1, 0.08)
        clip: true

        PlayerVideo {
            objectName: "livePreviewVideo"
            anchors.fill: parent
            anchors.margins: 1
            visible: root.hasSelection
            player: root.player
        }

        AppIcon {
            anchors.centerIn: parent
            visible: !root.hasSelection
            icon: "television"
            size: 58
            color: root.accentColor
        }

        // The badge and the circle keep their corners in right-to-left layout.
        Item {
            anchors.fill: parent
            visible: root.hasSelection
            LayoutMirroring.enabled: false
            LayoutMirroring.childrenInherit: true

            Label {
                anchors.left: parent.left
                anchors.bottom: parent.bottom
                anchors.margins: 12
                leftPadding: 10
                rightPadding: 10
                topPadding: 6
                bottomPadding: 6
                text: Strings.current.preview
                color: "white"
                font.pixelSize: 12
                font.weight: Font.Black
                background: Rectangle {
                    radius: 8
                    color: Qt.rgba(0, 0, 0, 0.55)
                }
            }
            Rectangle {
                anchors.right: parent.right
                anchors.bottom: parent.bottom
                anchors.margins: 12
                width: 36
                height: 36
                radius: 18
                color: Qt.rgba(0, 0, 0, 0.55)
                border.width: 1
                border.color: Qt.rgba(1, 1, 1, 0.16)

                AppIcon {
                    anchors.centerIn: parent
                    icon: "fullscreen"
                    color: "white"
                    size: 18
                }
            }
        }

        MouseArea {
            anchors.fill: parent
            enabled: root.hasSelection
            onClicked: root.openPressed()
        }
    }

    Rectangle {
        anchors.left: box.right
        anchors.leftMargin: 12
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.bottom: parent.bottom
        radius: 12
        color: Qt.rgba(1, 1, 1, 0.08)
        border.width: 1
        border.color: Qt.rgba(1, 1, 1, 0.08)

        Item {
            anchors.fill: parent
            anchors.margins: 18

            Label {
                id: channelName

                objectName: "livePreviewName"
                anchors.left: parent.left
                anchors.right: parent.right
                text: root.hasSelection ? root.channelName : Strings.current.selectAChannel
                horizontalAlignment: Text.AlignLeft
                textFormat: Text.PlainText
                color: "white"
                font.pixelSize: 24
                font.weight: Font.Black
                elide: Text.ElideRight
            }

            Item {
                id: categoryLine

                anchors.top: channelName.bottom
                anchors.topMargin: 10
                anchors.left: parent.left
                anchors.right: parent.right
                height: 46

                Label {
                    anchors.left: parent.left
                    anchors.right: heart.left
                    anchors.rightMargin: 12
                    anchors.verticalCenter: parent.verticalCenter
                    text: root.categoryName !== "" ? root.categoryName : Strings.current.noCategory
                    horizontalAlignment: Text.AlignLeft
                    textFormat: Text.PlainText
                    color: Qt.rgba(1, 1, 1, 0.54)
                    font.pixelSize: 15
                    font.bold: true
                    elide: Text.ElideRight
                }

                Rectangle {
                    id: heart

                    objectName: "liveHeartButton"
                    anchors.right: parent.right
                    width: 46
                    height: 46
                    radius: 23
                    readonly property bool on: root.favourite
                    color: on ? root.accentColor : Qt.rgba(1, 1, 1, 0.10)
                    border.width: 1
                    border.color: on ? root.accentColor : Qt.rgba(1, 1, 1, 0.12)

                    AppIcon {
                        anchors.centerIn: parent
                        icon: heart.on ? "heart" : "heart-outline"
                        size: 24
                        color: heart.on ? "black" : "white"
                    }
                    MouseArea {
                        anchors.fill: parent
                        enabled: root.hasSelection
                        onClicked: root.favouritePressed()
                    }
                }
            }

            Label {
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.bottom: parent.bottom
                text: Strings.current.livePreviewHint
                horizontalAlignment: Text.AlignLeft
                color: root.accentColor
                font.pixelSize: 13
                font.weight: Font.DemiBold
                wrapMode: Text.WordWrap
            }
        }
    }
}
