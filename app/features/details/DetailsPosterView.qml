import QtQuick
import QtQuick.Controls
import Corvane.Widgets

// The poster frame of a details page: the image at 0.67 width to height, or the accent-coloured
// fallback while the address is empty or the image fails.
Rectangle {
    id: root

    property string imageUrl
    property color accent
    property string fallbackIcon: "filmstrip"

    objectName: "details-poster"
    height: width / 0.67
    radius: 26
    color: Qt.rgba(1, 1, 1, 0.06)
    border.color: Qt.rgba(1, 1, 1, 0.12)

    RoundedClip {
        anchors.fill: parent
        radius: root.radius

        Rectangle {
            anchors.fill: parent
            visible: root.imageUrl === "" || image.failed
            color: Qt.rgba(root.accent.r, root.accent.g, root.accent.b, 0.16)
            AppIcon {
                anchors.centerIn: parent
                icon: root.fallbackIcon
                color: root.accent
                size: 70
            }
        }
        NetworkImage {
            id: image
            anchors.fill: parent
            visible: root.imageUrl !== ""
            url: root.imageUrl
            fillMode: Image.PreserveAspectCrop
        }
    }
}
