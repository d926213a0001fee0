import QtQuick
import Corvane.Core
import Corvane.Player
import Corvane.Features.Player

// The picture of a player's controls: the engine's video in the aspect mode's fit and the subtitle
// style, on black. The video item keeps the display awake while shown and pauses playback when the
// window is hidden or minimised.
Rectangle {
    id: surface

    property PlayerControls controls
    // Pixels at the bottom the subtitles keep clear of (the control bar while it shows).
    property real subtitleBottomInset: 0

    color: "black"

    PlayerVideo {
        objectName: "playerVideo"
        anchors.fill: parent
        player: surface.controls ? surface.controls.player : null
        fit: surface.controls ? surface.controls.videoFit : VideoFit.Contain
        aspectRatio: surface.controls ? surface.controls.videoAspectRatio : 0
        pausesInBackground: true
        subtitleBottomInset: surface.subtitleBottomInset

        Binding on subtitleStyle {
            when: surface.controls !== null
            value: surface.controls ? surface.controls.subtitleStyle : undefined
        }
    }
}
