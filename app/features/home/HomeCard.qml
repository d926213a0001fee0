import QtQuick
import QtQuick.Controls
import Corvane.Widgets

// One card of a home rail: the poster (a live card shows the channel's own logo) and the title in up to
// two lines. Hover and the keyboard's current card tint it with the accent colour.
Item {
    id: card

    property string title: ""
    property string imageUrl: ""
    property bool live: false
    property real cardWidth: 154
    property real posterHeight: 222
    property color accentColor: "#FF6D0B07"
    property bool current: false

    signal activated()

    width: cardWidth
    height: posterHeight + 68

    GlassSurface {
        id: poster

        width: parent.width
        height: card.posterHeight
        cornerRadius: 12
        hasFill: mouse.containsMouse || card.current
        fillColor: Qt.rgba(card.accentColor.r, card.accentColor.g, card.accentColor.b,
                           card.current ? 0.35 : 0.22)

        NetworkImage {
            anchors.fill: parent
            anchors.margins: card.live ? 12 : 0
            url: card.imageUrl
            fillMode: card.live ? Image.PreserveAspectFit : Image.PreserveAspectCrop
            fallback: Component {
                Item {
                    ImageIcon {
                        anchors.centerIn: parent
                        size: 36
                        color: Qt.rgba(1, 1, 1, 0.4)
                    }
                }
            }
        }
    }

    Label {
        anchors.top: poster.bottom
        anchors.topMargin: 8
        width: parent.width
        text: card.title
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
