import QtQuick
import Corvane.Widgets

// The branded backdrop behind a whole catalogue screen: the brand colour under a darkening vertical
// gradient and a soft radial glow, the provider's logo faintly in the middle, then the content.
Item {
    id: root

    property color brandColor: "black"
    property string logoUrl: ""
    default property alias content: contentLayer.data

    function brand(opacity) {
        return Qt.rgba(brandColor.r, brandColor.g, brandColor.b, opacity)
    }

    BackdropPainter {
        objectName: "catalogBackdrop"
        anchors.fill: parent
        baseColor: root.brandColor
        stops: [
            { position: 0.0, color: root.brand(0.18) },
            { position: 0.45, color: root.brand(0.55) },
            { position: 1.0, color: Qt.rgba(0, 0, 0, 0.92) }
        ]
        glowColor: root.brand(0.34)
    }

    // A logo that fails to load leaves no trace: no placeholder, no fallback.
    Loader {
        objectName: "logoLayer"
        anchors.centerIn: parent
        active: root.logoUrl !== ""
        enabled: false

        sourceComponent: NetworkImage {
            width: 520
            height: 520
            url: root.logoUrl
            fillMode: Image.PreserveAspectFit
            opacity: 0.08
        }
    }

    Item {
        id: contentLayer

        anchors.fill: parent
    }
}
