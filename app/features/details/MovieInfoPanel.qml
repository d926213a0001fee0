import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Corvane.Core
import Corvane.Widgets
import Corvane.Metadata

// The movie details page's information panel: title (or the title's logo), chips, plot (or the
// loading line), the watch state line, then the metadata's data sections, or the provider's director
// and cast when no metadata is known.
Rectangle {
    id: root

    property color accent: "#CDAE50"
    property string title
    property string movieName
    property string titleLogo
    property string ratingText
    property string releaseDate
    property string duration
    property string genre
    property var metadataGenres: []
    property bool watched
    property bool loading
    property bool hasMetadata
    // The movie's metadata details (MetadataDetailsArgument); shown only while hasMetadata.
    property var metadata
    property string plot
    property string watchStateKey
    property string director
    property string cast
    property real panelPadding: 22
    property real titleSize: 34
    property real plotSize: 15

    readonly property bool compact: panelPadding < 22

    radius: 26
    color: Qt.rgba(1, 1, 1, 0.06)
    border.color: Qt.rgba(1, 1, 1, 0.1)

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: root.panelPadding
        spacing: 0

        MetadataTitle {
            objectName: "detailsTitle"
            Layout.fillWidth: true
            title: root.title !== "" ? root.title : root.movieName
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
                label: root.ratingText
            }
            DetailInfoChip {
                visible: root.releaseDate !== ""
                icon: "calendar"; iconColor: root.accent; compact: root.compact
                label: root.releaseDate
            }
            DetailInfoChip {
                visible: root.duration !== ""
                icon: "timer"; iconColor: root.accent; compact: root.compact
                label: root.duration
            }
            MetadataGenreChips {
                objectName: "metadataGenreChips"
                visible: root.hasMetadata && root.metadataGenres.length > 0
                width: Math.min(parent.width, oneLineWidth)
                details: root.metadata
                mediaType: "movie"
                accent: root.accent
                compact: root.compact
            }
            DetailInfoChip {
                visible: !(root.hasMetadata && root.metadataGenres.length > 0) && root.genre !== ""
                icon: "filmstrip"; iconColor: root.accent; compact: root.compact
                label: root.genre
            }
            DetailInfoChip {
                visible: root.watched
                icon: "eye"; iconColor: root.accent; compact: root.compact
                label: Strings.current.watched
            }
        }

        DetailsInfoScroll {
            objectName: "detailsInfoScroll"
            Layout.fillWidth: true
            Layout.fillHeight: true
            Layout.topMargin: 0.85 * root.panelPadding

            ColumnLayout {
                width: parent.width
                spacing: 0

                RowLayout {
                    objectName: "loadingLine"
                    visible: root.loading && !root.hasMetadata
                    spacing: 10
                    BusyIndicator {
                        implicitWidth: 18
                        implicitHeight: 18
                        running: parent.visible
                    }
                    Label { text: Strings.current.loadingMovieDetails }
                }
                Label {
                    objectName: "detailsPlot"
                    Layout.fillWidth: true
                    visible: !(root.loading && !root.hasMetadata)
                    text: root.plot !== "" ? root.plot : Strings.current.noDescriptionAvailable
                    textFormat: Text.PlainText
                    wrapMode: Text.WordWrap
                    font.pixelSize: root.plotSize
                    lineHeight: 1.45
                }
                RowLayout {
                    objectName: "watchStateLine"
                    visible: root.watchStateKey !== ""
                    Layout.topMargin: 0.7 * root.panelPadding
                    spacing: 8
                    AppIcon { icon: "play"; color: root.accent; size: 18 }
                    Label { text: Strings.current._text(root.watchStateKey); textFormat: Text.PlainText }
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
                Repeater {
                    model: root.hasMetadata ? [] : [root.director, root.cast]
                                                                .filter(text => text !== "")
                    Label {
                        required property int index
                        required property string modelData
                        Layout.fillWidth: true
                        Layout.topMargin: index === 0 ? 16 : 0
                        text: modelData
                        textFormat: Text.PlainText
                        wrapMode: Text.WordWrap
                        font.pixelSize: 14
                        lineHeight: 1.5
                    }
                }
            }
        }
    }
}
