import QtQuick
import QtQuick.Shapes

// The line icons of the home screen on a 24-point grid, drawn in `color` at `size` points: "search",
// "sync", "replay", "person", "settings", "home", "live", "movie", "collection", "back".
Item {
    id: root

    property string name: ""
    property real size: 24
    property color color: "white"

    readonly property var paths: ({
        "search": "M10 4 A6 6 0 1 0 10.01 4 M14.5 14.5 L20 20",
        "sync": "M5 12 A7 7 0 0 1 17 7 M17 3 L17 7 L13 7 M19 12 A7 7 0 0 1 7 17 M7 21 L7 17 L11 17",
        "replay": "M5 12 A7 7 0 1 0 7 7 M7 3 L7 7 L11 7 M10.5 9.5 L14.5 12 L10.5 14.5 Z",
        "person": "M12 4 A4 4 0 1 0 12.01 4 M4 20 C4 16 8 14 12 14 C16 14 20 16 20 20",
        "settings": "M12 9 A3 3 0 1 0 12.01 9 M12 2 L12 5 M12 19 L12 22 M2 12 L5 12 M19 12 L22 12 M5 5 L7 7 M17 17 L19 19 M5 19 L7 17 M17 7 L19 5",
        "home": "M3 11 L12 4 L21 11 M6 9 L6 20 L18 20 L18 9",
        "live": "M3 7 L21 7 L21 19 L3 19 Z M8 3 L12 7 L16 3",
        "movie": "M4 5 L20 5 L20 19 L4 19 Z M8 5 L8 19 M16 5 L16 19 M4 9 L8 9 M4 15 L8 15 M16 9 L20 9 M16 15 L20 15",
        "collection": "M7 3 L21 3 L21 17 L7 17 Z M3 7 L3 21 L17 21 M12 7 L17 10 L12 13 Z",
        "back": "M15 5 L8 12 L15 19"
    })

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

            PathSvg {
                path: root.paths[root.name] || ""
            }
        }
    }
}
