import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts

// The details of one saved playlist, as rows of label and value.
Dialog {
    id: root

    // Each {label, value}.
    property var rows: []
    property color accentColor: "#FF6D0B07"

    function openWith(title, rows) {
        root.title = title
        root.rows = rows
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
    width: 380

    ColumnLayout {
        anchors.fill: parent
        spacing: 14

        Repeater {
            model: root.rows

            UserDetailRow {
                required property var modelData

                Layout.fillWidth: true
                label: modelData.label
                value: modelData.value
            }
        }
    }

    footer: DialogButtonBox {
        background: null

        Button {
            flat: true
            DialogButtonBox.buttonRole: DialogButtonBox.AcceptRole
            contentItem: Label {
                text: "Close"
                color: root.accentColor
                font.bold: true
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
            }
        }
    }
}
