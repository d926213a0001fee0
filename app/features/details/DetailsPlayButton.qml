import QtQuick
import QtQuick.Controls
import Corvane.Widgets

// The filled play pill of a details page, black on the accent colour: the play icon and a label of at
// most two lines, inside side paddings of half the height.
Rectangle {
    id: root

    property color accent
    property string label
    signal activated()

    implicitHeight: 50
    implicitWidth: content.implicitWidth + 2 * sidePadding
    readonly property real sidePadding: 0.52 * height
    radius: height / 2
    color: accent

    Row {
        id: content

        anchors.centerIn: parent
        spacing: 8
        AppIcon {
            id: playIcon

            objectName: "playIcon"
            anchors.verticalCenter: parent.verticalCenter
            icon: "play"
            color: "black"
            size: 0.56 * root.height
        }
        Label {
            objectName: "playLabel"
            anchors.verticalCenter: parent.verticalCenter
            width: Math.min(implicitWidth, Math.max(0, root.width - 2 * root.sidePadding - playIcon.width - 8))
            text: root.label
            textFormat: Text.PlainText
            color: "black"
            font.pixelSize: 0.3 * root.height
            font.weight: Font.Black
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            maximumLineCount: 2
            elide: Text.ElideRight
        }
    }
    MouseArea {
        anchors.fill: parent
        onClicked: root.activated()
    }
}
