import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Corvane.Core

// Asks before the watch history goes; a dismissal counts as Cancel.
Dialog {
    id: root

    property color dangerColor: "red"
    property bool confirmed: false

    signal answered(bool confirmed)

    modal: true
    // Dims the page darker; the dark theme's own dim is a light grey.
    Overlay.modal: Rectangle { color: "#99000000" }
    // Never below zero: a page not yet sized would give its wrapped texts a negative width.
    width: Math.max(0, Math.min(parent ? parent.width - 48 : 460, 460))
    onAboutToShow: confirmed = false
    onClosed: answered(confirmed)

    background: Rectangle {
        color: "#FF151515"
        radius: 18
    }
    header: Label {
        padding: 20
        text: Strings.current.deleteWatchHistoryQuestion
        color: "white"
        font.weight: Font.Black
        font.pixelSize: 18
        wrapMode: Text.Wrap
    }
    contentItem: Label {
        text: Strings.current.deleteWatchHistoryMessage
        color: Qt.rgba(1, 1, 1, 0.8)
        wrapMode: Text.Wrap
    }
    footer: RowLayout {
        spacing: 12
        Item {
            Layout.fillWidth: true
        }
        Button {
            objectName: "deleteCancel"
            flat: true
            text: Strings.current.cancel
            onClicked: root.close()
        }
        Button {
            objectName: "deleteConfirm"
            Layout.rightMargin: 16
            Layout.bottomMargin: 12
            text: Strings.current.deleteText
            contentItem: Text {
                text: parent.text
                textFormat: Text.PlainText
                color: "white"
                font.bold: true
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
            }
            background: Rectangle {
                radius: height / 2
                color: root.dangerColor
            }
            onClicked: {
                root.confirmed = true
                root.close()
            }
        }
    }
}
