import QtQuick
import Corvane.Widgets

// One card of the settings screen: the round badge with the symbol, the title, the optional subtitle,
// then the content.
Rectangle {
    id: root

    property string title: ""
    property string subtitle: ""
    property string symbol: ""
    property color accentColor: "white"
    property real padding: 16
    property real iconSize: 44
    property real titleSize: 18
    property real subtitleSize: 13
    default property alias content: contentHolder.data

    implicitHeight: layout.implicitHeight + padding + padding * 0.78
    radius: 22
    color: Qt.rgba(1, 1, 1, 0.08)
    border.width: 1
    border.color: Qt.rgba(1, 1, 1, 0.10)

    Row {
        id: layout

        x: root.padding
        y: root.padding
        width: root.width - 2 * root.padding
        spacing: root.padding * 0.9

        Rectangle {
            width: root.iconSize
            height: root.iconSize
            radius: root.iconSize / 2
            color: Qt.rgba(root.accentColor.r, root.accentColor.g, root.accentColor.b, 0.16)
            border.width: 1
            border.color: Qt.rgba(root.accentColor.r, root.accentColor.g, root.accentColor.b, 0.28)
            AppIcon {
                anchors.centerIn: parent
                icon: root.symbol
                color: root.accentColor
                size: root.iconSize / 2
            }
        }

        Column {
            width: layout.width - root.iconSize - layout.spacing
            spacing: 0

            Text {
                width: parent.width
                text: root.title
                horizontalAlignment: Text.AlignLeft
                textFormat: Text.PlainText
                color: "white"
                font.pixelSize: root.titleSize
                font.weight: Font.Black
                elide: Text.ElideRight
            }
            Item {
                visible: root.subtitle !== ""
                width: 1
                height: root.padding * 0.28
            }
            Text {
                width: parent.width
                visible: root.subtitle !== ""
                text: root.subtitle
                textFormat: Text.PlainText
                color: Qt.rgba(1, 1, 1, 0.54)
                font.pixelSize: root.subtitleSize
                lineHeight: 1.35
                wrapMode: Text.Wrap
            }
            Item {
                width: 1
                height: root.padding * 0.78
            }
            Item {
                id: contentHolder

                width: parent.width
                height: childrenRect.height
            }
        }
    }
}
