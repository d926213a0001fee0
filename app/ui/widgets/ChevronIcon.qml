import QtQuick
import QtQuick.Shapes

// A chevron pointing left or right, drawn in `color` at `size` points. It never mirrors: a left chevron
// points left in every layout.
Item {
    id: root

    property bool pointsLeft: true
    property real size: 24
    property color color: "white"

    implicitWidth: size
    implicitHeight: size
    // The hardware scene graph draws shapes without smoothing; a multisampled layer smooths them.
    layer.enabled: GraphicsInfo.api !== GraphicsInfo.Software && GraphicsInfo.api !== GraphicsInfo.Unknown
    layer.samples: 4

    Shape {
        width: 24
        height: 24
        transform: Scale {
            xScale: root.width / 24
            yScale: root.height / 24
        }

        ShapePath {
            strokeColor: root.color
            strokeWidth: 2
            fillColor: "transparent"
            capStyle: ShapePath.RoundCap
            joinStyle: ShapePath.RoundJoin
            startX: root.pointsLeft ? 15 : 9; startY: 6.5
            PathLine { x: root.pointsLeft ? 9.5 : 14.5; y: 12 }
            PathLine { x: root.pointsLeft ? 15 : 9; y: 17.5 }
        }
    }
}
