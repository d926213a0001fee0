import QtQuick
import QtQuick.Controls
import Corvane.Widgets

// The person's portrait beside the name, the birthday and at most five lines of biography.
Item {
    id: root

    property string name
    property string birthday
    property string biography
    property string portraitUrl

    implicitHeight: Math.max(portrait.height, details.implicitHeight)
    height: visible ? implicitHeight : 0

    GlassSurface {
        id: portrait
        width: 100
        height: 140
        cornerRadius: 16

        CollectionImage {
            anchors.fill: parent
            url: root.portraitUrl
        }
    }

    Column {
        id: details
        anchors.left: portrait.right
        anchors.leftMargin: 16
        anchors.right: parent.right
        spacing: 6

        Label {
            objectName: "collectionPersonName"
            width: parent.width
            text: root.name
            horizontalAlignment: Text.AlignLeft
            textFormat: Text.PlainText
            color: "white"
            font.pixelSize: 26
            font.bold: true
            elide: Text.ElideRight
        }
        Label {
            visible: root.birthday !== ""
            text: root.birthday
            textFormat: Text.PlainText
            color: Qt.rgba(1, 1, 1, 0.7)
        }
        Label {
            width: parent.width
            visible: root.biography !== ""
            text: root.biography
            textFormat: Text.PlainText
            color: Qt.rgba(1, 1, 1, 0.85)
            wrapMode: Text.Wrap
            maximumLineCount: 5
            elide: Text.ElideRight
        }
    }
}
