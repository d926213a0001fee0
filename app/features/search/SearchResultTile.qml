import QtQuick
import QtQuick.Layouts
import Corvane.Core
import Corvane.Widgets

// One result card: the picture (or the kind's symbol on the accent tint) with the badge, the favourite
// heart and the watched pill over it, then the name and the subtitle. A press anywhere opens the item.
Rectangle {
    id: root

    property string kind: "live"
    property string imageUrl: ""
    property string title: ""
    property string subtitle: ""
    property string badge: ""
    property bool favourite: false
    property bool watched: false
    property color accentColor: "white"

    signal pressed()

    radius: 16
    color: Qt.rgba(1, 1, 1, 0.08)
    border.width: 1
    border.color: Qt.rgba(1, 1, 1, 0.10)

    RoundedClip {
        anchors.fill: parent
        radius: root.radius

        ColumnLayout {
            anchors.fill: parent
            spacing: 0

            Item {
                Layout.fillWidth: true
                Layout.fillHeight: true

                Component {
                    id: posterFallback

                    SearchPosterFallback {
                        symbol: root.kind === "live" ? "television" : root.kind === "movie" ? "play" : "filmstrip"
                        accentColor: root.accentColor
                    }
                }

                NetworkImage {
                    anchors.fill: parent
                    url: root.imageUrl
                    fillMode: Image.PreserveAspectCrop
                    fallback: posterFallback
                }
                Rectangle {
                    anchors.fill: parent
                    gradient: Gradient {
                        GradientStop { position: 0.0; color: Qt.rgba(0, 0, 0, 0.12) }
                        GradientStop { position: 0.5; color: "transparent" }
                        GradientStop { position: 1.0; color: Qt.rgba(0, 0, 0, 0.78) }
                    }
                }
                SearchSmallBadge {
                    x: 8
                    y: 8
                    text: root.badge
                    accentColor: root.accentColor
                }
                Rectangle {
                    objectName: "favouriteMark"
                    visible: root.favourite
                    anchors.right: parent.right
                    anchors.top: parent.top
                    anchors.margins: 8
                    width: 32
                    height: 32
                    radius: 16
                    color: root.accentColor
                    AppIcon {
                        anchors.centerIn: parent
                        icon: "heart"
                        color: "black"
                        size: 16
                    }
                }
                Rectangle {
                    objectName: "watchedMark"
                    visible: root.watched
                    anchors.left: parent.left
                    anchors.bottom: parent.bottom
                    anchors.margins: 8
                    width: watchedText.implicitWidth + 16
                    height: 24
                    radius: 12
                    color: Qt.rgba(0, 0, 0, 0.62)
                    Row {
                        id: watchedText

                        anchors.centerIn: parent
                        spacing: 4
                        AppIcon { icon: "eye"; size: 13; color: "white"; anchors.verticalCenter: parent.verticalCenter }
                        Text {
                            text: Strings.current.watched
                            color: "white"
                            font.pixelSize: 11
                        }
                    }
                }
            }

            Text {
                Layout.fillWidth: true
                Layout.leftMargin: 10
                Layout.rightMargin: 10
                Layout.topMargin: 8
                text: root.title
                horizontalAlignment: Text.AlignLeft
                textFormat: Text.PlainText
                color: "white"
                font.bold: true
                font.pixelSize: 14
                wrapMode: Text.Wrap
                maximumLineCount: 2
                elide: Text.ElideRight
            }
            Text {
                Layout.fillWidth: true
                Layout.leftMargin: 10
                Layout.rightMargin: 10
                Layout.topMargin: 6
                Layout.bottomMargin: 10
                text: root.subtitle
                horizontalAlignment: Text.AlignLeft
                textFormat: Text.PlainText
                color: Qt.rgba(1, 1, 1, 0.6)
                font.pixelSize: 12
                maximumLineCount: 1
                elide: Text.ElideRight
            }
        }
    }

    MouseArea {
        anchors.fill: parent
        cursorShape: Qt.PointingHandCursor
        onClicked: root.pressed()
    }
}
