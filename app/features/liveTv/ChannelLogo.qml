import QtQuick
import QtQuick.Controls
import Corvane.Widgets

// A channel's logo through the image cache, or the live-TV mark when it has none or it fails.
Item {
    id: root

    property string url
    property color accentColor: "white"

    implicitWidth: 34
    implicitHeight: 34

    // Beside the image rather than its fallback: a reused row then shows or hides the mark instead of
    // building it again for every channel that scrolls in.
    Rectangle {
        anchors.fill: parent
        visible: logo.failed
        radius: 8
        color: Qt.rgba(root.accentColor.r, root.accentColor.g, root.accentColor.b, 0.14)

        AppIcon {
            anchors.centerIn: parent
            icon: "television"
            size: 20
            color: root.accentColor
        }
    }

    RoundedClip {
        anchors.fill: parent
        radius: 8

        NetworkImage {
            id: logo

            anchors.fill: parent
            url: root.url
        }
    }
}
