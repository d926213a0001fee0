import QtQuick
import Corvane.Core
import Corvane.Features.Player

// The five rates; the row equal to the current rate has a filled mark. Tapping a row closes the sheet
// with that rate.
PlayerSheet {
    id: sheet

    property real currentRate: 1.0

    title: Strings.current._text("playback_speed")
    objectName: "playbackSpeedSheet"

    Repeater {
        model: PlayerFormats.playbackRates()
        delegate: PlayerSheetRow {
            required property real modelData
            objectName: "speedRow_" + modelData
            leading: modelData === sheet.currentRate ? "radiobox-marked" : "radiobox-blank"
            leadingColor: modelData === sheet.currentRate ? "#BED862" : "#80FFFFFF"
            label: PlayerFormats.playbackRateText(modelData)
            onActivated: sheet.finish(modelData)
        }
    }
}
