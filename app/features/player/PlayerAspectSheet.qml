import QtQuick
import Corvane.Core

// The aspect modes in their order; the current one marked. Tapping any row (the current one too) closes
// the sheet with that mode's name.
PlayerSheet {
    id: sheet

    property string currentMode: "fit"
    readonly property var modes: [
        { name: "fit", icon: "arrow-expand", label: Strings.current._text("fit") },
        { name: "fill", icon: "fullscreen", label: Strings.current._text("fill") },
        { name: "ratio16x9", icon: "crop-landscape", label: "16:9" },
        { name: "ratio4x3", icon: "crop-square", label: "4:3" },
        { name: "zoom", icon: "magnify-plus", label: Strings.current._text("zoom") }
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
            trailing: modelData.name === sheet.currentMode ? "check" : ""
            onActivated: sheet.finish(modelData.name)
        }
    }
}
