import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Corvane.Core
import Corvane.Features.Player

// The body every player screen shares, over its `controls` (PlayerControls) and `overlay` (PlayerOverlay: what
// shows when, taps and keys): the video, the spinner, the
// error view, the reconnect badge, the fading control overlay (the screen's `topRow`, the progress bar
// when the player seeks, and the screen's `bottomRow`), the seek mark, taps, hover, the keys, and the
// sheets the controls ask for. A screen adds its own layers over these as children (`extraLayers`).
FocusScope {
    id: frame

    property PlayerControls controls: null
    property PlayerOverlay overlay: null
    property Component topRow
    property Component bottomRow
    default property alias extraLayers: extra.data
    // How far up from the bottom the progress bar and the bottom row reach: side panels stop above it.
    property real bottomControlsInset: 0
    // Pause only while something plays: the error view has nothing to pause.
    readonly property string playPauseSymbol: controls !== null && controls.isPlaying && !controls.hasError
                                              ? "pause" : "play"

    focus: true
    Keys.onPressed: (event) => {
        event.accepted = frame.overlay !== null && frame.overlay.handleKey(event.key, event.modifiers)
    }
    Component.onCompleted: forceActiveFocus()

    // Any pointer movement over the screen shows the controls, over the controls and panels too: a
    // handler on the frame sees the hover its children take. A pointer at rest moves nothing.
    HoverHandler {
        id: hover
        property point last: Qt.point(-1, -1)
        onPointChanged: {
            const position = hover.point.position
            if (!hover.hovered || (position.x === last.x && position.y === last.y))
                return
            last = position
            if (frame.overlay !== null)
                frame.overlay.showControlsNow()
        }
    }

    // The layers are made once the controls are given.
    Loader {
        anchors.fill: parent
        active: frame.controls !== null && frame.overlay !== null
        sourceComponent: Item {
            id: layers

            Binding {
                target: frame
                property: "bottomControlsInset"
                value: Math.max(0, layers.height - controlsColumn.y
                                   - (progressBar.visible ? progressBar.y : bottomRowLoader.y))
            }

            PlayerVideoSurface {
                anchors.fill: parent
                controls: frame.controls
                // Subtitles rise above the progress bar and the bottom row while they show.
                subtitleBottomInset: frame.overlay.showControls ? frame.bottomControlsInset : 0
            }

            BusyIndicator {
                objectName: "playerSpinner"
                anchors.centerIn: parent
                running: frame.controls.isLoading && !frame.controls.hasError
                visible: running
            }

            PlayerErrorView {
                anchors.centerIn: parent
                visible: frame.controls.hasError
                text: frame.controls.errorText
                onRetry: frame.controls.retry()
            }

            PlayerReconnectBadge {
                visible: frame.controls.reconnecting
                label: Strings.current._text("reconnecting")
                attempt: frame.controls.reconnectAttempt
                maxAttempts: frame.controls.reconnectMaxAttempts
                delayMs: frame.controls.reconnectDelayMs
            }

            // A tap that is not the first of a double tap.
            Timer {
                id: singleTapWait
                interval: 250
                onTriggered: frame.overlay.singleTap()
            }
            TapHandler {
                onTapped: (eventPoint, button) => {
                    if (tapCount === 1)
                        singleTapWait.restart()
                }
                onDoubleTapped: (eventPoint, button) => {
                    singleTapWait.stop()
                    frame.overlay.doubleTapDown(eventPoint.position.x)
                    frame.overlay.doubleTap(frame.width > 0 ? frame.width : (Window.window ? Window.window.width : 0))
                }
            }

            Item {
                id: overlay
                objectName: "playerControlsOverlay"
                anchors.fill: parent
                opacity: frame.overlay.showControls ? 1 : 0
                enabled: frame.overlay.showControls
                Behavior on opacity { NumberAnimation { duration: 180 } }

                Rectangle {
                    anchors.fill: parent
                    gradient: Gradient {
                        GradientStop { position: 0.0; color: "#B3000000" }
                        GradientStop { position: 0.25; color: "#00000000" }
                        GradientStop { position: 0.7; color: "#00000000" }
                        GradientStop { position: 1.0; color: "#CC000000" }
                    }
                }

                ColumnLayout {
                    id: controlsColumn
                    anchors.fill: parent
                    anchors.margins: 20
                    spacing: 0

                    Loader {
                        Layout.fillWidth: true
                        sourceComponent: frame.topRow
                    }
                    Item { Layout.fillHeight: true }
                    PlayerProgressBar {
                        id: progressBar
                        Layout.fillWidth: true
                        visible: frame.controls.seeking
                        fraction: frame.controls.progressFraction
                        positionText: frame.controls.positionText
                        durationText: frame.controls.durationText
                        onMoved: (fraction) => frame.controls.seekToFraction(fraction)
                    }
                    Item { Layout.preferredHeight: 12 }
                    Loader {
                        id: bottomRowLoader
                        Layout.fillWidth: true
                        sourceComponent: frame.bottomRow
                    }
                }
            }

            PlayerSeekFeedbackOverlay {
                serial: frame.overlay.seekFeedbackSerial
                seconds: frame.overlay.seekFeedbackSeconds
            }
        }
    }

    Item {
        id: extra
        anchors.fill: parent
    }

    // The sheets, made when asked for and destroyed when closed.
    Component { id: trackSheet; PlayerTrackSheet {} }
    Component { id: speedSheet; PlaybackSpeedSheet {} }
    Component { id: aspectSheet; PlayerAspectSheet {} }
    Component { id: subtitleSheet; SubtitleAppearanceSheet {} }
    Component { id: infoSheet; PlayerInfoSheet {} }
    Component { id: helpSheet; PlayerShortcutsHelp {} }

    function openSheet(component, properties, onDone) {
        const sheet = component.createObject(frame, properties)
        sheet.done.connect((result) => {
            onDone(result)
            sheet.destroy()
            frame.forceActiveFocus()
        })
        sheet.open()
    }

    Connections {
        target: frame.controls
        function onTrackSheetRequested(sheet) {
            frame.openSheet(trackSheet, { sheetData: sheet }, (id) => {
                if (id !== undefined)
                    frame.controls.chooseTrack(sheet.kind, id)
            })
        }
        function onPlaybackSpeedSheetRequested(rate) {
            frame.openSheet(speedSheet, { currentRate: rate }, (chosen) => frame.controls.playbackSpeedChosen(chosen))
        }
        function onAspectSheetRequested(mode) {
            frame.openSheet(aspectSheet, { currentMode: mode }, (chosen) => frame.controls.aspectModeChosen(chosen))
        }
        function onSubtitleSheetRequested(current) {
            frame.openSheet(subtitleSheet, { current: current }, (chosen) => frame.controls.subtitleSettingsChosen(chosen))
        }
        function onInfoSheetRequested(sheet) {
            frame.openSheet(infoSheet, { sheetData: sheet }, () => {})
        }
    }

    Connections {
        target: frame.overlay
        function onShortcutsHelpRequested() {
            frame.openSheet(helpSheet, { rows: frame.overlay.helpRows() }, () => frame.overlay.shortcutsHelpClosed())
        }
    }
}
