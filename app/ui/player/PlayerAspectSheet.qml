import QtQuick
import Corvane.Core

// The aspect modes in their order; the current one marked. Tapping any row (the current one too) closes
// the sheet with that mode's name.
PlayerSheet {
    id: sheet

    property string currentMode: "fit"
    readonly property var modes: [
        { name: "fit", icon: "\u2922", label: Strings.current._text("fit") },
        { name: "fill", icon: "\u26F6", label: Strings.current._text("fill") },
        { name: "ratio16x9", icon: "\u25AD", label: "16:9" },
        { name: "ratio4x3", icon: "\u25A1", label: "4:3" },
        { name: "zoom", icon: "\u2921", label: Strings.current._text("zoom") }
    ]

    title: Strings.current._text("aspect_ratio")
    objectName: "playerAspectSheet"

    Repeater {
        model: sheet.modes
        delegate: PlayerSheetRow {
            required property var modelData
            objectName: "aspectRow_" + modelData.name
            leading: modelData.icon
            leadingColor: modelData.name === sheet.currentMode ? "#BED862" : "#B3FFFFFF"
            label: modelData.label
            trailing: modelData.name === sheet.currentMode ? "\u2713" : ""
            onActivated: sheet.finish(modelData.name)
        }
    }
}
