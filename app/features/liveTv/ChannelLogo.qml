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

    Component {
        id: fallbackLogo

        Rectangle {
            radius: 8
            color: Qt.rgba(root.accentColor.r, root.accentColor.g, root.accentColor.b, 0.14)

            AppIcon {
                anchors.centerIn: parent
                icon: "television"
                size: 20
                color: root.accentColor
            }
        }
    }

    RoundedClip {
        anchors.fill: parent
        radius: 8

        NetworkImage {
            anchors.fill: parent
            url: root.url
            fallback: fallbackLogo
        }
    }
}
