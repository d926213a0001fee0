import QtQuick
import Corvane.Core
import Corvane.Player

// The picture of a player's controls: the engine's video in the aspect mode's fit and the subtitle
// style, on black. The video item keeps the display awake while shown and pauses playback when the
// window is hidden or minimised.
Rectangle {
    id: surface

    property PlayerControls controls

    color: "black"

    PlayerVideo {
        objectName: "playerVideo"
        anchors.fill: parent
        player: surface.controls ? surface.controls.player : null
        fit: surface.controls ? surface.controls.videoFit : VideoFit.Contain
        aspectRatio: surface.controls ? surface.controls.videoAspectRatio : 0
        pausesInBackground: true

        Binding on subtitleStyle {
            when: surface.controls !== null
            value: surface.controls ? surface.controls.subtitleStyle : undefined
        }
    }
}
