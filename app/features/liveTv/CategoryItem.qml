import QtQuick
import QtQuick.Controls
import Corvane.Widgets

// One row of the category column; highlighted in the accent colour.
Item {
    id: root

    property string title
    property string icon
    property bool highlighted: false
    property color accentColor: "white"

    signal pressed()

    implicitHeight: row.implicitHeight + 26 + 8

    Rectangle {
        anchors.fill: parent
        anchors.leftMargin: 10
        anchors.rightMargin: 10
        anchors.topMargin: 4
        anchors.bottomMargin: 4
        radius: 12
        color: root.highlighted ? root.accentColor : Qt.rgba(1, 1, 1, 0.07)

        Row {
            id: row

            anchors.left: parent.left
            anchors.right: parent.right
            anchors.leftMargin: 12
            anchors.rightMargin: 12
            anchors.verticalCenter: parent.verticalCenter
            spacing: 10

            AppIcon {
                icon: root.icon
                size: 18
                color: root.highlighted ? "black" : Qt.rgba(1, 1, 1, 0.70)
            }
            Label {
                width: row.width - 28
                text: root.title
                horizontalAlignment: Text.AlignLeft
                textFormat: Text.PlainText
                font.pixelSize: 15
                font.weight: Font.DemiBold
                elide: Text.ElideRight
                color: root.highlighted ? "black" : "white"
            }
        }

        MouseArea {
            anchors.fill: parent
            onClicked: root.pressed()
        }
    }
}
