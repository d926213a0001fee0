import QtQuick
import QtQuick.Controls

// The frame every player sheet shares: a modal bottom sheet (0xFF151515, drag handle) with a title, at
// most 620 wide and 86 % of the window high, scrolling when its content does not fit. `finish(result)`
// closes it with a result; dismissing it (Escape, a tap outside, dragging it down) gives none.
Popup {
    id: sheet

    property string title
    property real maxHeightRatio: 0.86
    // False: the content is cut at the height limit and never scrolls.
    property bool scrolls: true
    property bool scrollBarAlwaysOn: false
    default property alias content: column.data
    property var result: undefined
    property bool finished: false

    // Emitted once when the sheet has closed: the chosen value, or undefined.
    signal done(var result)

    function finish(value) {
        sheet.result = value
        sheet.close()
    }

    parent: Overlay.overlay
    modal: true
    // Dims the page darker; the dark theme's own dim is a light grey.
    Overlay.modal: Rectangle { color: "#99000000" }
    focus: true
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
    width: Math.min(620, parent ? parent.width : 620)
    x: parent ? (parent.width - width) / 2 : 0
    y: parent ? parent.height - height : 0
    height: Math.min(flick.contentHeight + topPadding + bottomPadding,
                     (parent ? parent.height : 600) * sheet.maxHeightRatio)
    padding: 20
    topPadding: 28

    background: Rectangle {
        color: "#151515"
        radius: 18
        Rectangle {
            anchors.horizontalCenter: parent.horizontalCenter
            anchors.top: parent.top
            anchors.topMargin: 10
            width: 40
            height: 4
            radius: 2
            color: "#55FFFFFF"
        }
        DragHandler {
            target: null
            yAxis.enabled: true
            xAxis.enabled: false
            onActiveChanged: if (!active && translation.y > 60) sheet.close()
        }
    }

    onClosed: {
        if (finished)
            return
        finished = true
        done(result)
    }

    Flickable {
        id: flick
        anchors.fill: parent
        contentHeight: column.implicitHeight
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        interactive: sheet.scrolls
        ScrollBar.vertical: ScrollBar {
            visible: sheet.scrolls
            policy: sheet.scrollBarAlwaysOn ? ScrollBar.AlwaysOn : ScrollBar.AsNeeded
        }

        Column {
            id: column
            width: flick.width
            spacing: 14

            Text {
                width: parent.width
                text: sheet.title
                horizontalAlignment: Text.AlignLeft
                textFormat: Text.PlainText
                color: "white"
                font.pixelSize: 22
                font.weight: Font.Black
                elide: Text.ElideRight
            }
        }
    }
}
