import QtQuick

// A rounded translucent panel with a 1-point border; its content is clipped to the rounded shape.
// Changes of shape and colour animate over 200 ms.
Rectangle {
    id: root

    property real cornerRadius: 12
    property color fillColor: "transparent"
    property bool hasFill: false
    property bool selected: false
    property color accentColor: "#FF6D0B07"
    default property alias content: inner.content

    radius: cornerRadius
    antialiasing: true
    color: hasFill ? fillColor : selected ? Qt.rgba(accentColor.r, accentColor.g, accentColor.b, 0.28)
                                          : Qt.rgba(1, 1, 1, 0.08)
    border.width: 1
    border.color: selected ? Qt.rgba(accentColor.r, accentColor.g, accentColor.b, 0.75) : Qt.rgba(1, 1, 1, 0.10)

    Behavior on radius {
        NumberAnimation { duration: 200 }
    }
    Behavior on color {
        ColorAnimation { duration: 200 }
    }
    Behavior on border.color {
        ColorAnimation { duration: 200 }
    }

    // Inside the border, as a decorated box lays out its child.
    RoundedClip {
        id: inner

        anchors.fill: parent
        anchors.margins: root.border.width
        radius: Math.max(0, root.radius - root.border.width)
    }
}
