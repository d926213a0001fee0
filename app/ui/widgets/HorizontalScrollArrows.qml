import QtQuick
import QtQuick.Layouts
import Corvane.Widgets

// A horizontal list under an optional header row, with a pair of buttons that scroll it by 80 % of
// its visible width. `list` builds the list: a horizontal ListView (or another Flickable), which this
// component watches and scrolls; the buttons are shown only while the list can scroll. Without a
// header the buttons sit alone at the end of the line.
Item {
    id: root

    property Component header: null
    property Component trailing: null
    property Component list: null

    readonly property Item listItem: listLoader.item
    readonly property alias leftEnabled: arrowsState.leftEnabled
    readonly property alias rightEnabled: arrowsState.rightEnabled
    // While the list fits, or has no extent yet, the pair is hidden.
    readonly property bool buttonsShown: arrowsState.leftEnabled || arrowsState.rightEnabled

    // Its width comes from its container, as a horizontal list's does.
    implicitHeight: layout.implicitHeight

    onHeaderChanged: arrowsState.requestUpdate()
    onTrailingChanged: arrowsState.requestUpdate()

    HorizontalScrollArrowsState {
        id: arrowsState

        list: listLoader.item
    }

    Column {
        id: layout

        width: parent.width

        RowLayout {
            visible: root.header !== null || root.buttonsShown
            width: parent.width
            spacing: 12

            Loader {
                visible: root.header !== null
                Layout.fillWidth: true
                sourceComponent: root.header
            }
            // Without a header the pair goes to the end of the line.
            Item {
                visible: root.header === null
                Layout.fillWidth: true
            }
            Loader {
                visible: root.header !== null && root.trailing !== null
                active: visible
                sourceComponent: root.trailing
            }
            ScrollButtonPair {
                id: pair

                objectName: "scrollButtons"
                visible: root.buttonsShown
                scrollState: arrowsState
            }
        }

        // The gap under a header row.
        Item {
            visible: root.header !== null
            width: 1
            height: 12
        }

        Loader {
            id: listLoader

            width: parent.width
            sourceComponent: root.list
        }
    }
}
