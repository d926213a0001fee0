import QtQuick
import QtQuick.Controls

// The mute button and the volume slider (steps of 5); the slider never takes the keyboard focus, so the
// arrows and Space keep reaching the player's keys.
Row {
    id: control

    property real volume: 100
    property string level: "high" // "off", "low", "high"
    property string tooltip
    signal muteToggled()
    signal volumeMoved(real volume)
    signal volumeReleased(real volume)

    width: 150
    height: 48

    PlayerCircleButton {
        objectName: "playerMuteButton"
        anchors.verticalCenter: parent.verticalCenter
        diameter: 40
        iconSize: 20
        symbol: control.level === "off" ? "volume-off" : control.level === "low" ? "volume-low" : "volume-high"
        tooltip: control.tooltip
        onClicked: control.muteToggled()
    }
    Slider {
        id: slider
        objectName: "playerVolumeSlider"
        width: control.width - 40
        anchors.verticalCenter: parent.verticalCenter
        from: 0
        to: 100
        stepSize: 5
        snapMode: Slider.SnapAlways
        focusPolicy: Qt.NoFocus
        value: Math.max(0, Math.min(100, control.volume))
        onMoved: control.volumeMoved(value)
        onPressedChanged: if (!pressed) control.volumeReleased(value)
        ToolTip.visible: pressed
        ToolTip.text: Math.round(value)
    }
}
