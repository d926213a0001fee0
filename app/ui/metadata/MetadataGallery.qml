import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Corvane.Core
import Corvane.Widgets
import Corvane.Metadata

// The full-window gallery: one zoomable page per image, in the text direction, with a counter and
// arrow buttons in a header laid out left to right in every language. A tap outside closes it.
Popup {
    id: root

    property var urls: []
    property int initialIndex: 0
    readonly property alias index: galleryState.index
    readonly property alias counterText: galleryState.counterText
    readonly property alias leftEnabled: galleryState.leftEnabled
    readonly property alias rightEnabled: galleryState.rightEnabled

    // Animates to the page `step` away from the one shown (250 ms, easing out).
    function move(step) {
        const target = galleryState.index + step
        if (target >= 0 && target < root.urls.length)
            pages.currentIndex = target
    }

    parent: Overlay.overlay
    x: 20
    y: 20
    width: parent ? parent.width - 40 : 0
    height: parent ? parent.height - 40 : 0
    modal: true
    // Dims the page darker; the dark theme's own dim is a light grey.
    Overlay.modal: Rectangle { color: "#99000000" }
    dim: true
    padding: 0
    closePolicy: Popup.CloseOnPressOutside | Popup.CloseOnEscape
    background: null

    MetadataGalleryState {
        id: galleryState

        count: root.urls.length
        index: root.initialIndex
        rightToLeft: AppLanguage.rightToLeft
    }

    contentItem: GlassSurface {
        cornerRadius: 16
        hasFill: true
        fillColor: "#E6101010"

        ColumnLayout {
            anchors.fill: parent
            spacing: 0

            RowLayout {
                LayoutMirroring.enabled: false
                LayoutMirroring.childrenInherit: true
                Layout.fillWidth: true
                Layout.margins: 8
                spacing: 4

                Item { width: 8; height: 1 }
                Label {
                    objectName: "galleryCounter"
                    text: galleryState.counterText
                    textFormat: Text.PlainText
                    color: "white"
                }
                Item { Layout.fillWidth: true }
                ToolButton {
                    objectName: "galleryLeft"
                    contentItem: AppIcon { icon: "arrow-left"; color: "white" }
                    enabled: galleryState.leftEnabled
                    opacity: enabled ? 1 : 0.35
                    onClicked: root.move(galleryState.leftStep)
                }
                ToolButton {
                    objectName: "galleryRight"
                    contentItem: AppIcon { icon: "arrow-right"; color: "white" }
                    enabled: galleryState.rightEnabled
                    opacity: enabled ? 1 : 0.35
                    onClicked: root.move(galleryState.rightStep)
                }
                ToolButton {
                    objectName: "galleryClose"
                    contentItem: AppIcon { icon: "close"; color: "white" }
                    onClicked: root.close()
                }
            }

            ListView {
                id: pages

                objectName: "galleryPages"
                Layout.fillWidth: true
                Layout.fillHeight: true
                clip: true
                orientation: ListView.Horizontal
                layoutDirection: AppLanguage.rightToLeft ? Qt.RightToLeft : Qt.LeftToRight
                snapMode: ListView.SnapOneItem
                // As a swipe view: the current page is the one shown, whether swiped to or animated to.
                highlightRangeMode: ListView.StrictlyEnforceRange
                preferredHighlightBegin: 0
                preferredHighlightEnd: 0
                highlightMoveDuration: 250
                boundsBehavior: Flickable.StopAtBounds
                model: root.urls
                currentIndex: root.initialIndex
                onCurrentIndexChanged: galleryState.index = currentIndex
                Component.onCompleted: positionViewAtIndex(root.initialIndex, ListView.Beginning)

                delegate: Flickable {
                    id: page

                    required property string modelData
                    required property int index
                    property real zoom: 1
                    readonly property bool shown: ListView.isCurrentItem

                    // Leaving a page resets its zoom.
                    onShownChanged: if (!shown) zoom = 1
                    width: pages.width
                    height: pages.height
                    contentWidth: width * zoom
                    contentHeight: height * zoom
                    interactive: zoom > 1
                    clip: true
                    boundsBehavior: Flickable.StopAtBounds

                    MetadataImage {
                        width: page.contentWidth
                        height: page.contentHeight
                        fillMode: Image.PreserveAspectFit
                        placeholderOpacity: 0.38
                        url: page.modelData
                    }
                    WheelHandler {
                        acceptedModifiers: Qt.ControlModifier
                        onWheel: event => page.zoom = Math.max(1, Math.min(4, page.zoom * (event.angleDelta.y > 0 ? 1.25 : 0.8)))
                    }
                    PinchHandler {
                        target: null
                        onActiveScaleChanged: page.zoom = Math.max(1, Math.min(4, activeScale))
                    }
                    TapHandler {
                        onDoubleTapped: page.zoom = page.zoom > 1 ? 1 : 2.5
                    }
                }
            }
        }
    }
}
