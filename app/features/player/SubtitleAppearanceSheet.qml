import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Corvane.Core
import Corvane.Widgets
import Corvane.Features.Player

// Edits a copy of the subtitle look: the preview follows every move; Cancel (or dismissing) gives none,
// Confirm gives the copy.
PlayerSheet {
    id: sheet

    property var current: ({})

    title: Strings.current._text("subtitle_settings")
    objectName: "subtitleAppearanceSheet"
    maxHeightRatio: 0.92

    onAboutToShow: draft.reset(current)

    SubtitleSheetDraft {
        id: draft
    }

    component SettingsLabel: RowLayout {
        property string label
        property string value
        width: parent ? parent.width : 300
        Text {
            Layout.fillWidth: true
            text: parent.label
            horizontalAlignment: Text.AlignLeft
            textFormat: Text.PlainText
            color: "white"
            font.bold: true
            font.pixelSize: 15
        }
        Text {
            visible: parent.value.length > 0
            text: parent.value
            textFormat: Text.PlainText
            color: "#BED862"
            font.pixelSize: 15
        }
    }

    Rectangle {
        width: parent.width
        height: 92
        radius: 12
        color: "black"
        border.color: "#40FFFFFF"
        border.width: 1
        Rectangle {
            anchors.centerIn: parent
            width: preview.implicitWidth + 16
            height: preview.implicitHeight + 4
            color: draft.previewStyle.backgroundColor
            Text {
                id: preview
                anchors.centerIn: parent
                objectName: "subtitlePreview"
                text: "Aa \u00B7 00:42"
                color: draft.previewStyle.textColor
                font.pixelSize: draft.previewStyle.fontSize
                font.weight: draft.previewStyle.fontWeight
                lineHeight: draft.previewStyle.lineHeight
            }
        }
    }

    SettingsLabel { label: Strings.current._text("subtitle_size"); value: draft.fontSizeText }
    Slider {
        objectName: "subtitleSizeSlider"
        width: parent.width
        from: 18; to: 52; stepSize: 2
        snapMode: Slider.SnapAlways
        value: draft.fontSize
        onMoved: draft.fontSize = value
    }

    SettingsLabel { label: Strings.current._text("subtitle_color"); value: "" }
    Row {
        spacing: 14
        Repeater {
            model: draft.swatches
            delegate: Rectangle {
                required property var modelData
                readonly property bool marked: draft.colorValue === modelData
                width: 38; height: 38; radius: 19
                color: PlayerFormats.argbColor(modelData)
                border.color: marked ? "#BED862" : "#40FFFFFF"
                border.width: marked ? 4 : 1
                AppIcon {
                    anchors.centerIn: parent
                    visible: parent.marked
                    icon: "check"
                    color: "black"
                }
                MouseArea {
                    anchors.fill: parent
                    onClicked: draft.colorValue = parent.modelData
                }
            }
        }
    }

    SettingsLabel { label: Strings.current._text("subtitle_background"); value: draft.backgroundText }
    Slider {
        objectName: "subtitleBackgroundSlider"
        width: parent.width
        from: 0; to: 1; stepSize: 0.1
        snapMode: Slider.SnapAlways
        value: draft.backgroundOpacity
        onMoved: draft.backgroundOpacity = value
    }

    SettingsLabel { label: Strings.current._text("subtitle_timing"); value: draft.delayText }
    Slider {
        objectName: "subtitleTimingSlider"
        width: parent.width
        from: -5; to: 5; stepSize: 0.5
        snapMode: Slider.SnapAlways
        value: draft.delaySeconds
        onMoved: draft.delaySeconds = value
    }

    RowLayout {
        width: parent.width
        LayoutMirroring.childrenInherit: true
        Item { Layout.fillWidth: true }
        Button {
            objectName: "subtitleCancel"
            text: Strings.current._text("cancel")
            flat: true
            focusPolicy: Qt.NoFocus
            onClicked: sheet.finish(undefined)
        }
        Button {
            objectName: "subtitleConfirm"
            text: Strings.current._text("confirm")
            highlighted: true
            focusPolicy: Qt.NoFocus
            onClicked: sheet.finish(draft.confirmed())
        }
    }
}
