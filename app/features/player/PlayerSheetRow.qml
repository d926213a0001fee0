import QtQuick
import Corvane.Widgets

// One tappable row of a player sheet: a leading mark, the label and an optional trailing mark.
Rectangle {
    id: row

    property string leading
    property color leadingColor: "#B3FFFFFF"
    property string label
    property string trailing
    signal activated()

    width: parent ? parent.width : 300
    height: 52
    radius: 10
    color: area.containsMouse ? "#1FFFFFFF" : "transparent"

    AppIcon {
        id: lead
        anchors.left: parent.left
        anchors.leftMargin: 12
        anchors.verticalCenter: parent.verticalCenter
        width: row.leading.length > 0 ? 28 : 0
        icon: row.leading
        color: row.leadingColor
        size: 20
    }
    Text {
        anchors.left: lead.right
        anchors.leftMargin: row.leading.length > 0 ? 12 : 0
        anchors.right: trail.left
        anchors.rightMargin: 8
        anchors.verticalCenter: parent.verticalCenter
        text: row.label
        horizontalAlignment: Text.AlignLeft
        textFormat: Text.PlainText // track titles come from the stream
        color: "white"
        font.pixelSize: 16
        elide: Text.ElideRight
        maximumLineCount: 1
    }
    AppIcon {
        id: trail
        anchors.right: parent.right
        anchors.rightMargin: 12
        anchors.verticalCenter: parent.verticalCenter
        width: row.trailing.length > 0 ? implicitWidth : 0
        icon: row.trailing
        color: "#BED862"
        size: 18
    }
    MouseArea {
        id: area
        anchors.fill: parent
        hoverEnabled: true
        onClicked: row.activated()
    }
}
