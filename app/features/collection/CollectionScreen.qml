import QtQuick
import QtQuick.Controls
import Corvane.Core
import Corvane.Widgets
import Corvane.Features.Collection

// The titles of one genre or one person that the subscription contains, as a poster grid. Page
// properties (CollectionPages in core/navigation): `person`, or `genreId`, `genreName` and
// `genreMediaType`; `accent` optional. Header, grid and footer scroll as one.
ScreenPage {
    id: root

    property var person: ({})
    property int genreId: -1
    property string genreName: ""
    property string genreMediaType: "movie"
    property color accent: "transparent"

    readonly property int columns: controller.columnsFor(width)
    readonly property real cellWidth: (width - 48 - 16 * (columns - 1)) / columns

    backAction: () => Navigator.popPage(root.pageId)
    Component.onCompleted: if (pageId > 0) controller.start()

    CollectionController {
        id: controller
        person: root.person ?? ({})
        genreId: root.genreId
        genreName: root.genreName
        genreMediaType: root.genreMediaType
        accent: root.accent
        languageTag: Strings.current.languageCode
    }

    CatalogBackground {
        anchors.fill: parent
        brandColor: controller.backgroundColor
        logoUrl: controller.providerIcon

        GridView {
            id: grid

            objectName: "collectionGrid"
            anchors.fill: parent
            // Each cell carries its 16 gap at its right side, and the view fits its columns into the
            // width inside these margins: 24 on both sides would leave room for one column less, an empty
            // band at the right. Cells then lie 24 from both edges in either direction.
            leftMargin: LayoutMirroring.enabled ? 0 : 24
            rightMargin: LayoutMirroring.enabled ? 8 : 0
            topMargin: 16
            bottomMargin: 24
            clip: true
            cellWidth: root.cellWidth + 16
            cellHeight: root.cellWidth / 0.59 + 16
            // Short content scrolls too.
            boundsBehavior: Flickable.DragAndOvershootBounds
            flickableDirection: Flickable.VerticalFlick
            model: controller.titles

            // The view sets the header against its end margin; the column keeps 24 from both edges.
            header: Item {
                width: grid.width - grid.leftMargin - grid.rightMargin - 24
                height: headerColumn.implicitHeight

            Column {
                id: headerColumn
                width: grid.width - 48
                spacing: 16
                bottomPadding: 16

                Row {
                    width: parent.width
                    spacing: 8

                    ToolButton {
                        objectName: "collectionBack"
                        contentItem: AppIcon { icon: Qt.application.layoutDirection === Qt.RightToLeft ? "arrow-right" : "arrow-left"; color: "white" }
                        font.pixelSize: 22
                        onClicked: Navigator.popPage(root.pageId)
                    }
                    Label {
                        objectName: "collectionTitle"
                        anchors.verticalCenter: parent.verticalCenter
                        width: parent.width - 60
                        text: controller.title
                        horizontalAlignment: Text.AlignLeft
                        textFormat: Text.PlainText
                        color: "white"
                        font.pixelSize: 24
                        font.bold: true
                        elide: Text.ElideRight
                    }
                }

                CollectionPersonHeader {
                    width: parent.width
                    visible: controller.personMode
                    name: controller.title
                    birthday: controller.birthday
                    biography: controller.biography
                    portraitUrl: controller.portraitUrl
                }

                Label {
                    objectName: "collectionHeading"
                    text: controller.headingText
                    textFormat: Text.PlainText
                    color: "white"
                    font.pixelSize: 18
                    font.bold: true
                }

                Row {
                    spacing: 8

                    Repeater {
                        model: [{ "key": "all", "text": controller.allText },
                                { "key": "movies", "text": controller.moviesText },
                                { "key": "series", "text": controller.seriesText }]

                        delegate: GlassSurface {
                            id: chip

                            required property var modelData
                            readonly property bool chosen: controller.filter === modelData.key

                            objectName: "collectionChip_" + modelData.key
                            width: chipLabel.implicitWidth + 32
                            height: 36
                            cornerRadius: 18
                            selected: chosen
                            accentColor: controller.accentColor

                            Label {
                                id: chipLabel
                                anchors.centerIn: parent
                                text: chip.modelData.text
                                textFormat: Text.PlainText
                                color: "white"
                                font.bold: chip.chosen
                            }
                            MouseArea {
                                anchors.fill: parent
                                onClicked: controller.filter = chip.modelData.key
                            }
                        }
                    }
                }
            }
            }

            delegate: CollectionCell {
                required property int index
                required property string title
                required property string poster

                objectName: "collectionCell" + index
                width: root.cellWidth
                height: root.cellWidth / 0.59
                titleText: title
                posterUrl: poster
                onActivated: controller.openTitle(index)
            }

            footer: Item {
                width: grid.width - grid.leftMargin - grid.rightMargin - 24
                height: footerView.implicitHeight

            CollectionFooter {
                id: footerView
                width: grid.width - 48
                loading: controller.loading
                accent: controller.accentColor
                message: controller.footerText
                buttonText: controller.footerButtonText
                onPressed: controller.pressFooterButton()
            }
            }
        }
    }
}
