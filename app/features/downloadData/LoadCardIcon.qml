import QtQuick

// A card's symbol in one colour: a television (live), a stack of frames (movies), a film frame (series).
Canvas {
    id: icon

    property string kind: "live"
    property color color: "#FF8E8E8E"

    onColorChanged: requestPaint()
    onKindChanged: requestPaint()
    onWidthChanged: requestPaint()
    onHeightChanged: requestPaint()

    onPaint: {
        const ctx = getContext("2d")
        const w = width
        const h = height
        ctx.reset()
        ctx.strokeStyle = icon.color
        ctx.fillStyle = icon.color
        ctx.lineWidth = Math.max(1.5, w * 0.08)
        ctx.lineJoin = "round"
        ctx.lineCap = "round"
        if (kind === "live") {
            ctx.strokeRect(w * 0.08, h * 0.28, w * 0.84, h * 0.56)
            ctx.beginPath()
            ctx.moveTo(w * 0.34, h * 0.08)
            ctx.lineTo(w * 0.5, h * 0.26)
            ctx.lineTo(w * 0.66, h * 0.08)
            ctx.moveTo(w * 0.3, h * 0.94)
            ctx.lineTo(w * 0.7, h * 0.94)
            ctx.stroke()
        } else if (kind === "movies") {
            ctx.strokeRect(w * 0.26, h * 0.08, w * 0.66, h * 0.56)
            ctx.fillRect(w * 0.08, h * 0.3, w * 0.66, h * 0.62)
            ctx.globalCompositeOperation = "destination-out"
            ctx.beginPath()
            ctx.moveTo(w * 0.32, h * 0.46)
            ctx.lineTo(w * 0.54, h * 0.61)
            ctx.lineTo(w * 0.32, h * 0.76)
            ctx.closePath()
            ctx.fill()
            ctx.globalCompositeOperation = "source-over"
        } else {
            ctx.strokeRect(w * 0.14, h * 0.1, w * 0.72, h * 0.8)
            const hole = w * 0.1
            for (let i = 0; i < 4; ++i) {
                const y = h * (0.18 + i * 0.18)
                ctx.fillRect(w * 0.2, y, hole, hole)
                ctx.fillRect(w * 0.7, y, hole, hole)
            }
            ctx.beginPath()
            ctx.moveTo(w * 0.38, h * 0.1)
            ctx.lineTo(w * 0.38, h * 0.9)
            ctx.moveTo(w * 0.62, h * 0.1)
            ctx.lineTo(w * 0.62, h * 0.9)
            ctx.stroke()
        }
    }
}
