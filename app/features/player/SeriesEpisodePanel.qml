import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Corvane.Core
import Corvane.Widgets

// The series' episodes by season: season chips in playing order, then the chosen season's episodes with
// the playing one highlighted. Choosing a chip only lists that season; choosing a row plays it.
Rectangle {
    id: panel

    property var series: null

    radius: 18
    color: Qt.rgba(0, 0, 0, 0.8)
    border.color: Qt.rgba(1, 1, 1, 0.14)

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: 16
        spacing: 10
        Text {
            text: Strings.current._text("episodes")
            color: "white"
            font.pixelSize: 18
            font.weight: Font.Bold
        }
        // The season chips scroll with the arrow pair when they do not fit.
        HorizontalScrollArrows {
            Layout.fillWidth: true
            list: Component {
                ListView {
                    objectName: "seriesSeasonChips"
                    height: 42
                    orientation: ListView.Horizontal
                    spacing: 8
                    clip: true
                    model: panel.series ? panel.series.seasonKeys : []
                    delegate: Rectangle {
                        id: chip
                        required property string modelData
                        readonly property bool current: panel.series && panel.series.currentSeasonKey === modelData
                        objectName: "seriesSeasonChip_" + modelData
                        height: 42
                        width: chipText.implicitWidth + 28
                        radius: 21
                        color: current ? "white" : Qt.rgba(1, 1, 1, 0.12)
                        Text {
                            id: chipText
                            anchors.centerIn: parent
                            text: "S" + chip.modelData
                            textFormat: Text.PlainText
                            color: chip.current ? "black" : "white"
                        }
                        MouseArea {
                            anchors.fill: parent
                            onClicked: panel.series.chooseSeason(chip.modelData)
                        }
                    }
                }
            }
        }
        ListView {
            objectName: "seriesEpisodeList"
            Layout.fillWidth: true
            Layout.fillHeight: true
            spacing: 8
            clip: true
            model: panel.series ? panel.series.seasonRows(panel.series.currentSeasonKey, panel.series.episodeId) : []
            delegate: Rectangle {
                id: row
                required property var modelData
                required property int index
                objectName: "seriesEpisodeRow_" + index
                width: ListView.view.width
                height: 48
                radius: 12
                color: modelData.current ? Qt.rgba(1, 1, 1, 0.18) : Qt.rgba(1, 1, 1, 0.08)
                border.color: modelData.current ? Qt.rgba(1, 1, 1, 0.24) : Qt.rgba(1, 1, 1, 0.08)
                RowLayout {
                    anchors.fill: parent
                    anchors.leftMargin: 12
                    anchors.rightMargin: 12
                    spacing: 10
                    AppIcon {
                        icon: row.modelData.current ? "play" : "television"
                        color: row.modelData.current ? "white" : Qt.rgba(1, 1, 1, 0.54)
                    }
                    Text {
                        Layout.fillWidth: true
                        text: row.modelData.title
                        horizontalAlignment: Text.AlignLeft
                        textFormat: Text.PlainText
                        color: row.modelData.current ? "white" : Qt.rgba(1, 1, 1, 0.7)
                        font.weight: row.modelData.current ? Font.Black : Font.Normal
                        elide: Text.ElideRight
                        maximumLineCount: 1
                    }
                }
                MouseArea {
                    anchors.fill: parent
                    onClicked: panel.series.chooseEpisode(row.index)
                }
            }
        }
    }
}
