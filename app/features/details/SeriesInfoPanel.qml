import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Corvane.Core
import Corvane.Widgets
import Corvane.Metadata

// The series details page's information panel: title (or the title's logo), chips, plot (or the loading
// line while neither the provider's record nor metadata is in), then the metadata's data sections, or the
// provider's director and cast without metadata.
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
    // The series' metadata details (MetadataDetailsArgument); shown only while hasMetadata.
    property var metadata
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

        MetadataTitle {
            objectName: "seriesTitle"
            Layout.fillWidth: true
            title: root.title
            logoUrl: root.hasMetadata ? root.titleLogo : ""
            fontSize: root.titleSize
            fontWeight: Font.Black
            lineHeight: 1.05
        }

        Flow {
            Layout.fillWidth: true
            Layout.topMargin: 0.7 * root.panelPadding
            spacing: 10

            MetadataInfoButton {
                objectName: "metadataInfoButton"
                visible: root.hasMetadata
                details: root.metadata
                accent: root.accent
                compact: root.compact
            }
            DetailInfoChip {
                objectName: "ratingChip"
                icon: "star"; iconColor: root.accent; compact: root.compact
                label: root.rating !== "" ? root.rating : Strings.current.noRating
            }
            DetailInfoChip {
                visible: root.releaseDate !== ""
                icon: "calendar"; iconColor: root.accent; compact: root.compact
                label: root.releaseDate
            }
            MetadataGenreChips {
                objectName: "metadataGenreChips"
                visible: root.hasMetadata && root.metadataGenres.length > 0
                width: Math.min(parent.width, oneLineWidth)
                details: root.metadata
                mediaType: "series"
                accent: root.accent
                compact: root.compact
            }
            DetailInfoChip {
                visible: !(root.hasMetadata && root.metadataGenres.length > 0) && root.genre !== ""
                icon: "filmstrip"; iconColor: root.accent; compact: root.compact
                label: root.genre
            }
            DetailInfoChip {
                objectName: "watchedChip"
                visible: root.watched
                icon: "eye"; iconColor: root.accent; compact: root.compact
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

        DetailsInfoScroll {
            objectName: "detailsInfoScroll"
            Layout.fillWidth: true
            Layout.fillHeight: true
            Layout.topMargin: 0.85 * root.panelPadding
            visible: !(root.loading && !root.hasMetadata)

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
                MetadataDataSections {
                    objectName: "metadataSections"
                    visible: root.hasMetadata
                    Layout.fillWidth: true
                    details: root.hasMetadata ? root.metadata : undefined
                    accent: root.accent
                    fallbackDirector: root.director
                    fallbackCast: root.cast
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
