import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Corvane.Core
import Corvane.Widgets
import Corvane.Features.Player

// One episode of a series full screen, with the series' other episodes a press away. Page property
// `request` (a SeriesPlayerRequest); the page leaves with the result true through the back button or Escape.
ScreenPage {
    id: page

    property var request

    objectName: "seriesPlayerScreen"
    background: Rectangle { color: "black" }

    SeriesPlayerController {
        id: controller
    }

    Component.onCompleted: if (pageId > 0) controller.start(request)

    Connections {
        target: controller.controls
        function onExitRequested() { Navigator.popPage(page.pageId, true) }
    }

    PlayerControlsFrame {
        id: frame
        objectName: "seriesPlayerFrame"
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
            ColumnLayout {
                Layout.fillWidth: true
                spacing: 4
                Text {
                    Layout.fillWidth: true
                    text: controller.seriesName
                    horizontalAlignment: Text.AlignLeft
                    textFormat: Text.PlainText
                    color: "white"
                    font.pixelSize: 23
                    font.weight: Font.Black
                    elide: Text.ElideRight
                    maximumLineCount: 1
                }
                Text {
                    Layout.fillWidth: true
                    objectName: "seriesEpisodeTitle"
                    text: controller.episodeTitle
                    horizontalAlignment: Text.AlignLeft
                    textFormat: Text.PlainText
                    color: Qt.rgba(1, 1, 1, 0.7)
                    font.pixelSize: 14
                    elide: Text.ElideRight
                    maximumLineCount: 1
                }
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
                objectName: "seriesPreviousButton"
                symbol: "skip-previous"
                opacity: controller.hasPreviousEpisode ? 1.0 : 0.38
                onClicked: if (controller.hasPreviousEpisode) controller.playPreviousEpisode()
            }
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
            PlayerCircleButton {
                objectName: "seriesNextButton"
                symbol: "skip-next"
                opacity: controller.hasNextEpisode ? 1.0 : 0.38
                onClicked: if (controller.hasNextEpisode) controller.playNextEpisode()
            }
            PlayerVolumeControl {
                volume: controller.controls.volume
                level: controller.controls.volumeIcon
                tooltip: controller.controls.volumeTooltip
                onMuteToggled: controller.controls.toggleMute()
                onVolumeMoved: (volume) => controller.controls.changeVolume(volume)
                onVolumeReleased: (volume) => controller.controls.saveVolume(volume)
            }
            Item { implicitWidth: 12 }
            HorizontalScrollArrows {
                Layout.fillWidth: true
                list: ListView {
                    orientation: ListView.Horizontal
                    height: 44
                    spacing: 12
                    clip: true
                    model: [
                        { name: "episodes", icon: "format-list-bulleted", label: Strings.current._text("episodes") },
                        { name: "autoNext", icon: controller.autoPlayNext ? "radiobox-marked" : "radiobox-blank",
                          label: Strings.current._text(controller.autoPlayNext ? "auto_next_on"
                                                                                                 : "auto_next_off") },
                        { name: "audio", icon: "music-note", label: Strings.current._text("audio") },
                        { name: "subtitle", icon: "closed-caption", label: Strings.current._text("subtitle") },
                        { name: "subtitleSettings", icon: "format-size", label: Strings.current._text("subtitle_settings") },
                        { name: "quality", icon: "star", label: Strings.current._text("quality") },
                        { name: "speed", icon: "speedometer", label: controller.controls.playbackRateText },
                        { name: "aspect", icon: "crop-landscape", label: Strings.current._text("aspect_ratio") },
                        { name: "info", icon: "information-outline", label: Strings.current._text("info") },
                        { name: "qualityBadge", badge: true,
                          label: Strings.current.localizedQualityValue(controller.qualityLabel) },
                        { name: "fpsBadge", badge: true,
                          label: Strings.current.fpsValue(controller.fpsLabel) }
                    ]
                    delegate: PlayerTextButton {
                        required property var modelData
                        objectName: "playerButton_" + modelData.name
                        symbol: modelData.icon || ""
                        label: modelData.label
                        enabled: !modelData.badge
                        onClicked: controller.trigger(modelData.name)
                    }
                }
            }
        }

        SeriesEpisodePanel {
            objectName: "seriesEpisodePanel"
            anchors.right: parent.right
            anchors.top: parent.top
            anchors.bottom: parent.bottom
            anchors.topMargin: 92
            anchors.rightMargin: 20
            anchors.bottomMargin: Math.max(120, frame.bottomControlsInset + 12)
            width: 420
            visible: controller.overlay.showControls && controller.showEpisodePanel
            series: controller
        }
    }
}
