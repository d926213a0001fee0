import QtQuick
import QtQuick.Shapes

// A picture symbol (a frame with a sun and a mountain), drawn in `color` at `size` points.
Item {
    id: root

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
            joinStyle: ShapePath.RoundJoin
            startX: 5; startY: 4
            PathLine { x: 19; y: 4 }
            PathArc { x: 20; y: 5; radiusX: 1; radiusY: 1 }
            PathLine { x: 20; y: 19 }
            PathArc { x: 19; y: 20; radiusX: 1; radiusY: 1 }
            PathLine { x: 5; y: 20 }
            PathArc { x: 4; y: 19; radiusX: 1; radiusY: 1 }
            PathLine { x: 4; y: 5 }
            PathArc { x: 5; y: 4; radiusX: 1; radiusY: 1 }
        }
        ShapePath {
            strokeColor: "transparent"
            strokeWidth: 0
            fillColor: root.color
            startX: 6; startY: 18
            PathLine { x: 10; y: 12 }
            PathLine { x: 13; y: 15.5 }
            PathLine { x: 15; y: 13 }
            PathLine { x: 18; y: 18 }
            PathLine { x: 6; y: 18 }
        }
        ShapePath {
            strokeColor: "transparent"
            strokeWidth: 0
            fillColor: root.color
            startX: 17; startY: 8.5
            PathArc { x: 14; y: 8.5; radiusX: 1.5; radiusY: 1.5 }
            PathArc { x: 17; y: 8.5; radiusX: 1.5; radiusY: 1.5 }
        }
    }
}
