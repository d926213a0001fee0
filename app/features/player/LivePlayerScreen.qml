import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Corvane.Core
import Corvane.Widgets
import Corvane.Features.Player

// One live channel full screen, with zapping through the opener's list. Page property `request` (a
// LivePlayerRequest); the page leaves without a result through the back button or Escape.
ScreenPage {
    id: page

    property var request

    objectName: "livePlayerScreen"
    background: Rectangle { color: "black" }

    LivePlayerController {
        id: controller
    }

    Component.onCompleted: if (pageId > 0) controller.start(request)

    Connections {
        target: controller.controls
        function onExitRequested() { Navigator.popPage(page.pageId) }
    }

    PlayerControlsFrame {
        id: frame
        objectName: "livePlayerFrame"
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
                objectName: "liveChannelName"
                text: controller.channelName
                horizontalAlignment: Text.AlignLeft
                textFormat: Text.PlainText
                color: "white"
                font.pixelSize: 24
                font.weight: Font.Black
                elide: Text.ElideRight
                maximumLineCount: 1
            }
            Text {
                text: controller.clockText
                textFormat: Text.PlainText
                color: Qt.rgba(1, 1, 1, 0.7)
                font.pixelSize: 16
            }
            PlayerCircleButton {
                objectName: "playerHelpButton"
                symbol: "keyboard"
                tooltip: Strings.current._text("keyboard_shortcuts")
                onClicked: controller.overlay.openShortcutsHelp()
            }
        }

        bottomRow: ColumnLayout {
            spacing: 12

            LiveGuideSummary {
                Layout.maximumWidth: 720
                Layout.fillWidth: true
                visible: (controller.hasNow || controller.hasNext)
                guide: controller
            }

            RowLayout {
                Layout.fillWidth: true
                spacing: 12
                PlayerCircleButton {
                    objectName: "livePreviousButton"
                    symbol: "skip-previous"
                    onClicked: controller.playPreviousChannel()
                }
                PlayerCircleButton {
                    objectName: "playerPlayPauseButton"
                    diameter: 68
                    iconSize: 40
                    symbol: frame.playPauseSymbol
                    onClicked: controller.controls.togglePlayPause()
                }
                PlayerCircleButton {
                    objectName: "liveNextButton"
                    symbol: "skip-next"
                    onClicked: controller.playNextChannel()
                }
                PlayerVolumeControl {
                    volume: controller.controls.volume
                    level: controller.controls.volumeIcon
                    tooltip: controller.controls.volumeTooltip
                    onMuteToggled: controller.controls.toggleMute()
                    onVolumeMoved: (volume) => controller.controls.changeVolume(volume)
                    onVolumeReleased: (volume) => controller.controls.saveVolume(volume)
                }
                PlayerCircleButton {
                    objectName: "liveFavouriteButton"
                    symbol: controller.isFavourite ? "heart" : "heart-outline"
                    onClicked: controller.toggleFavourite()
                }
                HorizontalScrollArrows {
                    Layout.fillWidth: true
                    Layout.leftMargin: 12 // 24 from the heart with the row's spacing
                    list: ListView {
                        orientation: ListView.Horizontal
                        height: 44
                        spacing: 10
                        clip: true
                        model: [
                            { name: "channels", icon: "format-list-bulleted", label: Strings.current._text("channels") },
                            { name: "qualityBadge", badge: true,
                              label: Strings.current.localizedQualityValue(controller.qualityLabel) },
                            { name: "fpsBadge", badge: true,
                              label: Strings.current.fpsValue(controller.fpsLabel) },
                            { name: "audio", icon: "music-note", label: Strings.current._text("audio") },
                            { name: "subtitle", icon: "closed-caption", label: Strings.current._text("subtitle") },
                            { name: "subtitleSettings", icon: "format-size", label: Strings.current._text("subtitle_settings") },
                            { name: "quality", icon: "star", label: Strings.current._text("quality") },
                            { name: "aspect", icon: "crop-landscape", label: Strings.current._text("aspect_ratio") },
                            { name: "info", icon: "information-outline", label: Strings.current._text("info") }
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
        }

        LiveChannelPanel {
            objectName: "liveChannelPanel"
            anchors.right: parent.right
            anchors.top: parent.top
            anchors.bottom: parent.bottom
            anchors.topMargin: 92
            anchors.bottomMargin: Math.max(110, frame.bottomControlsInset + 12)
            width: 360
            visible: controller.overlay.showControls && controller.showChannelPanel
                     && controller.channelCount > 0
            title: controller.categoryTitle
            rows: controller.channelRows
            selectedIndex: controller.currentIndex
            onChosen: (index) => controller.selectChannel(index)
        }
    }
}
