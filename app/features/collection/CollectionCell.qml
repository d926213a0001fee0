import QtQuick
import QtQuick.Controls
import Corvane.Widgets

// One title of the grid: the poster above its name (at most two lines).
GlassSurface {
    id: root

    property string titleText
    property string posterUrl
    signal activated()

    cornerRadius: 16

    CollectionImage {
        id: posterImage
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.bottom: name.top
        anchors.bottomMargin: 6
        url: root.posterUrl
    }

    Label {
        id: name
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.margins: 8
        text: root.titleText
        textFormat: Text.PlainText
        color: "white"
        font.bold: true
        maximumLineCount: 2
        wrapMode: Text.Wrap
        elide: Text.ElideRight
        horizontalAlignment: Text.AlignHCenter
    }

    MouseArea {
        anchors.fill: parent
        onClicked: root.activated()
    }
    Keys.onReturnPressed: root.activated()
}
