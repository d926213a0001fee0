import QtQuick
import QtQuick.Controls
import Corvane.Widgets
import Corvane.Features.Home

// One trending list as a row of large landscape cards: artwork, title, rating line and rank. Sizes follow
// the window width. Activating a card hands its row back; the rail keeps no state and loads nothing.
HorizontalScrollArrows {
    id: rail

    property string title: ""
    property var model: null
    property color accentColor: "#FF6D0B07"
    property real windowWidth: 1440

    readonly property real sizeScale: TrendingRailGeometry.scale(windowWidth)
    readonly property real cardWidth: TrendingRailGeometry.cardWidth(windowWidth)
    readonly property real cardHeight: cardWidth * 9 / 16

    // The cards are built between frames, in the height they will take, so nothing below them moves.
    reservedListHeight: cardHeight

    signal cardActivated(int row)

    header: Component {
        Label {
            text: rail.title
            textFormat: Text.PlainText
            color: "white"
            font.pixelSize: 21 * rail.sizeScale
            font.bold: true
            elide: Text.ElideRight
        }
    }

    list: Component {
        ListView {
            id: cards

            objectName: rail.objectName + "List"
            orientation: ListView.Horizontal
            height: rail.reservedListHeight
            spacing: 16
            clip: true
            model: rail.model
            activeFocusOnTab: true
            keyNavigationEnabled: true
            highlightFollowsCurrentItem: false
            boundsBehavior: Flickable.StopAtBounds
            reuseItems: true
            pixelAligned: true

            Keys.onReturnPressed: rail.cardActivated(currentIndex)
            Keys.onEnterPressed: rail.cardActivated(currentIndex)
            Keys.onSpacePressed: rail.cardActivated(currentIndex)

            RepaintArea {}

            delegate: TrendingCard {
                required property int index
                required property var model

                objectName: rail.objectName + "Card" + index
                rank: index + 1
                title: model.title
                imageUrl: model.imageUrl
                ratingText: model.ratingText
                width: rail.cardWidth
                height: rail.cardHeight
                sizeScale: rail.sizeScale
                accentColor: rail.accentColor
                current: cards.activeFocus && ListView.isCurrentItem
                onActivated: rail.cardActivated(index)
            }
        }
    }
}
