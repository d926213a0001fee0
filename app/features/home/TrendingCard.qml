import QtQuick
import QtQuick.Controls
import Corvane.Widgets

// One card of a trending rail: the artwork filling the card under a dark gradient, the title and rating
// at the start edge, the rank at the end edge. Start and end follow the text direction.
GlassSurface {
    id: card

    property int rank: 1
    property string title: ""
    property string imageUrl: ""
    property string ratingText: ""
    property real sizeScale: 1
    property bool current: false
    readonly property string accessibleName: rank + ". " + title

    signal activated()

    cornerRadius: 16
    selected: false

    Accessible.role: Accessible.Button
    Accessible.name: card.accessibleName
    Accessible.onPressAction: card.activated()

    NetworkImage {
        id: artwork

        objectName: "artwork"
        anchors.fill: parent
        url: card.imageUrl
        fillMode: Image.PreserveAspectCrop
        fallback: Component {
            Item {
                HomeIcon {
                    objectName: "fallbackIcon"
                    anchors.centerIn: parent
                    name: "movie"
                    size: 48
                    color: Qt.rgba(1, 1, 1, 0.24)
                }
            }
        }
    }

    Rectangle {
        anchors.fill: parent
        gradient: Gradient {
            GradientStop { position: 0.0; color: "transparent" }
            GradientStop { position: 0.35; color: "transparent" }
            GradientStop { position: 1.0; color: "#F2000000" }
        }
    }

    Rectangle {
        anchors.fill: parent
        color: card.current ? Qt.rgba(card.accentColor.r, card.accentColor.g, card.accentColor.b, 0.32)
                            : mouse.containsMouse ? Qt.rgba(card.accentColor.r, card.accentColor.g,
                                                            card.accentColor.b, 0.18)
                                                  : "transparent"
    }

    Column {
        objectName: "titleBlock"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.leftMargin: 18
        anchors.rightMargin: 64
        anchors.bottomMargin: 16
        spacing: 7

        Label {
            objectName: "title"
            width: parent.width
            text: card.title
            textFormat: Text.PlainText
            horizontalAlignment: Text.AlignLeft
            color: "white"
            font.pixelSize: 18 * card.sizeScale
            font.bold: true
            maximumLineCount: 2
            wrapMode: Text.Wrap
            elide: Text.ElideRight
        }

        Label {
            objectName: "rating"
            visible: card.ratingText !== ""
            text: card.ratingText
            textFormat: Text.PlainText
            color: "white"
            font.pixelSize: 14
        }
    }

    Label {
        objectName: "rank"
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.rightMargin: 16
        anchors.bottomMargin: 16
        text: "#" + card.rank
        textFormat: Text.PlainText
        color: "white"
        font.pixelSize: 26 * card.sizeScale
        font.weight: Font.Black
    }

    MouseArea {
        id: mouse

        anchors.fill: parent
        hoverEnabled: true
        cursorShape: Qt.PointingHandCursor
        onClicked: card.activated()
    }
}
