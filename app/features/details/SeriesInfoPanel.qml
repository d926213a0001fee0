import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Corvane.Core
import Corvane.Widgets

// The series details page's information panel: title, chips, plot (or the loading line while neither
// the provider's record nor metadata is in), and the provider's director and cast without metadata.
Rectangle {
    id: root

    property color accent: "#CDAE50"
    property string title
    property string titleLogo
    property string rating
    property string releaseDate
    property string genre
    property var metadataGenres: []
    property bool watched
    property bool loading
    property bool hasMetadata
    property string plot
    property string director
    property string cast
    property real panelPadding: 22
    property real titleSize: 34
    property real plotSize: 15

    readonly property bool compact: panelPadding < 22

    radius: 26
    color: Qt.rgba(1, 1, 1, 0.08)
    border.color: Qt.rgba(1, 1, 1, 0.1)

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: root.panelPadding
        spacing: 0

        Item {
            Layout.fillWidth: true
            implicitHeight: root.titleLogo !== "" && !logo.failed ? 90 : titleLabel.implicitHeight
            NetworkImage {
                id: logo
                anchors.fill: parent
                visible: root.titleLogo !== "" && !failed
                url: root.titleLogo
            }
            Label {
                id: titleLabel
                objectName: "seriesTitle"
                width: parent.width
                visible: !logo.visible
                text: root.title
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                color: "white"
                font.pixelSize: root.titleSize
                font.weight: Font.Black
                lineHeight: 1.05
            }
        }

        Flow {
            Layout.fillWidth: true
            Layout.topMargin: 0.7 * root.panelPadding
            spacing: 10

            DetailInfoChip {
                objectName: "ratingChip"
                icon: "\u2605"; iconColor: root.accent; compact: root.compact
                label: root.rating !== "" ? root.rating : Strings.current.noRating
            }
            DetailInfoChip {
                visible: root.releaseDate !== ""
                icon: "\u{1F4C5}"; iconColor: root.accent; compact: root.compact
                label: root.releaseDate
            }
            Repeater {
                model: root.hasMetadata ? root.metadataGenres : []
                DetailInfoChip {
                    required property string modelData
                    icon: "\u{1F39E}"; iconColor: root.accent; compact: root.compact
                    label: modelData
                }
            }
            DetailInfoChip {
                visible: !(root.hasMetadata && root.metadataGenres.length > 0) && root.genre !== ""
                icon: "\u{1F39E}"; iconColor: root.accent; compact: root.compact
                label: root.genre
            }
            DetailInfoChip {
                objectName: "watchedChip"
                visible: root.watched
                icon: "\u{1F441}"; iconColor: root.accent; compact: root.compact
                label: Strings.current.watched
            }
        }

        RowLayout {
            objectName: "loadingLine"
            Layout.topMargin: 0.85 * root.panelPadding
            visible: root.loading && !root.hasMetadata
            spacing: 10
            BusyIndicator {
                implicitWidth: 18
                implicitHeight: 18
                running: parent.visible
            }
            Label {
                text: Strings.current.loadingSeriesDetails
                color: Qt.rgba(1, 1, 1, 0.7)
                font.pixelSize: 14
                font.bold: true
            }
        }

        ScrollView {
            Layout.fillWidth: true
            Layout.fillHeight: true
            Layout.topMargin: 0.85 * root.panelPadding
            visible: !(root.loading && !root.hasMetadata)
            contentWidth: availableWidth

            ColumnLayout {
                width: parent.width
                spacing: 0

                Label {
                    objectName: "seriesPlot"
                    Layout.fillWidth: true
                    text: root.plot !== "" ? root.plot : Strings.current.noDescriptionAvailable
                    textFormat: Text.PlainText
                    wrapMode: Text.WordWrap
                    color: Qt.rgba(1, 1, 1, 0.78)
                    font.pixelSize: root.plotSize
                    lineHeight: 1.45
                }
                Label {
                    Layout.fillWidth: true
                    Layout.topMargin: 16
                    visible: text !== ""
                    text: root.hasMetadata ? "" : [root.director, root.cast].filter(t => t !== "").join("\n")
                    textFormat: Text.PlainText
                    wrapMode: Text.WordWrap
                    color: Qt.rgba(1, 1, 1, 0.78)
                    font.pixelSize: 14
                    lineHeight: 1.5
                }
            }
        }
    }
}
