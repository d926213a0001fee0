import QtQuick

// An episode thumbnail, 96 x 54 with rounded corners: the primary image, else the fallback image,
// else a picture symbol. Images cover the box.
Rectangle {
    id: root

    property string primaryUrl: ""
    property string fallbackUrl: ""

    // The fallback is only worth a load when it differs from the primary.
    readonly property bool hasDistinctFallback: fallbackUrl !== "" && fallbackUrl !== primaryUrl

    implicitWidth: 96
    implicitHeight: 54
    radius: 8
    color: Qt.rgba(1, 1, 1, 0.06)
    Accessible.role: Accessible.Graphic

    Component {
        id: placeholderIcon

        Item {
            objectName: "artworkPlaceholder"

            ImageIcon {
                anchors.centerIn: parent
                size: 28
                color: Qt.rgba(1, 1, 1, 0.38)
            }
        }
    }

    Component {
        id: fallbackImage

        NetworkImage {
            objectName: "fallbackImage"
            url: root.fallbackUrl
            fillMode: Image.PreserveAspectCrop
            placeholder: placeholderIcon
            fallback: placeholderIcon
        }
    }

    RoundedClip {
        anchors.fill: parent
        radius: root.radius

        // An empty primary shows the fallback at once.
        NetworkImage {
            objectName: "primaryImage"
            anchors.fill: parent
            url: root.primaryUrl
            fillMode: Image.PreserveAspectCrop
            placeholder: placeholderIcon
            fallback: root.hasDistinctFallback ? fallbackImage : placeholderIcon
        }
    }
}
