import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Corvane.Core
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
        overlay: controller.overlay

        topRow: RowLayout {
            spacing: 14
            PlayerCircleButton {
                objectName: "playerBackButton"
                symbol: "arrow-left"
                onClicked: controller.controls.exitPlayer()
            }
            Text {
                Layout.fillWidth: true
                text: controller.title
                horizontalAlignment: Text.AlignLeft
                textFormat: Text.PlainText
                color: "white"
                font.pixelSize: 24
                font.weight: Font.Black
                elide: Text.ElideRight
                maximumLineCount: 1
            }
            PlayerCircleButton {
                objectName: "playerHelpButton"
                symbol: "keyboard"
                tooltip: Strings.current._text("keyboard_shortcuts")
                onClicked: controller.overlay.openShortcutsHelp()
            }
        }

        bottomRow: RowLayout {
            spacing: 12
            PlayerCircleButton {
                objectName: "playerRewindButton"
                symbol: "rewind"
                onClicked: controller.controls.seekRelative(-10)
            }
            PlayerCircleButton {
                objectName: "playerPlayPauseButton"
                diameter: 68
                iconSize: 40
                symbol: frame.playPauseSymbol
                onClicked: controller.controls.togglePlayPause()
            }
            PlayerCircleButton {
                objectName: "playerForwardButton"
                symbol: "fast-forward"
                onClicked: controller.controls.seekRelative(10)
            }
            PlayerVolumeControl {
                volume: controller.controls.volume
                level: controller.controls.volumeIcon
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
                        { name: "audio", icon: "music-note", label: Strings.current._text("audio") },
                        { name: "subtitle", icon: "closed-caption", label: Strings.current._text("subtitle") },
                        { name: "subtitleSettings", icon: "format-size", label: Strings.current._text("subtitle_settings") },
                        { name: "quality", icon: "star", label: Strings.current._text("quality") },
                        { name: "speed", icon: "speedometer", label: controller.controls.playbackRateText },
                        { name: "aspect", icon: "crop-landscape", label: Strings.current._text("aspect_ratio") },
                        { name: "info", icon: "information-outline", label: Strings.current._text("info") }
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
