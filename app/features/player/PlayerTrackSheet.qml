import QtQuick
import QtQuick.Controls

// A snapshot of one track list: tapping a row closes the sheet with that track's id. The track the engine
// has chosen carries a check mark.
PlayerSheet {
    id: sheet

    // {kind, title, emptyText, alwaysShowScrollBar, rows: [{id, label, current}]}
    property var sheetData: ({})

    title: sheetData.title || ""
    objectName: "playerTrackSheet"
    maxHeightRatio: 0.72

    Text {
        visible: !sheet.sheetData.rows || sheet.sheetData.rows.length === 0
        width: parent.width
        height: visible ? 64 : 0
        verticalAlignment: Text.AlignVCenter
        text: sheet.sheetData.emptyText || ""
        horizontalAlignment: Text.AlignLeft
        textFormat: Text.PlainText
        color: "#99FFFFFF"
        font.pixelSize: 16
    }

    ListView {
        id: list
        width: parent.width
        height: Math.min(contentHeight, 52 * 8)
        clip: true
        interactive: contentHeight > height
        model: sheet.sheetData.rows || []
        ScrollBar.vertical: ScrollBar {
            policy: sheet.sheetData.alwaysShowScrollBar ? ScrollBar.AlwaysOn : ScrollBar.AsNeeded
        }
        delegate: Column {
            required property var modelData
            required property int index
            width: list.width
            PlayerSheetRow {
                objectName: "trackRow_" + parent.modelData.id
                label: parent.modelData.label
                onActivated: sheet.finish(parent.modelData.id)
            }
            Rectangle {
                width: parent.width
                height: 1
                color: "#1FFFFFFF"
            }
        }
    }
}
