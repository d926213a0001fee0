import QtQuick
import Corvane.Features.Search

// One panel of hits of one kind: the heading with the count, then a grid of cards that takes the
// height of all its rows (the screen's list scrolls, not the grid).
Rectangle {
    id: root

    property string kind: "live"
    property string title: ""
    property var model: null
    property color accentColor: "white"
    property real titleSize: 20
    property real sidePadding: 16
    property real bottomPadding: 18
    property real largestTileWidth: 200
    property real tileRatio: 0.62

    readonly property real gridWidth: width - 2 * sidePadding
    readonly property int columns: SearchLayout.gridColumns(gridWidth, largestTileWidth)
    readonly property real tileWidth: SearchLayout.tileWidth(gridWidth, columns)

    signal opened(int row)

    implicitHeight: content.implicitHeight + 8 + bottomPadding
    radius: 18
    color: Qt.rgba(1, 1, 1, 0.06)
    border.width: 1
    border.color: Qt.rgba(1, 1, 1, 0.08)

    Column {
        id: content

        x: root.sidePadding
        y: 8
        width: root.gridWidth
        spacing: 12

        Row {
            width: parent.width
            Text {
                width: parent.width - count.width
                text: root.title
                horizontalAlignment: Text.AlignLeft
                textFormat: Text.PlainText
                color: "white"
                font.bold: true
                font.pixelSize: root.titleSize
                elide: Text.ElideRight
            }
            Text {
                id: count

                text: root.model ? root.model.count : 0
                textFormat: Text.PlainText
                color: Qt.rgba(1, 1, 1, 0.5)
                font.pixelSize: root.titleSize * 0.8
            }
        }

        Flow {
            width: parent.width
            spacing: SearchLayout.gridGap

            Repeater {
                model: root.model
                delegate: SearchResultTile {
                    required property int index
                    required property var model

                    objectName: "searchTile_" + root.kind + "_" + index
                    kind: model.kind
                    imageUrl: model.imageUrl
                    title: model.title
                    subtitle: model.subtitle
                    badge: model.badge
                    favourite: model.favourite
                    watched: model.watched
                    width: root.tileWidth
                    height: root.tileWidth / root.tileRatio
                    accentColor: root.accentColor
                    onPressed: root.opened(index)
                }
            }
        }
    }
}
