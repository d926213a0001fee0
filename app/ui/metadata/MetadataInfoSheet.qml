import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Corvane.Core
import Corvane.Widgets
import Corvane.Metadata

// The metadata information sheet: title and close button, backdrop, facts line, overview, the data
// sections and the attribution, on a glass panel taking 85 % of the window's height.
Popup {
    id: root

    property var details
    property color accent: "#CDAE50"

    parent: Overlay.overlay
    width: parent ? parent.width : 0
    height: parent ? parent.height * 0.85 : 0
    x: 0
    y: parent ? parent.height - height : 0
    modal: true
    // Dims the page darker; the dark theme's own dim is a light grey.
    Overlay.modal: Rectangle { color: "#99000000" }
    dim: true
    padding: 0
    closePolicy: Popup.CloseOnPressOutside | Popup.CloseOnEscape
    // Escape reaches a popup only while it holds the focus.
    focus: true
    background: null

    MetadataDetailsView {
        id: view

        details: root.details
        languageCode: Strings.current.languageCode
    }

    contentItem: GlassSurface {
        cornerRadius: 16
        hasFill: true
        fillColor: "#E6151515"
        LayoutMirroring.enabled: AppLanguage.rightToLeft
        LayoutMirroring.childrenInherit: true

        Flickable {
            id: scroller

            anchors.fill: parent
            anchors.margins: 28
            contentWidth: width
            contentHeight: sheetColumn.implicitHeight
            clip: true
            boundsBehavior: Flickable.StopAtBounds
            ScrollBar.vertical: ScrollBar {}

            Column {
                id: sheetColumn

                width: scroller.width
                spacing: 0

                RowLayout {
                    width: parent.width

                    Label {
                        objectName: "sheetTitle"
                        Layout.fillWidth: true
                        text: view.title
                        textFormat: Text.PlainText
                        horizontalAlignment: Text.AlignLeft
                        color: "white"
                        font.pixelSize: 26
                        font.bold: true
                        wrapMode: Text.Wrap
                    }
                    ToolButton {
                        objectName: "sheetClose"
                        contentItem: AppIcon { icon: "close"; color: "white" }
                        onClicked: root.close()
                    }
                }
                Item { visible: backdrop.visible; width: 1; height: 16 }
                MetadataImage {
                    id: backdrop

                    objectName: "sheetBackdrop"
                    visible: view.backdrop !== "" && !failed
                    width: parent.width
                    height: Math.min(width * 9 / 16, 360)
                    url: view.backdrop
                    fallback: null
                }
                Item { width: 1; height: 20 }
                Text {
                    objectName: "sheetFacts"
                    width: parent.width
                    text: view.sheetFactsLine
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    color: Qt.rgba(1, 1, 1, 0.6)
                }
                Item { width: 1; height: 16 }
                Text {
                    objectName: "sheetOverview"
                    width: parent.width
                    text: view.overview
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    color: "white"
                    font.pixelSize: 17
                    lineHeight: 1.6
                }
                MetadataDataSections {
                    width: parent.width
                    details: root.details
                    accent: root.accent
                }
                Item { width: 1; height: 24 }
                TmdbAttribution {
                    noticeWidth: parent.width
                }
            }
        }
    }
}
