import QtQuick
import Corvane.Widgets

// One icon of the shipped icon set by name ("heart", "chevron-left", ...), drawn in `color` inside a
// `size`-point square. A glyph stays inside its item, so nothing is left behind when it scrolls.
Item {
    id: root

    property string icon: ""
    property real size: 24
    property color color: "white"

    implicitWidth: size
    implicitHeight: size

    Text {
        anchors.fill: parent
        text: IconSet.glyph(root.icon)
        textFormat: Text.PlainText
        font.family: IconSet.family
        // Never larger than the item, so the glyph stays inside it.
        font.pixelSize: Math.max(1, Math.min(root.size, root.width, root.height))
        color: root.color
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
    }
}
