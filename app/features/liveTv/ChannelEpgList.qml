import QtQuick
import QtQuick.Controls
import Corvane.Core
import Corvane.Widgets
import Corvane.Features.LiveTv

// The shown channels, one row each with its programme strip, under the hour header, with the
// current-time marker over all rows. The see-through panel is drawn in bands: the rows scrolling
// over it repaint it on every frame.
BandedRectangle {
    id: root

    property var channels: null
    readonly property int count: channels ? channels.count : 0
    property bool showingFavourites: false
    property color accentColor: "white"
    property var now: new Date()
    property real infoWidth: 280
    property real rowHeight: 64
    readonly property bool rightToLeft: LayoutMirroring.enabled

    signal channelPressed(int row)

    radius: 18
    color: Qt.rgba(1, 1, 1, 0.06)
    borderWidth: 1
    borderColor: Qt.rgba(1, 1, 1, 0.08)
    clip: true

    EmptyChannelsView {
        anchors.centerIn: parent
        visible: root.count === 0
        favourites: root.showingFavourites
        accentColor: root.accentColor
    }

    Item {
        anchors.fill: parent
        visible: root.count > 0

        Rectangle {
            id: header

            anchors.left: parent.left
            anchors.right: parent.right
            height: 44
            color: Qt.rgba(0, 0, 0, 0.24)

            Row {
                x: root.rightToLeft ? 0 : root.infoWidth
                width: parent.width - root.infoWidth
                height: parent.height
                // The hours run from the start side with the inherited mirroring, as the marker does.

                Repeater {
                    model: LiveGeometry.hourLabels(root.now)

                    Label {
                        required property int index
                        required property string modelData

                        objectName: "liveHourLabel_" + index
                        width: (header.width - root.infoWidth) / 5
                        height: header.height
                        // Below the now-marker's time, which stands over the header: at narrow widths
                        // the marker early in the hour would otherwise cover the first hour.
                        topPadding: timeLabel.height
                        text: modelData
                        textFormat: Text.PlainText
                        horizontalAlignment: Text.AlignHCenter
                        verticalAlignment: Text.AlignVCenter
                        font.pixelSize: 12
                        font.bold: true
                        color: Qt.rgba(1, 1, 1, 0.54)
                    }
                }
            }
        }

        ListView {
            id: list

            objectName: "liveChannelList"
            anchors.top: header.bottom
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            clip: true
            reuseItems: true
            // Whole-pixel steps: without a GPU a row at a fraction of a pixel paints far slower.
            pixelAligned: true
            model: root.channels
            RepaintArea {}

            delegate: ChannelEpgRow {
                required property int index
                required property string name
                required property string categoryName
                required property string streamIcon
                required property string streamId
                required property bool selected
                required property var programmes

                width: ListView.view.width
                height: root.rowHeight
                rowIndex: index
                channelName: name
                channelCategory: categoryName
                iconUrl: streamIcon
                isSelected: selected
                guide: programmes
                accentColor: root.accentColor
                now: root.now
                infoWidth: root.infoWidth
                rightToLeft: root.rightToLeft
                onPressed: root.channelPressed(index)
            }
        }

        // The marker lets presses through to the rows.
        Item {
            objectName: "liveNowMarker"

            readonly property real markerX: LiveGeometry.markerX(root.now, root.width, root.infoWidth,
                                                                 width, root.rightToLeft)

            x: markerX
            visible: markerX >= 0
            width: timeLabel.width
            height: parent.height
            LayoutMirroring.enabled: false

            Label {
                id: timeLabel

                objectName: "liveNowLabel"
                leftPadding: 8
                rightPadding: 8
                topPadding: 4
                bottomPadding: 4
                text: LiveGeometry.formatTime(root.now)
                textFormat: Text.PlainText
                font.pixelSize: 11
                font.weight: Font.Black
                color: "black"
                background: Rectangle {
                    radius: 8
                    color: root.accentColor
                }
            }
            Rectangle {
                x: root.rightToLeft ? parent.width - 2 : 0
                anchors.top: timeLabel.bottom
                anchors.bottom: parent.bottom
                width: 2
                color: root.accentColor
            }
        }
    }
}
