import QtQuick
import Corvane.Core

// The keyboard shortcuts of one player: the key text in the accent colour, then what it does.
PlayerSheet {
    id: sheet

    // [{keys, text}]
    property var rows: []

    title: Strings.current._text("keyboard_shortcuts")
    objectName: "playerShortcutsHelp"

    Repeater {
        model: sheet.rows
        delegate: Column {
            required property var modelData
            width: sheet.availableWidth
            Row {
                height: 40
                Text {
                    width: 132
                    anchors.verticalCenter: parent.verticalCenter
                    text: modelData.keys
                    horizontalAlignment: Text.AlignLeft
                    textFormat: Text.PlainText
                    color: "#BED862"
                    font.pixelSize: 15
                    font.bold: true
                }
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    text: modelData.text
                    textFormat: Text.PlainText
                    color: "white"
                    font.pixelSize: 15
                }
            }
            Rectangle { width: parent.width; height: 1; color: "#1FFFFFFF" }
        }
    }
}
