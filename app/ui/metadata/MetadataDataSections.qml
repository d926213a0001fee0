import QtQuick
import QtQuick.Controls
import Corvane.Core
import Corvane.Widgets
import Corvane.Metadata

// The metadata facts that close an information panel: the labelled fact lines, the provider's cast
// line when the metadata has no cast, the cast rail (a card opens the person's collection) and the
// photos rail (a thumbnail opens the gallery). Takes no height when there is nothing to show.
Column {
    id: root

    property var details
    property color accent: "#CDAE50"
    property string fallbackDirector: ""
    property string fallbackCast: ""

    signal personActivated(var person)

    onPersonActivated: person => {
        if (typeof CollectionPages !== "undefined")
            CollectionPages.openPerson(person, root.accent)
    }

    function showGallery(index) {
        const gallery = galleryComponent.createObject(Overlay.overlay, { urls: view.gallery, initialIndex: index })
        gallery.closed.connect(gallery.destroy)
        gallery.open()
        return gallery
    }

    MetadataDetailsView {
        id: view

        details: root.details
        fallbackDirector: root.fallbackDirector
        fallbackCast: root.fallbackCast
        languageCode: Strings.current.languageCode
    }

    Component {
        id: galleryComponent

        MetadataGallery {}
    }

    Text {
        objectName: "metadataFacts"
        visible: text !== ""
        width: parent.width
        topPadding: 16
        text: view.factsText
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        color: Qt.rgba(1, 1, 1, 0.7)
        font.pixelSize: 14
        lineHeight: 1.6
    }

    Text {
        objectName: "providerCastLine"
        visible: text !== ""
        width: parent.width
        topPadding: 16
        text: view.providerCastLine
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        color: "white"
        font.pixelSize: 14
        lineHeight: 1.5
    }

    Item { visible: castRail.visible; width: 1; height: 24 }

    HorizontalScrollArrows {
        id: castRail

        objectName: "castRail"
        visible: view.castCards.length > 0
        width: parent.width
        header: Component {
            Label { text: view.castLabel; textFormat: Text.PlainText; color: "white"; font.pixelSize: 18; font.bold: true }
        }
        list: Component {
            ListView {
                objectName: "castList"
                orientation: ListView.Horizontal
                height: 222
                spacing: 14
                clip: true
                boundsBehavior: Flickable.StopAtBounds
                model: view.castCards

                delegate: GlassSurface {
                    required property var modelData
                    required property int index

                    objectName: "castCard" + index
                    width: 112
                    height: 222
                    cornerRadius: 16

                    Column {
                        width: parent.width
                        spacing: 0

                        Item {
                            width: 112
                            height: 146

                            RoundedClip {
                                anchors.fill: parent
                                radius: 10
                                visible: modelData.photo !== ""
                                MetadataImage { anchors.fill: parent; url: modelData.photo }
                            }
                            PosterIcon { visible: modelData.photo === ""; icon: "account"; size: 40 }
                        }
                        Item { width: 1; height: 8 }
                        Text {
                            objectName: "castName"
                            width: parent.width
                            leftPadding: 6; rightPadding: 6
                            text: modelData.name
                            horizontalAlignment: Text.AlignLeft
                            textFormat: Text.PlainText
                            color: "white"
                            font.pixelSize: 14
                            elide: Text.ElideRight
                            maximumLineCount: 1
                        }
                        Item { width: 1; height: 3 }
                        Text {
                            width: parent.width
                            leftPadding: 6; rightPadding: 6
                            text: modelData.character
                            horizontalAlignment: Text.AlignLeft
                            textFormat: Text.PlainText
                            color: Qt.rgba(1, 1, 1, 0.6)
                            font.pixelSize: 12
                            wrapMode: Text.Wrap
                            maximumLineCount: 2
                            elide: Text.ElideRight
                        }
                    }

                    MouseArea {
                        anchors.fill: parent
                        enabled: modelData.tappable
                        cursorShape: enabled ? Qt.PointingHandCursor : Qt.ArrowCursor
                        onClicked: root.personActivated(modelData.person)
                    }
                }
            }
        }
    }

    Item { visible: photosRail.visible; width: 1; height: 20 }

    HorizontalScrollArrows {
        id: photosRail

        objectName: "photosRail"
        visible: view.gallery.length > 0
        width: parent.width
        header: Component {
            Label { text: view.photosLabel; textFormat: Text.PlainText; color: "white"; font.pixelSize: 18; font.bold: true }
        }
        list: Component {
            ListView {
                objectName: "photosList"
                orientation: ListView.Horizontal
                height: 130
                spacing: 12
                clip: true
                boundsBehavior: Flickable.StopAtBounds
                model: view.gallery

                delegate: GlassSurface {
                    required property string modelData
                    required property int index

                    objectName: "photo" + index
                    width: 220
                    height: 130
                    cornerRadius: 16

                    MetadataImage { anchors.fill: parent; url: modelData }
                    MouseArea {
                        anchors.fill: parent
                        cursorShape: Qt.PointingHandCursor
                        onClicked: root.showGallery(index)
                    }
                }
            }
        }
    }
}
