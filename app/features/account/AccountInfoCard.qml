import QtQuick

// One card of the account panel: a symbol in a tinted circle, a dim title and the value.
Rectangle {
    id: root

    property string kind: ""
    property string title: ""
    property string value: ""
    property color themeColor: "white"
    property real iconSize: 36
    property real titleSize: 11
    property real valueSize: 15

    radius: 14
    color: Qt.rgba(1, 1, 1, 0.06)
    border.width: 1
    border.color: Qt.rgba(1, 1, 1, 0.08)

    Rectangle {
        id: circle

        anchors.left: parent.left
        anchors.leftMargin: root.height * 0.22
        anchors.verticalCenter: parent.verticalCenter
        width: root.iconSize
        height: root.iconSize
        radius: width / 2
        color: Qt.rgba(root.themeColor.r, root.themeColor.g, root.themeColor.b, 0.18)

        AccountSymbol {
            anchors.centerIn: parent
            width: parent.width * 0.5
            height: width
            kind: root.kind
            color: root.themeColor
        }
    }

    Column {
        anchors.left: circle.right
        anchors.leftMargin: root.iconSize * 0.4
        anchors.right: parent.right
        anchors.rightMargin: root.height * 0.22
        anchors.verticalCenter: parent.verticalCenter
        spacing: 4

        Text {
            width: parent.width
            text: root.title
            textFormat: Text.PlainText
            color: Qt.rgba(1, 1, 1, 0.6)
            font.pixelSize: root.titleSize
            elide: Text.ElideRight
            maximumLineCount: 1
            horizontalAlignment: Text.AlignLeft
        }

        Text {
            width: parent.width
            text: root.value
            textFormat: Text.PlainText
            color: "white"
            font.pixelSize: root.valueSize
            font.bold: true
            elide: Text.ElideRight
            maximumLineCount: 1
            horizontalAlignment: Text.AlignLeft
        }
    }
}
