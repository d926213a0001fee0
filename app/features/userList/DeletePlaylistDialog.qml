import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material

// Asks before a saved playlist is deleted; only "Delete" answers yes, dismissing is a no.
Dialog {
    id: root

    property int row: -1
    property string question: ""

    signal confirmed(int row)

    function openFor(row, question) {
        root.row = row
        root.question = question
        open()
    }

    modal: true
    // Dims the page darker; the dark theme's own dim is a light grey.
    Overlay.modal: Rectangle { color: "#99000000" }
    // Dark on any page, whatever theme its parents set; drawn flat so it shows without shader effects.
    Material.theme: Material.Dark

    background: Rectangle {
        color: "#FF1C1C1E"
        radius: 16
        border.width: 1
        border.color: Qt.rgba(1, 1, 1, 0.1)
    }

    header: Label {
        text: root.title
        textFormat: Text.PlainText
        color: "white"
        font.pixelSize: 18
        font.bold: true
        elide: Text.ElideRight
        padding: 24
        bottomPadding: 8
    }
    width: 360
    title: "Delete playlist?"

    Label {
        width: parent ? parent.width : implicitWidth
        text: root.question
        textFormat: Text.PlainText
        color: Qt.rgba(1, 1, 1, 0.85)
        wrapMode: Text.Wrap
    }

    footer: DialogButtonBox {
        background: null

        Button {
            flat: true
            DialogButtonBox.buttonRole: DialogButtonBox.RejectRole
            contentItem: Label {
                text: "Cancel"
                color: "white"
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
            }
        }

        Button {
            flat: true
            DialogButtonBox.buttonRole: DialogButtonBox.AcceptRole
            contentItem: Label {
                text: "Delete"
                color: "#FF5A5A"
                font.bold: true
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
            }
        }
    }

    onAccepted: root.confirmed(root.row)
}
