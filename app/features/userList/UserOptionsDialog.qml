import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts

// What to do with one saved playlist. Dismissing it chooses nothing.
Dialog {
    id: root

    property int row: -1
    property color accentColor: "#FF6D0B07"

    signal loginChosen(int row)
    signal detailsChosen(int row)
    signal deleteChosen(int row)

    function openFor(row, title) {
        root.row = row
        root.title = title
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
    width: 340

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        UserDialogOption {
            objectName: "userOptionLogin"
            Layout.fillWidth: true
            text: "Login"
            textColor: root.accentColor
            onClicked: {
                root.close()
                root.loginChosen(root.row)
            }
        }

        UserDialogOption {
            Layout.fillWidth: true
            text: "Details"
            onClicked: {
                root.close()
                root.detailsChosen(root.row)
            }
        }

        UserDialogOption {
            Layout.fillWidth: true
            text: "Delete"
            textColor: "#FF5A5A"
            onClicked: {
                root.close()
                root.deleteChosen(root.row)
            }
        }
    }
}
