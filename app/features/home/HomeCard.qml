import QtQuick
import QtQuick.Controls
import Corvane.Widgets
import Corvane.Metadata

// One card of a home rail: the poster (metadata artwork for movies and series, the channel's own logo
// for a live card) and the title in up to two lines. Hover and the keyboard's current card tint it
// with the accent colour.
Item {
    id: card

    property string title: ""
    property string imageUrl: ""
    property bool live: false
    property string mediaType: "movie"
    property real cardWidth: 154
    property real posterHeight: 222
    property color accentColor: "#FF6D0B07"
    property bool current: false

    signal activated()

    width: cardWidth
    height: posterHeight + 68

    // A plain rounded panel, drawn in bands so no see-through fill is tall enough for the painter to
    // hand it to its threads; no offscreen layer per card.
    BandedRectangle {
        id: poster

        width: parent.width
        height: card.posterHeight
        radius: 12
        color: Qt.rgba(1, 1, 1, 0.08)
        borderWidth: 1
        borderColor: card.current ? card.accentColor : Qt.rgba(1, 1, 1, 0.10)
        clip: true

        MetadataPoster {
            objectName: card.objectName + "Poster"
            anchors.fill: parent
            anchors.margins: card.live ? 12 : 1
            title: card.title
            fallbackImageUrl: card.imageUrl
            mediaType: card.mediaType
            isLive: card.live
        }

        // Over the picture: under it the poster would hide the tint.
        Rectangle {
            objectName: card.objectName + "Tint"
            anchors.fill: parent
            radius: poster.radius
            visible: mouse.containsMouse || card.current
            color: Qt.rgba(card.accentColor.r, card.accentColor.g, card.accentColor.b, card.current ? 0.35 : 0.22)
        }
    }

    Label {
        anchors.top: poster.bottom
        anchors.topMargin: 8
        width: parent.width
        text: card.title
        horizontalAlignment: Text.AlignLeft
        textFormat: Text.PlainText
        color: "white"
        font.pixelSize: 14
        maximumLineCount: 2
        wrapMode: Text.Wrap
        elide: Text.ElideRight
    }

    MouseArea {
        id: mouse

        anchors.fill: parent
        hoverEnabled: true
        cursorShape: Qt.PointingHandCursor
        onClicked: card.activated()
    }
}
