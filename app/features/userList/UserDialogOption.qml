import QtQuick
import QtQuick.Controls

// One choice of the options dialog.
ItemDelegate {
    id: root

    property color textColor: "white"

    implicitHeight: 48

    contentItem: Label {
        text: root.text
        textFormat: Text.PlainText
        color: root.textColor
        font.pixelSize: 16
        font.bold: true
        verticalAlignment: Text.AlignVCenter
    }
}
