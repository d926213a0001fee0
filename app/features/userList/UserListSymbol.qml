import QtQuick

// The saved playlists screen's line symbols, drawn so they need no icon font.
Canvas {
    id: root

    // back, plus, person, people, home, download
    property string kind: ""
    property color color: "white"

    implicitWidth: 24
    implicitHeight: 24

    onKindChanged: requestPaint()
    onColorChanged: requestPaint()
    onWidthChanged: requestPaint()
    onHeightChanged: requestPaint()

    function person(ctx, x, y, size) {
        ctx.beginPath()
        ctx.arc(x, y - size * 0.22, size * 0.2, 0, 2 * Math.PI)
        ctx.fill()
        ctx.beginPath()
        ctx.moveTo(x - size * 0.4, y + size * 0.45)
        ctx.quadraticCurveTo(x - size * 0.4, y + size * 0.08, x, y + size * 0.08)
        ctx.quadraticCurveTo(x + size * 0.4, y + size * 0.08, x + size * 0.4, y + size * 0.45)
        ctx.closePath()
        ctx.fill()
    }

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
        case "plus":
            ctx.moveTo(12, 5); ctx.lineTo(12, 19)
            ctx.moveTo(5, 12); ctx.lineTo(19, 12)
            ctx.stroke()
            break
        case "person":
            person(ctx, 12, 12, 20)
            break
        case "people":
            ctx.globalAlpha = 0.6
            person(ctx, 16, 11, 14)
            ctx.globalAlpha = 1
            person(ctx, 9, 13, 16)
            break
        case "home":
            ctx.moveTo(3, 11); ctx.lineTo(12, 3.5); ctx.lineTo(21, 11)
            ctx.moveTo(5.5, 9.5); ctx.lineTo(5.5, 20); ctx.lineTo(18.5, 20); ctx.lineTo(18.5, 9.5)
            ctx.moveTo(10, 20); ctx.lineTo(10, 14); ctx.lineTo(14, 14); ctx.lineTo(14, 20)
            ctx.stroke()
            break
        case "download":
            ctx.moveTo(12, 4); ctx.lineTo(12, 15)
            ctx.moveTo(7, 10.5); ctx.lineTo(12, 15.5); ctx.lineTo(17, 10.5)
            ctx.moveTo(5, 20); ctx.lineTo(19, 20)
            ctx.stroke()
            break
        }
    }
}
