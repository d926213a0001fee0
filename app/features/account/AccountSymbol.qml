import QtQuick

// The account screen's line symbols, drawn so they need no icon font.
Canvas {
    id: root

    // back, person, check, error, calendar, status, connections, expiry, trial
    property string kind: ""
    property color color: "white"

    implicitWidth: 24
    implicitHeight: 24

    onKindChanged: requestPaint()
    onColorChanged: requestPaint()
    onWidthChanged: requestPaint()
    onHeightChanged: requestPaint()

    onPaint: {
        const ctx = getContext("2d")
        ctx.reset()
        const s = Math.min(width, height)
        if (s <= 0)
            return
        ctx.translate((width - s) / 2, (height - s) / 2)
        ctx.scale(s / 24, s / 24)
        ctx.strokeStyle = root.color
        ctx.fillStyle = root.color
        ctx.lineWidth = 2
        ctx.lineCap = "round"
        ctx.lineJoin = "round"
        ctx.beginPath()
        switch (root.kind) {
        case "back":
            ctx.moveTo(20, 12); ctx.lineTo(4, 12)
            ctx.moveTo(11, 5); ctx.lineTo(4, 12); ctx.lineTo(11, 19)
            ctx.stroke()
            break
        case "person":
            ctx.arc(12, 8, 4.5, 0, 2 * Math.PI)
            ctx.fill()
            ctx.beginPath()
            ctx.moveTo(3, 22)
            ctx.quadraticCurveTo(3, 14, 12, 14)
            ctx.quadraticCurveTo(21, 14, 21, 22)
            ctx.closePath()
            ctx.fill()
            break
        case "check":
            ctx.arc(12, 12, 10, 0, 2 * Math.PI)
            ctx.moveTo(7, 12.5); ctx.lineTo(10.5, 16); ctx.lineTo(17, 8.5)
            ctx.stroke()
            break
        case "error":
            ctx.arc(12, 12, 10, 0, 2 * Math.PI)
            ctx.moveTo(12, 6.5); ctx.lineTo(12, 13.5)
            ctx.moveTo(12, 17.5); ctx.lineTo(12, 17.6)
            ctx.stroke()
            break
        case "calendar":
            ctx.rect(3.5, 5, 17, 15.5)
            ctx.moveTo(3.5, 10); ctx.lineTo(20.5, 10)
            ctx.moveTo(8, 3); ctx.lineTo(8, 7)
            ctx.moveTo(16, 3); ctx.lineTo(16, 7)
            ctx.stroke()
            break
        case "status":
            ctx.arc(12, 12, 10, 0, 2 * Math.PI)
            ctx.moveTo(12, 10.5); ctx.lineTo(12, 17)
            ctx.moveTo(12, 7); ctx.lineTo(12, 7.1)
            ctx.stroke()
            break
        case "connections":
            ctx.rect(2.5, 4.5, 14, 10)
            ctx.moveTo(6, 18.5); ctx.lineTo(13, 18.5)
            ctx.rect(15.5, 9.5, 6, 11)
            ctx.stroke()
            break
        case "expiry":
            ctx.moveTo(6, 3); ctx.lineTo(18, 3)
            ctx.moveTo(6, 21); ctx.lineTo(18, 21)
            ctx.moveTo(7, 3); ctx.lineTo(7, 6); ctx.lineTo(17, 18); ctx.lineTo(17, 21)
            ctx.moveTo(17, 3); ctx.lineTo(17, 6); ctx.lineTo(7, 18); ctx.lineTo(7, 21)
            ctx.stroke()
            break
        case "trial":
            for (let i = 0; i < 10; ++i) {
                const radius = i % 2 === 0 ? 10 : 4.2
                const angle = -Math.PI / 2 + i * Math.PI / 5
                const x = 12 + radius * Math.cos(angle)
                const y = 12.5 + radius * Math.sin(angle)
                if (i === 0)
                    ctx.moveTo(x, y)
                else
                    ctx.lineTo(x, y)
            }
            ctx.closePath()
            ctx.stroke()
            break
        }
    }
}
