import QtQuick
import QtQuick.Controls
import Corvane.Widgets

// A details page's top bar: back (the mirrored arrow right to left) and the title.
Row {
    id: root

    property string title
    property real titleSize: 22
    signal back()

    spacing: 8

    ToolButton {
        objectName: "detailsBack"
        contentItem: AppIcon { icon: Qt.application.layoutDirection === Qt.RightToLeft ? "arrow-right" : "arrow-left"; color: "white" }
        font.pixelSize: 22
        onClicked: root.back()
    }
    Label {
        anchors.verticalCenter: parent.verticalCenter
        width: root.width - 60
        text: root.title
        horizontalAlignment: Text.AlignLeft
        textFormat: Text.PlainText
        color: "white"
        font.pixelSize: root.titleSize
        font.weight: Font.Black
        font.italic: true
        elide: Text.ElideRight
    }
}
