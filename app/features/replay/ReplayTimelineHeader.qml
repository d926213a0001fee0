import QtQuick
import QtQuick.Controls
import Corvane.Features.Replay

// Five hour columns from now's hour, the current-time bubble and its line.
Item {
    id: root

    property color accentColor: "white"
    property date now: new Date()
    property real fraction: 0
    property real channelColumnWidth: 270

    implicitHeight: 34

    Item {
        id: area

        // From the start edge of the programme area; mirrored for right-to-left reading.
        function fromStart(distance, itemWidth) {
            return root.LayoutMirroring.enabled ? width - distance - itemWidth : distance
        }

        anchors.left: parent.left
        anchors.leftMargin: root.channelColumnWidth
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.bottom: parent.bottom

        Row {
            anchors.fill: parent

            Repeater {
                model: ReplayGeometry.hourLabels(root.now)

                Label {
                    required property string modelData

                    width: area.width / 5
                    height: area.height
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignBottom
                    bottomPadding: 2
                    text: modelData
                    textFormat: Text.PlainText
                    color: Qt.rgba(1, 1, 1, 0.7)
                    font.pixelSize: 12
                }
            }
        }

        Rectangle {
            x: area.fromStart(area.width * root.fraction, width)
            y: 22
            width: 2
            height: area.height - 22
            color: root.accentColor
        }

        CurrentTimeBubble {
            x: area.fromStart(area.width * root.fraction - 24, width)
            y: 0
            now: root.now
            accentColor: root.accentColor
        }
    }
}
