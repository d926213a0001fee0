import QtQuick
import QtQuick.Controls

// Label and value rows taken when the sheet opened; returns nothing.
PlayerSheet {
    id: sheet

    // {title, scrolls, rows: [{label, value}]}; `scrolls`: a tall sheet with an always-visible thumb,
    // else the standard height with rows that stay put.
    property var sheetData: ({})

    title: sheetData.title || ""
    objectName: "playerInfoSheet"
    maxHeightRatio: sheetData.scrolls ? 0.72 : 0.5
    scrolls: sheetData.scrolls === true
    scrollBarAlwaysOn: scrolls

    Repeater {
        model: sheet.sheetData.rows || []
        delegate: Row {
            required property var modelData
            width: sheet.availableWidth
            spacing: 8
            Text {
                width: 130
                text: parent.modelData.label
                textFormat: Text.PlainText
                color: "#99FFFFFF"
                font.pixelSize: 15
                // Set, so that it mirrors right to left: a column keeps one edge whatever each text's
                // own direction ("66" beside "نعم").
                horizontalAlignment: Text.AlignLeft
            }
            Text {
                width: parent.width - 138
                text: parent.modelData.value
                textFormat: Text.PlainText
                color: "white"
                font.pixelSize: 15
                wrapMode: Text.Wrap
                horizontalAlignment: Text.AlignLeft
            }
        }
    }
}
