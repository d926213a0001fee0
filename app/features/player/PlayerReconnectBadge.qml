import QtQuick
import Corvane.Widgets
import Corvane.Features.Player

// A waiting reconnect: a pill at the top centre of the player with a small spinning ring and
// "Reconnecting 2/5 · 4s". It has no action of its own.
Item {
    id: badge

    property string label
    property int attempt
    property int maxAttempts
    property int delayMs

    anchors.fill: parent

    Rectangle {
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.top: parent.top
        anchors.topMargin: 74
        width: row.implicitWidth + 28
        height: row.implicitHeight + 14
        radius: height / 2
        color: "#B3000000"

        Row {
            id: row
            anchors.centerIn: parent
            spacing: 8

            // The style's busy indicator shrinks to a lone dot at this size; the icon set's ring turns.
            AppIcon {
                objectName: "reconnectSpinner"
                icon: "autorenew"
                size: 16
                color: "white"
                anchors.verticalCenter: parent.verticalCenter
                RotationAnimator on rotation {
                    from: 0
                    to: 360
                    duration: 1000
                    loops: Animation.Infinite
                    running: badge.visible
                }
            }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                color: "white"
                font.pixelSize: 14
                font.weight: Font.DemiBold
                text: PlayerFormats.reconnectBadgeText(badge.label, badge.attempt, badge.maxAttempts, badge.delayMs)
                textFormat: Text.PlainText
            }
        }
    }
}
