import QtQuick

// Clips its children to a rounded rectangle with smooth edges. The software scene graph draws no
// shader effects, so there the clip stays square.
Item {
    id: root

    property real radius: 0
    default property alias content: clipped.data
    // The mask's shape; the effect reads it through its parent, this item.
    readonly property Item clipMask: mask
    // Hidden clips (a pop-up's panel before it opens) wait too.
    readonly property bool masked: radius > 0 && visible && GraphicsInfo.api !== GraphicsInfo.Software
                                   && GraphicsInfo.api !== GraphicsInfo.Unknown

    Item {
        id: clipped

        anchors.fill: parent
        clip: true
        layer.enabled: root.masked
        // Made only where it is drawn: its effects module links the run-time shader compiler, which a
        // software scene graph never uses and the first frame should not wait for.
        layer.effect: root.masked ? Qt.createComponent("RoundedClipMask.qml", Component.PreferSynchronous, root)
                                  : null
    }

    Rectangle {
        id: mask

        anchors.fill: parent
        radius: root.radius
        antialiasing: true
        visible: false
    }
}
