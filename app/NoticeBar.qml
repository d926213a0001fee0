import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Corvane.Core

// Draws the transient notice that NoticeHost holds.
Pane {
    id: bar

    visible: opacity > 0
    opacity: NoticeHost.visible ? 1 : 0
    width: Math.min(label.implicitWidth + 48, parent ? parent.width - 48 : 600)
    padding: 14
    Material.elevation: 6

    background: Rectangle {
        radius: 12
        color: NoticeHost.background
    }

    Behavior on opacity {
        NumberAnimation { duration: 150 }
    }

    Label {
        id: label

        anchors.fill: parent
        text: NoticeHost.text
        textFormat: Text.PlainText
        color: "white"
        font.pixelSize: 14
        font.weight: Font.DemiBold
        wrapMode: Text.Wrap
        horizontalAlignment: Text.AlignHCenter
    }
}
