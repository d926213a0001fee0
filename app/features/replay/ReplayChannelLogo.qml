import QtQuick
import QtQuick.Controls
import Corvane.Widgets

// A channel's logo through the image cache, or the live-TV mark when it has none or it fails.
Rectangle {
    id: root

    property string url
    property color accentColor: "white"

    width: 34
    height: 24
    radius: 5
    color: Qt.rgba(1, 1, 1, 0.08)

    // Beside the image rather than its fallback: a reused row then shows or hides the mark instead of
    // building it again for every channel that scrolls in.
    AppIcon {
        anchors.fill: logo
        visible: logo.failed
        icon: "television"
        size: 14
        color: root.accentColor
    }

    NetworkImage {
        id: logo

        anchors.fill: parent
        anchors.margins: 2
        url: root.url
    }
}
