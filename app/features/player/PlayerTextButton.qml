import QtQuick
import QtQuick.Controls
import Corvane.Widgets

// A rounded button of the scrolling row: a symbol, then the label; never takes the keyboard focus.
AbstractButton {
    id: button

    property string symbol
    property string label

    height: 44
    width: row.implicitWidth + 28
    focusPolicy: Qt.NoFocus

    background: Rectangle {
        radius: 14
        color: button.pressed ? "#40FFFFFF" : "#26FFFFFF"
        border.color: "#26FFFFFF"
    }
    contentItem: Item {
        Row {
            id: row
            anchors.centerIn: parent
            spacing: 8
            AppIcon { icon: button.symbol; color: "white"; size: 20; anchors.verticalCenter: parent.verticalCenter }
            Text { text: button.label; textFormat: Text.PlainText; color: "white"; font.pixelSize: 14; anchors.verticalCenter: parent.verticalCenter }
        }
    }
}
