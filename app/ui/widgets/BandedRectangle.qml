import QtQuick
import QtQuick.Window

// A rectangle (colour or gradient, radius, border) that draws itself as horizontal bands.
// Without a GPU, Qt's painter splits any see-through fill taller than about 96 device rows across its
// thread pool and waits for it; on a busy machine that wait is most of a scrolled frame. Each band
// paints the same whole rectangle through its own clip, so together they draw exactly one rectangle,
// and no single fill reaches that height. Children go above the bands, as on a Rectangle.
Item {
    id: root

    property color color: "white"
    property Gradient gradient: null
    property real radius: 0
    property color borderColor: "transparent"
    property real borderWidth: 0
    default property alias content: contentLayer.data

    // In points; the rows the painter counts are device pixels.
    readonly property int bandHeight: Math.max(8, Math.floor(88 / Math.max(1, Screen.devicePixelRatio)))

    Repeater {
        model: root.height > 0 ? Math.ceil(root.height / root.bandHeight) : 0

        Item {
            required property int index
            readonly property bool first: index === 0
            readonly property bool last: (index + 1) * root.bandHeight >= root.height

            // The outer bands reach a little past the rectangle, so rounding its fractional edges
            // never cuts off a row; inner boundaries are whole points apart, so bands never overlap.
            y: first ? -2 : index * root.bandHeight
            width: root.width
            height: (last ? root.height + 2 : (index + 1) * root.bandHeight) - y
            clip: true

            Rectangle {
                y: -parent.y
                width: root.width
                height: root.height
                color: root.color
                gradient: root.gradient
                radius: root.radius
                border.color: root.borderColor
                border.width: root.borderWidth
            }
        }
    }

    Item {
        id: contentLayer

        anchors.fill: parent
    }
}
