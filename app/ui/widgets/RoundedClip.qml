import QtQuick
import Qt5Compat.GraphicalEffects

// Clips its children to a rounded rectangle with smooth edges. The software scene graph draws no
// shader effects, so there the clip stays square.
Item {
    id: root

    property real radius: 0
    default property alias content: clipped.data

    Item {
        id: clipped

        anchors.fill: parent
        clip: true
        layer.enabled: root.radius > 0 && GraphicsInfo.api !== GraphicsInfo.Software
                       && GraphicsInfo.api !== GraphicsInfo.Unknown
        layer.effect: OpacityMask {
            maskSource: mask
        }
    }

    Rectangle {
        id: mask

        anchors.fill: parent
        radius: root.radius
        antialiasing: true
        visible: false
    }
}
