import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Corvane.Core
import Corvane.Widgets

// One episode row: artwork (the provider's, else the metadata still), title, plot, air date and length
// (or "Tap to play"), and a play mark; the whole row plays the episode.
Rectangle {
    id: root

    property int rowIndex
    property string title
    property string overview
    property string airDate
    property string duration
    property string image
    property string metadataImage
    property real rowPadding: 12
    property color accent: "#CDAE50"

    signal pressed()

    objectName: "episodeItem" + rowIndex
    implicitHeight: row.implicitHeight + 2 * rowPadding
    radius: 16
    color: Qt.rgba(1, 1, 1, 0.06)
    border.color: Qt.rgba(1, 1, 1, 0.1)

    RowLayout {
        id: row
        anchors.fill: parent
        anchors.margins: root.rowPadding
        spacing: root.rowPadding

        EpisodeArtwork {
            Layout.alignment: Qt.AlignTop
            primaryUrl: root.image
            fallbackUrl: root.metadataImage
        }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 4
            Label {
                Layout.fillWidth: true
                objectName: "episodeTitle"
                text: root.title
                horizontalAlignment: Text.AlignLeft
                textFormat: Text.PlainText
                color: "white"
                font.weight: Font.Bold
                // Providers start every title with the series name; the season and episode at its end
                // are what tells the rows apart.
                elide: Text.ElideMiddle
                maximumLineCount: 1
            }
            Label {
                Layout.fillWidth: true
                visible: root.overview !== ""
                text: root.overview
                horizontalAlignment: Text.AlignLeft
                textFormat: Text.PlainText
                color: Qt.rgba(1, 1, 1, 0.7)
                wrapMode: Text.WordWrap
                elide: Text.ElideRight
                maximumLineCount: 2
                font.pixelSize: 13
            }
            Label {
                visible: root.airDate !== ""
                text: root.airDate
                textFormat: Text.PlainText
                color: Qt.rgba(1, 1, 1, 0.6)
                font.pixelSize: 12
            }
            Label {
                Layout.fillWidth: true
                text: root.duration !== "" ? root.duration : Strings.current.tapToPlay
                horizontalAlignment: Text.AlignLeft
                textFormat: Text.PlainText
                color: Qt.rgba(1, 1, 1, 0.6)
                font.pixelSize: 12
                elide: Text.ElideRight
            }
        }
        AppIcon {
            Layout.alignment: Qt.AlignVCenter
            icon: "play"
            color: root.accent
            size: 20
        }
    }
    MouseArea {
        anchors.fill: parent
        onClicked: root.pressed()
    }
}
