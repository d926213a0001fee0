import QtQuick
import QtQuick.Controls
import Corvane.Core
import Corvane.Widgets

// A titled horizontal rail of cards, built lazily, with scroll arrows and an optional "All" button.
// Tab reaches the list as one stop; the arrow keys move the current card and Enter opens it.
HorizontalScrollArrows {
    id: rail

    property string title: ""
    property var model: null
    property bool compact: false
    property bool showAll: false
    property real scale: 1
    property color accentColor: "#FF6D0B07"

    readonly property real cardWidth: (compact ? 180 : 154) * scale
    readonly property real posterHeight: (compact ? 100 : 222) * scale

    // The cards are built between frames, in the height they will take, so nothing below them moves.
    reservedListHeight: posterHeight + 68

    signal allClicked()
    signal cardActivated(int row)

    header: Component {
        Label {
            text: rail.title
            textFormat: Text.PlainText
            color: "white"
            font.pixelSize: 21 * rail.scale
            font.bold: true
            elide: Text.ElideRight
        }
    }

    trailing: rail.showAll ? allButton : null

    Component {
        id: allButton

        Button {
            objectName: rail.objectName + "All"
            flat: true
            text: Strings.current.all
            onClicked: rail.allClicked()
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

            delegate: HomeCard {
                required property int index
                required property var model

                objectName: rail.objectName + "Card" + index
                title: model.title
                imageUrl: model.imageUrl
                live: model.live
                mediaType: model.mediaType
                cardWidth: rail.cardWidth
                posterHeight: rail.posterHeight
                accentColor: rail.accentColor
                current: cards.activeFocus && ListView.isCurrentItem
                onActivated: rail.cardActivated(index)
            }
        }
    }
}
