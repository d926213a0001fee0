import QtQuick
import QtQuick.Shapes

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

    Rectangle {
        anchors.fill: parent
        color: root.brandColor
    }

    Rectangle {
        anchors.fill: parent
        gradient: Gradient {
            GradientStop { position: 0.0; color: root.brand(0.18) }
            GradientStop { position: 0.45; color: root.brand(0.55) }
            GradientStop { position: 1.0; color: Qt.rgba(0, 0, 0, 0.92) }
        }
    }

    Shape {
        anchors.fill: parent

        ShapePath {
            strokeColor: "transparent"
            strokeWidth: 0
            fillGradient: RadialGradient {
                centerX: root.width / 2
                centerY: root.height / 2
                centerRadius: 0.92 * Math.min(root.width, root.height)
                focalX: centerX
                focalY: centerY
                GradientStop { position: 0.0; color: root.brand(0.34) }
                GradientStop { position: 1.0; color: root.brand(0) }
            }
            startX: 0
            startY: 0
            PathLine { x: root.width; y: 0 }
            PathLine { x: root.width; y: root.height }
            PathLine { x: 0; y: root.height }
            PathLine { x: 0; y: 0 }
        }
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
