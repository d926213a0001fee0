import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Corvane.Core
import Corvane.Widgets

// One saved playlist: avatar, names and what a tap would do (home for the selected one, download for
// the others, a spinner while switching to it).
Item {
    id: root

    property string title: ""
    property string username: ""
    property string serverName: ""
    property string serverIcon: ""
    property bool selected: false
    property bool switching: false
    property color accentColor: "#FF6D0B07"

    signal clicked()

    implicitWidth: 360
    implicitHeight: 168

    // The selected card's glow: soft accent rings just outside its edge.
    Repeater {
        model: 3

        Rectangle {
            required property int index

            anchors.fill: parent
            anchors.margins: -(index + 1) * 3
            radius: 18 + (index + 1) * 3
            color: "transparent"
            border.width: 3
            border.color: root.accentColor
            opacity: root.selected ? 0.22 - index * 0.07 : 0

            Behavior on opacity {
                NumberAnimation { duration: 180 }
            }
        }
    }

    GlassSurface {
        id: surface

        anchors.fill: parent
        cornerRadius: 18
        selected: root.selected
        accentColor: root.accentColor
        border.width: root.selected ? 2 : 1

        Behavior on color {
            ColorAnimation { duration: 180 }
        }
        Behavior on border.color {
            ColorAnimation { duration: 180 }
        }

        RowLayout {
            anchors.fill: parent
            anchors.margins: 18
            spacing: 16

            ServerAvatar {
                Layout.alignment: Qt.AlignVCenter
                url: root.serverIcon
                accentColor: root.accentColor
            }

            ColumnLayout {
                Layout.fillWidth: true
                Layout.alignment: Qt.AlignVCenter
                spacing: 6

                // On a line of its own: beside the name it left the name a few letters on narrow cards.
                Rectangle {
                    objectName: "userCardCurrentBadge"
                    visible: root.selected
                    implicitWidth: badge.implicitWidth + 16
                    implicitHeight: badge.implicitHeight + 6
                    radius: height / 2
                    color: Qt.rgba(root.accentColor.r, root.accentColor.g, root.accentColor.b, 0.25)
                    border.width: 1
                    border.color: root.accentColor

                    Label {
                        id: badge

                        anchors.centerIn: parent
                        text: Strings.current.current
                        color: "white"
                        font.pixelSize: 11
                        font.bold: true
                    }
                }

                Label {
                    objectName: "userCardTitle"
                    Layout.fillWidth: true
                    text: root.title
                    horizontalAlignment: Text.AlignLeft
                    textFormat: Text.PlainText
                    color: "white"
                    font.pixelSize: 18
                    font.bold: true
                    elide: Text.ElideRight
                    maximumLineCount: 1
                }

                Label {
                    Layout.fillWidth: true
                    text: root.username
                    horizontalAlignment: Text.AlignLeft
                    textFormat: Text.PlainText
                    color: Qt.rgba(1, 1, 1, 0.8)
                    font.pixelSize: 14
                    elide: Text.ElideRight
                    maximumLineCount: 1
                }

                Label {
                    Layout.fillWidth: true
                    text: root.serverName
                    horizontalAlignment: Text.AlignLeft
                    textFormat: Text.PlainText
                    color: Qt.rgba(1, 1, 1, 0.55)
                    font.pixelSize: 13
                    elide: Text.ElideRight
                    maximumLineCount: 1
                }
            }

            Item {
                Layout.preferredWidth: 32
                Layout.preferredHeight: 32
                Layout.alignment: Qt.AlignVCenter

                BusyIndicator {
                    anchors.fill: parent
                    visible: root.switching
                    running: root.switching
                    Material.accent: root.accentColor
                }

                UserListSymbol {
                    anchors.fill: parent
                    visible: !root.switching
                    kind: root.selected ? "home" : "download"
                    color: root.selected ? root.accentColor : Qt.rgba(1, 1, 1, 0.7)
                }
            }
        }
    }

    MouseArea {
        anchors.fill: parent
        cursorShape: Qt.PointingHandCursor
        onClicked: root.clicked()
    }
}
