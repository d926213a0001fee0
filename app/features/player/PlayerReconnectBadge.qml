import QtQuick
import QtQuick.Controls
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

            BusyIndicator {
                width: 15
                height: 15
                running: badge.visible
                anchors.verticalCenter: parent.verticalCenter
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
