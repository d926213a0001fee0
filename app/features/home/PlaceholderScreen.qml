import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Corvane.Core
import Corvane.Widgets

// Stands in for a screen that is not part of the app yet: its name and a way back.
ScreenPage {
    id: page

    // `title` (the screen to come) is the page's own.

    backAction: () => Navigator.popPage(page.pageId)

    Rectangle {
        anchors.fill: parent
        color: "#FF0C0C0C"
    }

    RowLayout {
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.margins: 24
        spacing: 12

        ToolButton {
            objectName: "placeholderBack"
            focus: true
            onClicked: Navigator.popPage(page.pageId)
            contentItem: HomeIcon {
                name: "chevron-left"
                color: "white"
                transform: Scale {
                    origin.x: 12
                    xScale: page.LayoutMirroring.enabled ? -1 : 1
                }
            }
        }

        Label {
            Layout.fillWidth: true
            text: page.title
            horizontalAlignment: Text.AlignLeft
            textFormat: Text.PlainText
            color: "white"
            font.pixelSize: 24
            font.bold: true
            elide: Text.ElideRight
        }
    }

    Label {
        anchors.centerIn: parent
        width: Math.min(parent.width - 48, 520)
        text: page.title
        textFormat: Text.PlainText
        color: "white"
        opacity: 0.7
        font.pixelSize: 18
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.WordWrap
    }
}
