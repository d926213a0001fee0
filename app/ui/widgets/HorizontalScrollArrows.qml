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
    // When set, the list is built between frames in this much height held for it from the start, so what
    // stands below does not move when it arrives; else it is built at once and takes its own height.
    property real reservedListHeight: -1

    // The list is still being built between frames: it shows nothing and takes no input yet.
    readonly property bool listBuilding: listLoader.status === Loader.Loading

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
            // Undefined leaves the height to the list.
            height: root.reservedListHeight >= 0 ? root.reservedListHeight : undefined
            asynchronous: root.reservedListHeight >= 0
            sourceComponent: root.list
        }
    }
}
