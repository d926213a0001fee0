import QtQuick
import QtQuick.Controls

// A label over its value; the value can be selected and copied.
Column {
    id: root

    property string label: ""
    property string value: ""

    spacing: 2

    Label {
        width: root.width
        text: root.label
        horizontalAlignment: Text.AlignLeft
        textFormat: Text.PlainText
        color: Qt.rgba(1, 1, 1, 0.6)
        font.pixelSize: 12
    }

    TextEdit {
        width: root.width
        text: root.value
        textFormat: Text.PlainText
        color: "white"
        font.pixelSize: 15
        readOnly: true
        selectByMouse: true
        wrapMode: TextEdit.Wrap
    }
}
