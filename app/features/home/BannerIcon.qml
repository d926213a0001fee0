import QtQuick

// The saved home banner's icon, drawn: an outlined lock while blocked, a crossed-out Wi-Fi sign while
// offline.
Canvas {
    id: icon

    property bool blocked: false
    property color color: "white"

    implicitWidth: 24
    implicitHeight: 24

    onBlockedChanged: requestPaint()
    onColorChanged: requestPaint()

    onPaint: {
        const context = getContext("2d")
        context.reset()
        const scale = Math.min(width, height) / 24
        context.scale(scale, scale)
        context.strokeStyle = icon.color
        context.fillStyle = icon.color
        context.lineWidth = 2
        context.lineCap = "round"
        context.lineJoin = "round"
        if (icon.blocked) {
            context.beginPath()
            context.roundedRect(5, 11, 14, 10, 2, 2)
            context.stroke()
            context.beginPath()
            context.moveTo(8, 11)
            context.lineTo(8, 8)
            context.arc(12, 8, 4, Math.PI, 0, false)
            context.lineTo(16, 11)
            context.stroke()
        } else {
            for (const radius of [5, 10, 15]) {
                context.beginPath()
                context.arc(12, 20, radius, 1.25 * Math.PI, 1.75 * Math.PI, false)
                context.stroke()
            }
            context.beginPath()
            context.arc(12, 20, 1.5, 0, 2 * Math.PI, false)
            context.fill()
            context.beginPath()
            context.moveTo(3, 3)
            context.lineTo(21, 21)
            context.stroke()
        }
    }
}
