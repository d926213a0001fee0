import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Corvane.Core
import Corvane.Widgets

// The series details page's episodes panel: the season chips under the "Episodes" header, then the
// selected season's episodes, a spinner while loading, or the empty view.
Rectangle {
    id: root

    property color accent: "#CDAE50"
    property var seasons: null  // SeriesSeasonListModel
    property var episodes: null // SeriesEpisodeListModel
    property string selectedSeason
    property bool loading
    property real panelPadding: 22
    property real titleSize: 22
    property real rowPadding: 12

    signal seasonSelected(string number)
    signal episodePressed(int row)

    readonly property int episodeCount: root.loading || !root.episodes ? 0 : listView.count
    readonly property bool hasSeasons: root.seasons !== null && seasonCount.count > 0

    radius: 26
    color: Qt.rgba(1, 1, 1, 0.08)
    border.color: Qt.rgba(1, 1, 1, 0.1)

    // Counts the chips without building them twice.
    Repeater { id: seasonCount; model: root.seasons; Item {} }

    Component {
        id: header
        RowLayout {
            width: parent ? parent.width : 0
            Label {
                text: Strings.current.episodes
                color: "white"
                font.pixelSize: root.titleSize
                font.weight: Font.Black
            }
            Item { Layout.fillWidth: true }
            Label {
                objectName: "episodeCount"
                text: root.episodeCount
                textFormat: Text.PlainText
                color: Qt.rgba(1, 1, 1, 0.6)
                font.pixelSize: 0.7 * root.titleSize
            }
        }
    }

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: 0.75 * root.panelPadding
        spacing: 0.55 * root.panelPadding

        Loader {
            Layout.fillWidth: true
            visible: !root.hasSeasons
            active: !root.hasSeasons
            sourceComponent: header
        }

        HorizontalScrollArrows {
            Layout.fillWidth: true
            visible: root.hasSeasons
            header: header
            list: Component {
                ListView {
                    objectName: "seasonChips"
                    orientation: ListView.Horizontal
                    height: 48
                    spacing: 8
                    clip: true
                    model: root.seasons
                    delegate: Rectangle {
                        id: chip
                        required property int index
                        required property string name
                        required property string number
                        readonly property bool selected: number === root.selectedSeason
                        objectName: "seasonChip" + index
                        height: 48
                        // A provider's long season name is cut inside its chip, not by the list's edge.
                        width: Math.min(chipLabel.implicitWidth + 32, ListView.view.width)
                        radius: height / 2
                        color: selected ? root.accent : Qt.rgba(1, 1, 1, 0.10)
                        border.color: selected ? root.accent : Qt.rgba(1, 1, 1, 0.12)
                        Label {
                            id: chipLabel
                            objectName: "seasonChipLabel"
                            anchors.fill: parent
                            anchors.leftMargin: 16
                            anchors.rightMargin: 16
                            horizontalAlignment: Text.AlignHCenter
                            verticalAlignment: Text.AlignVCenter
                            elide: Text.ElideRight
                            text: chip.name !== "" ? chip.name : Strings.current.seasonNumber(chip.number)
                            textFormat: Text.PlainText
                            color: chip.selected ? "black" : "white"
                            font.weight: Font.Black
                        }
                        MouseArea {
                            anchors.fill: parent
                            onClicked: root.seasonSelected(chip.number)
                        }
                    }
                }
            }
        }

        Item {
            Layout.fillWidth: true
            Layout.fillHeight: true

            BusyIndicator {
                anchors.centerIn: parent
                visible: root.loading
                running: visible
            }
            Column {
                objectName: "noEpisodes"
                anchors.centerIn: parent
                visible: !root.loading && listView.count === 0
                spacing: 12
                AppIcon {
                    anchors.horizontalCenter: parent.horizontalCenter
                    icon: "filmstrip"
                    color: root.accent
                    size: 64
                }
                Label {
                    anchors.horizontalCenter: parent.horizontalCenter
                    text: Strings.current.noEpisodesFound
                    color: "white"
                    font.pixelSize: 20
                    font.weight: Font.Black
                }
            }
            ListView {
                id: listView
                objectName: "episodeList"
                anchors.fill: parent
                visible: !root.loading
                clip: true
                spacing: 10
                model: root.episodes
                delegate: SeriesEpisodeItem {
                    required property int index
                    required property var model
                    rowIndex: index
                    title: model.title
                    overview: model.overview
                    airDate: model.airDate
                    duration: model.duration
                    image: model.image
                    metadataImage: model.metadataImage
                    width: listView.width
                    rowPadding: root.rowPadding
                    accent: root.accent
                    onPressed: root.episodePressed(index)
                }
            }
        }
    }
}
