import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Corvane.Core

// "Refresh data?": Confirm (in the accent colour) or Cancel; tapping outside or Escape counts as Cancel.
Dialog {
    id: dialog

    property color accentColor: "#FF6D0B07"

    signal answered(bool confirmed)

    modal: true
    // Dims the page darker; the dark theme's own dim is a light grey.
    Overlay.modal: Rectangle { color: "#99000000" }
    anchors.centerIn: parent
    width: Math.min(parent ? parent.width - 48 : 480, 480)
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
    padding: 24

    // Closing by any way but Confirm answers false.
    property bool confirmed: false
    onAboutToShow: confirmed = false
    onClosed: answered(confirmed)

    background: Rectangle {
        color: "#FF151515"
        radius: 18
    }

    contentItem: ColumnLayout {
        spacing: 16

        Label {
            Layout.fillWidth: true
            text: Strings.current.refreshDataQuestion
            color: "white"
            font.pixelSize: 20
            font.weight: Font.Black
            wrapMode: Text.WordWrap
        }
        Label {
            Layout.fillWidth: true
            text: Strings.current.refreshDataMessage
            color: Qt.rgba(1, 1, 1, 0.7)
            wrapMode: Text.WordWrap
        }
        RowLayout {
            Layout.alignment: Qt.AlignRight
            spacing: 12

            Button {
                objectName: "refreshCancel"
                flat: true
                text: Strings.current.cancel
                onClicked: dialog.close()
            }
            Button {
                id: confirmButton

                objectName: "refreshConfirm"
                text: Strings.current.confirm
                onClicked: {
                    dialog.confirmed = true
                    dialog.close()
                }
                background: Rectangle {
                    implicitHeight: 40
                    implicitWidth: 96
                    radius: height / 2
                    color: dialog.accentColor
                }
                contentItem: Label {
                    text: confirmButton.text
                    textFormat: Text.PlainText
                    color: "black"
                    font.bold: true
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                }
            }
        }
    }
}
