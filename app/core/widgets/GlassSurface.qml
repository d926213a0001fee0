import QtQuick

// A rounded translucent panel.
Rectangle {
    id: root

    property real cornerRadius: 12
    property color fillColor: "transparent"
    property bool hasFill: false
    property bool selected: false
    property color accentColor: "#FF6D0B07"
    default property alias content: holder.data

    radius: cornerRadius
    antialiasing: true
    clip: true
    color: hasFill ? fillColor : selected ? Qt.rgba(accentColor.r, accentColor.g, accentColor.b, 0.28)
                                          : Qt.rgba(1, 1, 1, 0.08)
    border.width: 1
    border.color: selected ? Qt.rgba(accentColor.r, accentColor.g, accentColor.b, 0.75) : Qt.rgba(1, 1, 1, 0.10)

    Item {
        id: holder

        anchors.fill: parent
    }
}
