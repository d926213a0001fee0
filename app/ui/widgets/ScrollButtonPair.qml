import QtQuick
import QtQuick.Controls
import Corvane.Widgets

// The two scroll buttons of HorizontalScrollArrows in a glass pill. The pair is always laid out left to
// right, so the left chevron stays on the left in right-to-left layouts.
GlassSurface {
    id: root

    property HorizontalScrollArrowsState scrollState: null

    component ArrowButton: AbstractButton {
        id: button

        property bool pointsLeft: true

        implicitWidth: 36
        implicitHeight: 32
        padding: 0
        Accessible.name: text

        background: Rectangle {
            color: button.pressed ? Qt.rgba(1, 1, 1, 0.12) : button.hovered ? Qt.rgba(1, 1, 1, 0.06)
                                                                              : "transparent"
        }

        contentItem: Item {
            ChevronIcon {
                anchors.centerIn: parent
                pointsLeft: button.pointsLeft
                color: button.enabled ? Qt.rgba(1, 1, 1, 0.70) : Qt.rgba(1, 1, 1, 0.24)
            }
        }
    }

    cornerRadius: 12
    selected: false
    implicitWidth: buttons.implicitWidth + 2 * border.width
    implicitHeight: 32
    LayoutMirroring.enabled: false
    LayoutMirroring.childrenInherit: true

    Row {
        id: buttons

        ArrowButton {
            objectName: "scrollLeftButton"
            pointsLeft: true
            enabled: root.scrollState ? root.scrollState.leftEnabled : false
            text: root.scrollState ? root.scrollState.scrollLeftLabel : ""
            onClicked: root.scrollState.scrollLeft()
        }
        ArrowButton {
            objectName: "scrollRightButton"
            pointsLeft: false
            enabled: root.scrollState ? root.scrollState.rightEnabled : false
            text: root.scrollState ? root.scrollState.scrollRightLabel : ""
            onClicked: root.scrollState.scrollRight()
        }
    }
}
