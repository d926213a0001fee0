import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Corvane.Core
import Corvane.Player
import Corvane.Widgets
import Corvane.Features.Player

// One movie full screen. Page property `request` (a MoviePlayerRequest); the page leaves with the result
// true through the back button or Escape.
ScreenPage {
    id: page

    property var request

    objectName: "moviePlayerScreen"
    background: Rectangle { color: "black" }

    MoviePlayerController {
        id: controller
    }

    Component.onCompleted: if (pageId > 0) controller.start(request)

    Connections {
        target: controller.controls
        function onExitRequested() { Navigator.popPage(page.pageId, true) }
    }

    PlayerControlsFrame {
        id: frame
        objectName: "moviePlayerFrame"
        anchors.fill: parent
        controls: controller.controls

        topRow: RowLayout {
            spacing: 14
            PlayerCircleButton {
                objectName: "playerBackButton"
                symbol: "\u2190"
                onClicked: controller.controls.exitPlayer()
            }
            Text {
                Layout.fillWidth: true
                text: controller.title
                color: "white"
                font.pixelSize: 24
                font.weight: Font.Black
                elide: Text.ElideRight
                maximumLineCount: 1
            }
            PlayerCircleButton {
                objectName: "playerHelpButton"
                symbol: "\u2328"
                tooltip: Strings.current._text("keyboard_shortcuts")
                onClicked: controller.controls.openShortcutsHelp()
            }
        }

        bottomRow: RowLayout {
            spacing: 12
            PlayerCircleButton {
                objectName: "playerRewindButton"
                symbol: "\u21BA"
                onClicked: controller.controls.seekRelative(-10)
            }
            PlayerCircleButton {
                objectName: "playerPlayPauseButton"
                diameter: 68
                iconSize: 40
                symbol: controller.controls.isPlaying ? "\u23F8" : "\u25B6"
                onClicked: controller.controls.togglePlayPause()
            }
            PlayerCircleButton {
                objectName: "playerForwardButton"
                symbol: "\u21BB"
                onClicked: controller.controls.seekRelative(10)
            }
            PlayerVolumeControl {
                volume: controller.controls.volume
                icon: controller.controls.volumeIcon
                tooltip: controller.controls.volumeTooltip
                onMuteToggled: controller.controls.toggleMute()
                onVolumeMoved: (volume) => controller.controls.changeVolume(volume)
                onVolumeReleased: (volume) => controller.controls.saveVolume(volume)
            }
            HorizontalScrollArrows {
                Layout.fillWidth: true
                list: ListView {
                    orientation: ListView.Horizontal
                    height: 44
                    spacing: 10
                    clip: true
                    layoutDirection: page.LayoutMirroring.enabled ? Qt.RightToLeft : Qt.LeftToRight
                    model: [
                        { name: "audio", icon: "\u266B", label: Strings.current._text("audio") },
                        { name: "subtitle", icon: "\u2263", label: Strings.current._text("subtitle") },
                        { name: "subtitleSettings", icon: "\u24B8", label: Strings.current._text("subtitle_settings") },
                        { name: "quality", icon: "\u2605", label: Strings.current._text("quality") },
                        { name: "speed", icon: "\u23E9", label: controller.controls.playbackRateText },
                        { name: "aspect", icon: "\u25AD", label: Strings.current._text("aspect_ratio") },
                        { name: "info", icon: "\u24D8", label: Strings.current._text("info") }
                    ]
                    delegate: PlayerTextButton {
                        required property var modelData
                        objectName: "playerButton_" + modelData.name
                        symbol: modelData.icon
                        label: modelData.label
                        onClicked: controller.trigger(modelData.name)
                    }
                }
            }
        }
    }
}
