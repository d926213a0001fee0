import QtQuick
import Corvane.Widgets

// The mark of the last relative seek: a round bubble left of centre for backward, right for forward,
// replaced with a fresh animation for every new serial. Takes no input.
Item {
    id: overlay

    property int serial: 0
    property int seconds: 0 // 0: nothing shown

    anchors.fill: parent
    enabled: false

    // The serial and the seconds change together, in either order: pop in once both are set.
    function popIn() {
        if (seconds === 0)
            return
        fadeOut.stop()
        pop.restart()
    }
    onSerialChanged: Qt.callLater(overlay.popIn)

    Rectangle {
        id: bubble
        objectName: "seekFeedbackBubble"
        visible: overlay.seconds !== 0 || fadeOut.running
        width: 104
        height: 104
        radius: 52
        color: "#AD000000"
        border.color: "#3DFFFFFF"
        border.width: 1
        x: overlay.width / 2 + (overlay.seconds < 0 ? -0.48 : 0.48) * overlay.width / 2 - width / 2
        y: (overlay.height - height) / 2

        Column {
            anchors.centerIn: parent
            AppIcon {
                anchors.horizontalCenter: parent.horizontalCenter
                icon: overlay.seconds < 0 ? "rewind" : "fast-forward"
                color: "white"
                size: 42
            }
            Text {
                anchors.horizontalCenter: parent.horizontalCenter
                text: overlay.seconds < 0 ? "-10" : "+10"
                color: "white"
                font.pixelSize: 16
                font.bold: true
            }
        }
    }

    ParallelAnimation {
        id: pop
        NumberAnimation { target: bubble; property: "opacity"; from: 0; to: 1; duration: 180 }
        NumberAnimation { target: bubble; property: "scale"; from: 0.82; to: 1; duration: 180; easing.type: Easing.OutBack }
    }
    NumberAnimation {
        id: fadeOut
        target: bubble
        property: "opacity"
        to: 0
        duration: 240
    }
    onSecondsChanged: {
        if (seconds === 0)
            fadeOut.restart()
        else
            Qt.callLater(overlay.popIn)
    }
}
