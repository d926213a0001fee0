import QtQuick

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

    Text {
        id: lead
        anchors.left: parent.left
        anchors.leftMargin: 12
        anchors.verticalCenter: parent.verticalCenter
        width: row.leading.length > 0 ? 28 : 0
        text: row.leading
        color: row.leadingColor
        font.pixelSize: 20
    }
    Text {
        anchors.left: lead.right
        anchors.leftMargin: row.leading.length > 0 ? 12 : 0
        anchors.right: trail.left
        anchors.rightMargin: 8
        anchors.verticalCenter: parent.verticalCenter
        text: row.label
        textFormat: Text.PlainText // track titles come from the stream
        color: "white"
        font.pixelSize: 16
        elide: Text.ElideRight
        maximumLineCount: 1
    }
    Text {
        id: trail
        anchors.right: parent.right
        anchors.rightMargin: 12
        anchors.verticalCenter: parent.verticalCenter
        text: row.trailing
        color: "#BED862"
        font.pixelSize: 18
    }
    MouseArea {
        id: area
        anchors.fill: parent
        hoverEnabled: true
        onClicked: row.activated()
    }
}
